/*
 * Promotes other games in three forms: a full-screen panel for one featured game, a row of small
 * entries for the rest, and older store buttons fed by their own JSON document. MoregameManager
 * adds its built-in list to the remote defaults, waits until the remote values are read, leaves
 * out installed games, picks the featured one and downloads its picture; the panel can open only
 * after that picture has arrived. Downloads finish later, so their callbacks hold a Ref and give
 * up when the object is gone.
 */
#include "services/MoreGames.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/KeyValueStore.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "platform/net/UrlOpener.h"
#include "platform/render/Sprites.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "services/API.h"
#include "services/Deployment.h"
#include "services/FirebaseRemote.h"
#include "services/RecordJson.h"
#include "services/ServiceHub.h"
#include "services/UiBuild.h"

using namespace engine;
using nlohmann::json;

// ---------------------------------------------------------------- records

bool ParseMoregameInfors(std::string_view text, MoregameInfors& out, std::string& error) {
  // The size and each entry are checked on a local list, and out is assigned only at the end, so a
  // refused text leaves the caller's list as it was. Entry numbers in the errors count from 0.
  if (text.size() > 256 * 1024) {
    error = "list larger than 262144 characters";
    return false;
  }
  json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "the list is not a JSON object";
    return false;
  }
  MoregameInfors list;
  auto it = doc.find("Moregames");
  // A missing or null "Moregames" is not an error; it yields an empty list and true.
  if (it != doc.end() && !it->is_null()) {
    if (!it->is_array()) {
      error = "'Moregames' must be a list";
      return false;
    }
    if (it->size() > kMaxMoregames) {
      error = "'Moregames' has more than " + std::to_string(kMaxMoregames) + " entries";
      return false;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const json& e = (*it)[i];
      if (!e.is_object()) {
        error = "entry " + std::to_string(i) + " is not an object";
        return false;
      }
      services::recordjson::Reader r{e, {}};
      MoregameInfor m;
      m.Fields(r);
      if (!r.error.empty()) {
        error = "entry " + std::to_string(i) + ": " + r.error;
        return false;
      }
      list.Moregames.push_back(std::move(m));
    }
  }
  out = std::move(list);
  return true;
}

std::string ToJson(const MoregameInfors& list) {
  nlohmann::ordered_json arr = nlohmann::ordered_json::array();
  for (const auto& m : list.Moregames) arr.push_back(services::recordjson::Object(m));
  return nlohmann::ordered_json{{"Moregames", arr}}.dump();
}

bool ParseConfigData(std::string_view text, ConfigData& out, std::string& error) {
  if (text.size() > 256 * 1024) {
    error = "document too large";
    return false;
  }
  json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return false;
  }
  // Missing or null fields keep their default, but a field of another type or a string over 2048
  // bytes rejects the whole game, and with it the document.
  auto info = [&](const json& j, MoreGameInfo& m) {
    if (!j.is_object()) return false;
    for (auto [name, dst] : {std::pair{"bundleID", &m.bundleID}, {"name", &m.name}, {"icon", &m.icon}, {"cover", &m.cover}}) {
      auto it = j.find(name);
      if (it == j.end() || it->is_null()) continue;
      if (!it->is_string() || it->get_ref<const std::string&>().size() > 2048) return false;
      *dst = it->get<std::string>();
    }
    return true;
  };
  ConfigData d;
  if (doc.contains("featured") && !info(doc["featured"], d.featured)) {
    error = "'featured' is not a game";
    return false;
  }
  if (doc.contains("moreGames")) {
    if (!doc["moreGames"].is_array() || doc["moreGames"].size() > kMaxMoregames) {
      error = "'moreGames' must be a list of at most 64 games";
      return false;
    }
    for (const json& g : doc["moreGames"]) {
      MoreGameInfo m;
      if (!info(g, m)) {
        error = "'moreGames' holds something that is not a game";
        return false;
      }
      d.moreGames.push_back(m);
    }
  }
  out = std::move(d);
  return true;
}

// Reads only the size from the file header and does not decode the picture, so a damaged picture
// with a valid header still passes. out is changed only on success.
bool Picture::FromBytes(std::string bytes, Picture& out) {
  auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); };
  int w = 0, h = 0;
  if (bytes.size() >= 24 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && bytes.compare(12, 4, "IHDR") == 0) {
    // In a PNG the width is at byte 16 and the height at byte 20, both big-endian: 00 00 02 80
    // gives 2 * 256 + 128 = 640.
    w = static_cast<int>(u(16) << 24 | u(17) << 16 | u(18) << 8 | u(19));
    h = static_cast<int>(u(20) << 24 | u(21) << 16 | u(22) << 8 | u(23));
  } else if (bytes.size() >= 4 && u(0) == 0xFF && u(1) == 0xD8) {
    // JPEG: walk the segments up to a start-of-frame.
    size_t i = 2;
    while (i + 9 < bytes.size()) {
      if (u(i) != 0xFF) return false;
      uint32_t marker = u(i + 1);
      uint32_t len = u(i + 2) << 8 | u(i + 3);
      // C0 to CF are start-of-frame markers except C4, C8 and CC, which have other uses. In a
      // frame segment the height comes before the width, after two length bytes and one precision
      // byte.
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
        h = static_cast<int>(u(i + 5) << 8 | u(i + 6));
        w = static_cast<int>(u(i + 7) << 8 | u(i + 8));
        break;
      }
      // The length counts its own two bytes but not the marker's two. A segment at 2 with length
      // 16 is followed by one at 20; a length below 2 cannot be valid.
      if (len < 2) return false;
      i += 2 + len;
    }
  }
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;
  out.bytes = std::move(bytes);
  out.width = w;
  out.height = h;
  return true;
}

// done gets null on failure, at once when there is no engine or no URL. On success it points to a
// local picture that ends with the callback, so receivers must copy it.
void DownloadPicture(const std::string& url, std::function<void(const Picture*)> done) {
  services::ServiceHub& hub = services::ServiceHub::Current();
  if (!hub.engine() || url.empty()) {
    if (done) done(nullptr);
    return;
  }
  net::HttpRequest req;
  req.url = url;
  req.maxBytes = 4u << 20;
  req.timeoutSeconds = 15;
  hub.engine()->Module<net::HttpClient>().Send(req, [done, url](const net::HttpResponse& r) {
    Picture p;
    if (r.ok && Picture::FromBytes(r.body, p)) {
      if (done) done(&p);
      return;
    }
    Log::Info("picture download failed (" + (r.ok ? std::string("not a PNG or JPEG picture") : r.errorText) + "): " +
              net::TrimForLog(url));
    if (done) done(nullptr);
  });
}

// ---------------------------------------------------------------- MoregameManager

MoregameManager* MoregameManager::Live() { return Exists() ? Instance() : nullptr; }

void MoregameManager::Awake() {
  // The stored flag makes openFirstTime true only in the first run that gets here;
  // ShowMoregameFull holds the panel back in that run unless it is forced.
  if (KeyValueStore::GetInt(kFirstOpenKey, 0) == 0) {
    KeyValueStore::SetInt(kFirstOpenKey, 1);
    openFirstTime = true;
  } else {
    openFirstTime = false;
  }
  if (StoreLinkPrefix.empty()) StoreLinkPrefix = services::Deployment("storeLinkPrefix");
  if (!CheckInstance()) return;
  Ref<MoregameManager> self(this);
  // Has to be registered before FirebaseRemote builds its defaults, or the built-in list would be
  // missing from them.
  FirebaseRemote::Instance()->OnSetDefault += [self](std::map<std::string, std::string>& d) {
    if (auto* m = self.get()) m->InitDefaultMoregame(d);
  };
  StartSequence(Loading());
}

Sequence MoregameManager::Loading() {
  co_await Until([] { return FirebaseRemote::Instance()->IsFirebaseGetDataCompleted; });
  LoadMoregame();
}

std::string MoregameManager::GetPackage(const std::string& link) const {
  if (API::IsIOS() || StoreLinkPrefix.empty()) return link;
  std::string out = link;
  // Removes every occurrence, so prefix "p/" and link "p/abc" give "abc". The empty-prefix test
  // above is needed: find would match an empty string at 0 for ever while erase removed nothing.
  for (size_t at; (at = out.find(StoreLinkPrefix)) != std::string::npos;) out.erase(at, StoreLinkPrefix.size());
  return out;
}

void MoregameManager::InitDefaultMoregame(std::map<std::string, std::string>& defaults) {
  if (API::IsAndroid()) defaults[GetKey()] = ToJson(AndroidMoregameInfors);
  else if (API::IsIOS()) defaults[GetKey()] = ToJson(IosMoregameInfors);
}

void MoregameManager::LoadMoregame() {
  std::string value = FirebaseRemote::Instance()->GetStringValue(GetKey());
  Log::Debug("Tag Pelmor log FirebaseRemote - key " + GetKey() + "\n" + net::TrimForLog(value, 400));
  MoregameInfors parsed;
  std::string error;
  // A missing or refused value leaves the previous list and featured game in use.
  if (value.empty() || !ParseMoregameInfors(value, parsed, error)) {
    Log::Error("More games: no list (" + (value.empty() ? std::string("no value") : error) + ")");
    return;
  }
  moregameInfors = parsed;
  _moregameCanUse.clear();
  API* api = API::Instance();
  for (const auto& m : parsed.Moregames)
    if (!api->IsAppInstalled(GetPackage(m.GameLink))) _moregameCanUse.push_back(m);
  // When all listed games are installed, the full list is used after all, so there is still
  // something to promote.
  if (_moregameCanUse.empty()) _moregameCanUse = parsed.Moregames;
  if (_moregameCanUse.empty()) return;
  featureItem.reset();
  // The first game marked Feature wins; failing that, the first one with a FullLink. It is taken
  // out of the list so that the row does not show it a second time.
  auto it = std::find_if(_moregameCanUse.begin(), _moregameCanUse.end(), [](auto& m) { return m.Feature; });
  if (it == _moregameCanUse.end())
    it = std::find_if(_moregameCanUse.begin(), _moregameCanUse.end(), [](auto& m) { return !m.FullLink.empty(); });
  if (it != _moregameCanUse.end()) {
    featureItem = *it;
    _moregameCanUse.erase(it);
  }
  // Counted after the featured game was removed, so the swaps stay inside the shortened list. With
  // no games left the loop does not run.
  const int n = static_cast<int>(_moregameCanUse.size());
  for (int i = 0; i < n; ++i) std::swap(_moregameCanUse[i], _moregameCanUse[Random::Range(0, n)]);
  IsMoregameLoaded() = true;
  LoadMoregameFull();
}

void MoregameManager::LoadMoregameFull() {
  FullMoregameShowed = false;
  // FullLink must be set even for a portrait game, whose picture then comes from FullPortraitLink.
  if (!featureItem || featureItem->FullLink.empty()) return;
  std::string url = featureItem->Portrait ? featureItem->FullPortraitLink : featureItem->FullLink;
  Ref<MoregameManager> self(this);
  DownloadPicture(url, [self](const Picture* p) {
    MoregameManager* m = self.get();
    if (!m || !p) return;
    m->featureImage = *p;
    Log::Info("Moregame full loaded");
  });
}

namespace {
// Names a downloaded picture for drawing (held in memory only, never written to disk) and
// puts it on `view`'s image. False, and the view keeps its plain colour, when the picture
// cannot be held.
bool ShowPicture(const std::string& url, const Picture& p, Object* view) {
  if (!view) return false;
  char key[32];
  std::snprintf(key, sizeof key, "%016zx", std::hash<std::string>{}(url));
  const std::string name = std::string(SpriteAssets::kMemoryPrefix) + "moregames/" + key;
  if (!SpriteAssets::AddPicture(name, p.bytes, static_cast<float>(p.width), static_cast<float>(p.height))) return false;
  if (auto* img = view->GetComponent<Image>()) {
    img->sprite = name;
    img->color = Color::White();
    img->preserveAspect = true;
  }
  return true;
}
}  // namespace

MoreGameFullManager* MoregameManager::panel() const {
  Object* o = panel_.get();
  return o ? o->GetComponent<MoreGameFullManager>() : nullptr;
}

void MoregameManager::ShowMoregameFull(std::function<void(bool)> callBack, bool forceFirstTime) {
  // Returns here without calling callBack; only the check below answers false. forceFirstTime
  // lifts both limits, but a picture is still needed.
  if ((FullMoregameShowed || openFirstTime) && !forceFirstTime) return;
  if (!featureImage || !featureItem) {
    if (callBack) callBack(false);
    return;
  }
  // The panel template: built by code under a page of its own.
  Object* page = services::ui::Page(engine(), "MoregameFull", 960);
  services::ui::Box(page, "Backdrop", {0, 0}, {0, 0}, Color{0.05f, 0.05f, 0.08f, 0.95f});
  Object* land = services::ui::Box(page, "Landscape", {1600, 900}, {0, 0}, Color{0.16f, 0.3f, 0.5f, 1});
  Object* imgL = services::ui::Box(land, "ImgLandscape", {1500, 700}, {0, 60}, Color{0.3f, 0.5f, 0.75f, 1});
  services::ui::Label(imgL, "Name", featureItem->GameName, 90, {1400, 140}, {0, 0});
  Object* port = services::ui::Box(page, "Portrait", {600, 1000}, {0, 0}, Color{0.16f, 0.3f, 0.5f, 1});
  Object* imgP = services::ui::Box(port, "ImgPortrait", {540, 800}, {0, 60}, Color{0.3f, 0.5f, 0.75f, 1});
  services::ui::Label(imgP, "Name", featureItem->GameName, 60, {520, 120}, {0, 0});
  auto* full = page->AddComponent<MoreGameFullManager>();
  full->Infor = *featureItem;
  full->landscapeContent.Reset(land);
  full->portraitContent.Reset(port);
  full->ImgLandscape.Reset(imgL);
  full->ImgPortrait.Reset(imgP);
  // The promotion picture, when it can be drawn, replaces the card with the game's name.
  const std::string pictureUrl = featureItem->Portrait ? featureItem->FullPortraitLink : featureItem->FullLink;
  for (Object* img : {imgL, imgP})
    if (ShowPicture(pictureUrl, *featureImage, img))
      if (Transform* label = img->transform().Find("Name")) label->object()->SetActive(false);
  // The buttons hold a Ref, which they test before use, because ButtonCloseClick destroys the page
  // together with its panel component.
  Ref<MoreGameFullManager> fr(full);
  services::ui::MakeButton(land, "Download", "Download", {420, 110}, {0, -380}, Color{0.95f, 0.62f, 0.18f, 1}, [fr] {
    if (auto* f = fr.get()) f->ButtonDownloadClick();
  });
  services::ui::MakeButton(port, "Download", "Download", {420, 110}, {0, -430}, Color{0.95f, 0.62f, 0.18f, 1}, [fr] {
    if (auto* f = fr.get()) f->ButtonDownloadClick();
  });
  Button* close = services::ui::MakeButton(page, "CloseMoregame", "X", {110, 110}, {860, 460}, Color{0.25f, 0.25f, 0.28f, 1}, [fr] {
    if (auto* f = fr.get()) f->ButtonCloseClick();
  });
  full->closeBtn.Reset(close->object());
  panel_.Reset(page);
  full->ShowMoregame(*featureImage, std::move(callBack), forceFirstTime, featureItem->Portrait);
  // Called by hand now that closeBtn is set: without the button OnEnable does nothing, and the
  // close delay would not start.
  full->OnEnable();
  FullMoregameShowed = true;
  TrackingManager::Instance()->TrackEvent("Moregame_Impression", {{"GameName", featureItem->GameName}});
}

void MoregameManager::LoadMoreGameItem(Object* content) {
  if (!content) return;
  auto* crt = content->GetComponent<RectTransform>();
  for (size_t i = 0; i < _moregameCanUse.size(); ++i) {
    Object* entry = content->scene()->CreateObject("MoregameItem" + std::to_string(i), &content->transform());
    entry->transform().SetLocalScale(1.f);
    auto* rt = entry->AddComponent<RectTransform>();
    rt->sizeDelta = {130, 145};
    // Entries are placed 135 units apart, at 67.5, 202.5, 337.5 and so on. At 130 wide they leave
    // gaps of 5.
    rt->SetAnchoredPosition({135.f * static_cast<float>(i) + 67.5f, 0});
    Object* iconObj = services::ui::Box(entry, "Icon", {120, 120}, {0, 12}, Color::White());
    iconObj->SetActive(false);
    Text* name = services::ui::Label(entry, "Name", "", 22, {130, 30}, {0, -60});
    auto* item = entry->AddComponent<MoregameItemUi>();
    item->Infor = _moregameCanUse[i];
    item->IconView.Reset(iconObj);
    item->gameNameText.Reset(name);
    auto* btn = entry->AddComponent<Button>();
    Ref<MoregameItemUi> ir(item);
    btn->AddListener([ir] {
      if (auto* it = ir.get()) it->OnClick();
    });
    if (crt) crt->sizeDelta = {135.f * static_cast<float>(i + 1), 150};
    item->StartIconDownload();
  }
}

// ---------------------------------------------------------------- panel and entries

void MoreGameFullManager::ShowMoregame(const Picture& texture, std::function<void(bool)> action, bool forceFirstTime,
                                       bool isPortrait) {
  // A forced panel sets the time scale back to 1, so a game stopped by a zero scale runs again.
  if (forceFirstTime) engine().time().timeScale = 1;
  moreGameCallBack = std::move(action);
  // Only the address is kept, so the picture must outlive the panel; ShowMoregameFull passes the
  // manager's own featureImage.
  shownPicture = &texture;
  // The portrait layout needs both a portrait game and a screen no wider than it is tall: at 1920
  // by 1080 the landscape one is used regardless.
  portraitLayout = isPortrait && Screen::width <= Screen::height;
  if (Object* p = portraitContent.get()) p->SetActive(portraitLayout);
  if (Object* l = landscapeContent.get()) l->SetActive(!portraitLayout);
}

void MoreGameFullManager::OnEnable() {
  if (Object* c = closeBtn.get()) {
    c->SetActive(false);
    StartSequence(ShowClose());
  }
}

Sequence MoreGameFullManager::ShowClose() {
  // The close button stays hidden for three seconds, counted in real time so that a stopped time
  // scale cannot hold it back.
  co_await WaitRealtime(3);
  if (Object* c = closeBtn.get()) c->SetActive(true);
}

void MoreGameFullManager::ButtonCloseClick() {
  // Taken out before the call, so the callback runs once even if close is pressed again before the
  // object is gone.
  auto cb = std::move(moreGameCallBack);
  moreGameCallBack = nullptr;
  if (cb) cb(true);
  Object::Destroy(object());
}

void MoreGameFullManager::ButtonDownloadClick() {
  MoregameManager* m = MoregameManager::Live();
  // GameLink may be a bare package or a full link: GetPackage strips the prefix and it is put back
  // once, so "abc" and "p/abc" both give "p/abc". AdjustLink, when present, replaces the result.
  std::string address = API::IsAndroid() && m ? m->StoreLinkPrefix + m->GetPackage(Infor.GameLink) : Infor.GameLink;
  if (!Infor.AdjustLink.empty()) address = Infor.AdjustLink;
  net::UrlOpener::Open(address);
  TrackingManager::Instance()->TrackEvent("Moregame_Click", {{"GameName", Infor.GameName}});
}

void MoregameItemUi::StartIconDownload() {
  Ref<MoregameItemUi> self(this);
  // The name is filled in together with the icon, so an entry whose picture fails stays blank.
  DownloadPicture(Infor.IconLink, [self](const Picture* p) {
    MoregameItemUi* it = self.get();
    if (!it || !p) return;
    it->icon = *p;
    if (Text* t = it->gameNameText.get()) t->text = it->Infor.GameName;
    if (Object* v = it->IconView.get()) {
      ShowPicture(it->Infor.IconLink, *p, v);
      v->SetActive(true);
    }
  });
}

void MoregameItemUi::OnClick() {
  MoregameManager* m = MoregameManager::Live();
  std::string address = API::IsAndroid() && m ? m->StoreLinkPrefix + m->GetPackage(Infor.GameLink) : Infor.GameLink;
  net::UrlOpener::Open(address);
  TrackingManager::Instance()->TrackEvent("Moregame_Click", {{"GameName", Infor.GameName}});
}

// ---------------------------------------------------------------- older store buttons

void MoreGameButton::Visit(FieldVisitor& v) { v.Field("url", url); }

void MoreGameButton::Start() {
  std::string address = url.empty() ? services::Deployment("moreGamesButtonUrl") : url;
  if (address.empty()) return;
  services::ServiceHub& hub = services::ServiceHub::Current();
  if (!hub.engine()) return;
  net::HttpRequest req;
  req.url = address;
  req.maxBytes = 256 * 1024;
  Ref<MoreGameButton> self(this);
  hub.engine()->Module<net::HttpClient>().Send(req, [self](const net::HttpResponse& r) {
    MoreGameButton* b = self.get();
    if (!b || !r.ok) return;
    ConfigData d;
    std::string error;
    if (ParseConfigData(r.body, d, error)) b->Fill(d);
  });
}

void MoreGameButton::Fill(const ConfigData& data) {
  // Slot 0 takes the featured game. Slots 1 and 2 are drawn independently, so both can show the
  // same game, and do when the list has one entry.
  FillSlot(0, data.featured);
  if (data.moreGames.empty()) return;
  int n = static_cast<int>(data.moreGames.size());
  FillSlot(1, data.moreGames[Random::Range(0, n)]);
  FillSlot(2, data.moreGames[Random::Range(0, n)]);
}

void MoreGameButton::FillSlot(size_t k, const MoreGameInfo& info) {
  // slotPackages grows as needed, while icons, buttons and names may each be shorter than the slot
  // number; parts that are missing are skipped.
  if (slotPackages.size() <= k) slotPackages.resize(k + 1);
  slotPackages[k] = info.bundleID;
  if (k < icons.size()) {
    Ref<Object> view = icons[k];
    std::string iconUrl = info.icon;
    DownloadPicture(iconUrl, [view, iconUrl](const Picture* p) {
      if (p)
        if (Object* o = view.get()) {
          ShowPicture(iconUrl, *p, o);
          o->SetActive(true);
        }
    });
  }
  if (k < buttons.size())
    if (Object* bo = buttons[k].get())
      if (auto* b = bo->GetComponent<Button>()) {
        // Copied, because info belongs to the document parsed in Start, which is gone by the time
        // of a press.
        std::string pkg = info.bundleID;
        b->AddListener([pkg] {
          Log::Info(net::TrimForLog(pkg, 128));
          net::UrlOpener::Open("market://details?id=" + pkg);
        });
      }
  if (k < names.size())
    if (Text* t = names[k].get()) t->text = info.name;
}

void UpdateGames::Visit(FieldVisitor& v) { v.Field("androidPackage", androidPackage); }
void UpdateGames::OnPressMoreGameButton() { net::UrlOpener::Open("market://details?id=" + androidPackage); }

// Looks the publisher name up at each press, so nothing has to be set on the component.
void More_games_button::moregames() { net::UrlOpener::Open("market://search?q=pub:" + services::Deployment("publisherName")); }

TWINROLL_COMPONENT(MoregameManager);
TWINROLL_COMPONENT(MoreGameFullManager);
TWINROLL_COMPONENT(MoregameItemUi);
TWINROLL_COMPONENT(MoreGameButton);
TWINROLL_COMPONENT(UpdateGames);
TWINROLL_COMPONENT(More_games_button);
