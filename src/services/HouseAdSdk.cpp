/*
 * Simulates an advert service with a clock and a random generator in place of a network. Load
 * calls only note a finish time; Update compares it with the hub's real time, draws whether the
 * advert filled and raises the callbacks. A show call uses up the ready advert, draws whether it
 * can be displayed and builds the page, which stays until a press or a scripted answer closes it.
 * Rewarded and app-open adverts load separately but share the one page, so only one is on screen
 * at a time.
 */
#include "services/HouseAdSdk.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <tuple>

#include "platform/core/Log.h"
#include "platform/net/UrlOpener.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "services/ServiceHub.h"
#include "services/UiBuild.h"

namespace services {

using namespace engine;

bool HouseAdSettings::Parse(const std::string& text, HouseAdSettings& out, std::string& error) {
  std::stringstream ss(text);
  std::string item;
  while (std::getline(ss, item, ',')) {
    if (item.empty()) continue;
    size_t eq = item.find('=');
    if (eq == std::string::npos) {
      error = "'" + item + "' is not key=value";
      return false;
    }
    std::string key = item.substr(0, eq), value = item.substr(eq + 1);
    char* end = nullptr;
    double v = std::strtod(value.c_str(), &end);
    // strtod stops at the first character it cannot use, so "1.5s" leaves end at the "s" and is
    // refused. The finite test also refuses "inf" and "nan", which strtod accepts.
    if (value.empty() || *end != '\0' || !std::isfinite(v)) {
      error = "'" + key + "' needs a number";
      return false;
    }
    auto unit = [&](double& dst) {
      if (v < 0 || v > 1) {
        error = "'" + key + "' must be between 0 and 1";
        return false;
      }
      dst = v;
      return true;
    };
    auto seconds = [&](double& dst) {
      if (v < 0 || v > 600) {
        error = "'" + key + "' must be between 0 and 600 seconds";
        return false;
      }
      dst = v;
      return true;
    };
    bool ok;
    if (key == "fill") ok = unit(out.fill);
    else if (key == "fail") ok = unit(out.fail);
    else if (key == "load") ok = seconds(out.load);
    else if (key == "length") ok = seconds(out.length);
    else if (key == "revenue") ok = v >= 0 && v < 1000 ? (out.revenue = v, true) : (error = "'revenue' out of range", false);
    else if (key == "seed") ok = v >= 0 ? (out.seed = static_cast<uint64_t>(v), true) : (error = "'seed' out of range", false);
    else {
      error = "unknown setting '" + key + "'";
      ok = false;
    }
    if (!ok) return false;
  }
  return true;
}

HouseAdSdk::HouseAdSdk(ServiceHub& hub) : hub_(hub), rng_(1) {}
HouseAdSdk::~HouseAdSdk() = default;

// A chance at or beyond either end is answered without drawing a number, so with the default fill
// of 1 and fail of 0 the generator never advances.
bool HouseAdSdk::Draw(double chance) {
  if (chance >= 1) return true;
  if (chance <= 0) return false;
  return std::uniform_real_distribution<double>(0, 1)(rng_) < chance;
}

void HouseAdSdk::Initialise(const std::string& key, std::function<void()> onInitialised) {
  // The seed is read from settings here, so settings must be filled in before this call for
  // "seed=" to take effect.
  rng_.seed(settings.seed);
  onInit_ = std::move(onInitialised);
  initPending_ = true;
  Log::Info("House adverts: starting (fill " + std::to_string(settings.fill) + ", load " + std::to_string(settings.load) +
            " s, display failures " + std::to_string(settings.fail) + ")");
}

void HouseAdSdk::LoadRewarded(const std::string& unit) {
  if (!initialised_ || unit.empty() || loading_ || ready_) return;
  unit_ = unit;
  loading_ = true;
  loadDoneAt_ = hub_.RealNow() + settings.load;
  loadStarts_.push_back(hub_.RealNow());
  if (loadStarts_.size() > 1000) loadStarts_.erase(loadStarts_.begin(), loadStarts_.begin() + 100);
}

bool HouseAdSdk::IsRewardedReady(const std::string& unit) const { return initialised_ && ready_ && unit == unit_; }

void HouseAdSdk::ShowRewarded(const std::string& unit) {
  if (!IsRewardedReady(unit) || onScreen()) {
    // The failure is queued for a later Update rather than raised here, so a handler that reacts
    // by showing again does not call back into this method.
    deferred_.push_back([this] {
      if (rewarded_.displayFailed) rewarded_.displayFailed();
    });
    return;
  }
  // Cleared before the display draw, so a failed display also uses up the advert and a new load
  // may start. With fail at 0.1, Draw(0.9) succeeds nine times in ten on average.
  ready_ = false;
  if (!Draw(1 - settings.fail)) {
    deferred_.push_back([this] {
      if (rewarded_.displayFailed) rewarded_.displayFailed();
    });
    return;
  }
  OpenPage(Kind::Rewarded);
  if (rewarded_.displayed) rewarded_.displayed();
  if (rewarded_.revenuePaid) rewarded_.revenuePaid(settings.revenue, unit_);
}

void HouseAdSdk::LoadAppOpen(const std::string& unit, std::function<void(bool, const std::string&)> done) {
  if (unit.empty()) {
    if (done) done(false, "no ad unit");
    return;
  }
  appOpenLoading_ = true;
  appOpenReady_ = false;
  appOpenDoneAt_ = hub_.RealNow() + settings.load;
  appOpenDone_ = std::move(done);
}

void HouseAdSdk::ShowAppOpen(AppOpenEvents events) {
  appOpen_ = std::move(events);
  if (!appOpenReady_ || onScreen()) {
    if (appOpen_.failedToPresent) appOpen_.failedToPresent(onScreen() ? "another advert is on screen" : "no advert loaded");
    return;
  }
  appOpenReady_ = false;
  if (!Draw(1 - settings.fail)) {
    if (appOpen_.failedToPresent) appOpen_.failedToPresent("the advert could not be displayed");
    return;
  }
  OpenPage(Kind::AppOpen);
  if (appOpen_.displayed) appOpen_.displayed();
}

void HouseAdSdk::OpenPage(Kind kind) {
  pageKind_ = kind;
  pageOpenedAt_ = hub_.RealNow();
  rewardGiven_ = false;
  // One page uses at most one scripted answer: the oldest queued one is taken, or none, in which
  // case Answer can still set it while the page is up.
  answerOnScreen_.reset();
  if (!answers_.empty()) {
    answerOnScreen_ = answers_.front();
    answers_.pop_front();
  }
  std::optional<PromoCard> promo = promotion ? promotion() : std::nullopt;
  card_ = promo ? *promo : PromoCard{"Twin Roll", ""};
  Engine* e = hub_.engine();
  if (!e) return;
  Object* page = ui::Page(*e, "HouseAdvert", 950);
  // The game's own panel, ribbon and buttons (assets/sprites/ui, pages); a box without its
  // sprite still shows its colour.
  auto look = [](Object* o, const char* sprite) {
    if (auto* img = o->GetComponent<Image>()) {
      img->sprite = sprite;
      img->color = Color::White();
    }
  };
  ui::Box(page, "Backdrop", {0, 0}, {0, 0}, Color{0.06f, 0.08f, 0.12f, 0.9f});
  Object* card = ui::Box(page, "Card", {1100, 640}, {0, 0}, Color{0.18f, 0.42f, 0.26f, 1});
  look(card, "ui/panel_wide");
  Object* ribbon = ui::Box(card, "Ribbon", {900, 170}, {0, 300}, Color{0.85f, 0.25f, 0.22f, 1});
  look(ribbon, "pages/title_ribbon");
  ui::Label(ribbon, "GameName", card_.gameName, 80, {760, 120}, {0, 12});
  for (auto [name, sprite, x] : {std::tuple{"Red", "pages/face_red_happy", -170.f}, {"Blue", "pages/face_blue_happy", 170.f}})
    look(ui::Box(card, name, {220, 220}, {x, 90}, Color{1, 1, 1, 0}), sprite);
  ui::Label(card, "Tagline", promo ? "Try our other game!" : "Two balls, one team: more levels every week", 42,
            {1000, 80}, {0, -70}, Color{0.23f, 0.16f, 0.1f, 1})->outline = false;
  Button* install = ui::MakeButton(card, "Install", promo ? "Get it" : "Play on", {420, 120}, {0, -200},
                                   Color{0.95f, 0.62f, 0.18f, 1}, [this] { PressPromotion(); });
  look(install->object(), "ui/button_orange");
  Text* cd = ui::Label(page, "Countdown", "", 40, {600, 70}, {-620, 470});
  countdown_.Reset(cd->object());
  Button* close = ui::MakeButton(page, "CloseAdvert", "", {120, 120}, {860, 460}, Color{0.25f, 0.25f, 0.28f, 1},
                                 [this] { PressClose(); });
  look(close->object(), "ui/btn_close");
  page_.Reset(page);
  Update();
}

void HouseAdSdk::ClosePage() {
  if (Object* p = page_.get()) Object::Destroy(p);
  // onScreen() reads page_, so clearing it makes the screen count as free at once, whenever the
  // destroyed object goes away.
  page_.Reset(nullptr);
  countdown_.Reset(nullptr);
}

void HouseAdSdk::PressClose() {
  if (!onScreen()) return;
  // The page is closed before the callback runs, so a handler may open the next advert; the kind
  // is copied first because that would overwrite pageKind_. Closing before the countdown ends
  // raises hidden without rewardEarned.
  Kind kind = pageKind_;
  ClosePage();
  if (kind == Kind::Rewarded) {
    if (rewarded_.hidden) rewarded_.hidden();
  } else if (appOpen_.closed) {
    appOpen_.closed();
  }
}

void HouseAdSdk::PressPromotion() {
  if (!onScreen()) return;
  if (pageKind_ == Kind::Rewarded && rewarded_.clicked) rewarded_.clicked();
  // The built-in card has an empty link, so pressing it opens nothing. The page stays up either
  // way.
  if (!card_.link.empty()) net::UrlOpener::Open(card_.link);
}

void HouseAdSdk::Answer(AdAnswer a) {
  // Close takes effect at once, while Watch is only noted and Update closes the page when the
  // length is over. An answer given when the page already has one is kept for a later advert, up
  // to 16 in the queue.
  if (onScreen() && !answerOnScreen_) {
    answerOnScreen_ = a;
    if (a == AdAnswer::Close) PressClose();
    return;
  }
  if (answers_.size() < 16) answers_.push_back(a);
}

void HouseAdSdk::Update() {
  double now = hub_.RealNow();
  // The list is taken out first, so failures queued by these callbacks wait for a later Update and
  // do not disturb the loop.
  auto deferred = std::move(deferred_);
  deferred_.clear();
  for (auto& f : deferred) f();
  if (initPending_) {
    initPending_ = false;
    initialised_ = true;
    if (onInit_) onInit_();
  }
  if (loading_ && now >= loadDoneAt_) {
    // Cleared before the callbacks, so a loadFailed handler may call LoadRewarded again straight
    // away.
    loading_ = false;
    if (Draw(settings.fill)) {
      ready_ = true;
      if (rewarded_.loaded) rewarded_.loaded();
    } else if (rewarded_.loadFailed) {
      rewarded_.loadFailed("no fill");
    }
  }
  if (appOpenLoading_ && now >= appOpenDoneAt_) {
    appOpenLoading_ = false;
    appOpenReady_ = Draw(settings.fill);
    // Called through a copy, because the callback may start another load, which assigns
    // appOpenDone_ while it is still running.
    auto done = appOpenDone_;
    if (done) done(appOpenReady_, appOpenReady_ ? "" : "no fill");
  }
  if (!onScreen()) return;
  if (answerOnScreen_ == AdAnswer::Close) {
    PressClose();
    return;
  }
  if (pageKind_ == Kind::Rewarded) {
    // With length 5 and 2.3 seconds gone, left is 2.7 and the text says 3. The small tolerance
    // below keeps rounding in the subtraction from delaying the reward by a frame.
    double left = settings.length - (now - pageOpenedAt_);
    if (!rewardGiven_ && left <= 1e-9) {
      rewardGiven_ = true;
      if (rewarded_.rewardEarned) rewarded_.rewardEarned();
      if (answerOnScreen_ == AdAnswer::Watch) {
        PressClose();
        return;
      }
    }
    if (Object* c = countdown_.get())
      if (auto* t = c->GetComponent<Text>())
        t->text = rewardGiven_ ? "Reward earned" : "Reward in " + std::to_string(static_cast<int>(std::ceil(left)));
  } else if (answerOnScreen_ == AdAnswer::Watch && now - pageOpenedAt_ >= settings.length) {
    PressClose();
  }
}

}  // namespace services
