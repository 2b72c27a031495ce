// More games of the publisher: the list comes from the remote value "moregameInfor";
// the full-screen promotion shows one featured game once per run (never in the app's
// first run), the list entries fetch their icons, and store buttons open store pages.
// Pictures are fetched each run and kept in memory only, with no retry after an error.
#pragma once
#include "services/ServicesSession.h"
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/SceneSingleton.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

struct MoregameInfor {
  std::string GameName, IconLink, GameLink, FullLink, FullPortraitLink, AdjustLink;
  bool Portrait = false;
  bool Feature = false;
  template <class V>
  void Fields(V& v) {
    v("GameName", GameName);
    v("IconLink", IconLink);
    v("GameLink", GameLink);
    v("FullLink", FullLink);
    v("FullPortraitLink", FullPortraitLink);
    v("AdjustLink", AdjustLink);
    v("Portrait", Portrait);
    v("Feature", Feature);
  }
};

struct MoregameInfors {
  std::vector<MoregameInfor> Moregames;
};

/// Entries read at most from one list.
inline constexpr size_t kMaxMoregames = 64;
/// The remote list. False with `error` naming the entry and member.
bool ParseMoregameInfors(std::string_view json, MoregameInfors& out, std::string& error);
std::string ToJson(const MoregameInfors& list);

/// The older store-button strip's document.
struct MoreGameInfo {
  std::string bundleID, name, icon, cover;
};
struct ConfigData {
  MoreGameInfo featured;
  std::vector<MoreGameInfo> moreGames;
};
bool ParseConfigData(std::string_view json, ConfigData& out, std::string& error);

/// A downloaded picture, kept in memory (PNG or JPEG; size read from its header).
struct Picture {
  std::string bytes;
  int width = 0, height = 0;
  /// False when `bytes` is not a PNG or JPEG picture of a sane size.
  static bool FromBytes(std::string bytes, Picture& out);
};
/// Fetches a picture (size cap, time limit); `done` gets null on any error. No retry.
void DownloadPicture(const std::string& url, std::function<void(const Picture*)> done);

class MoreGameFullManager;

class MoregameManager : public AFramework::SceneSingleton<MoregameManager> {
 public:
  TR_COMPONENT(MoregameManager)
  static constexpr const char* kFirstOpenKey = "FirstOpenMoreGame";

  static bool& IsMoregameLoaded() { return services::ServicesSession::Current().isMoregameLoaded; }
  std::vector<MoregameInfor> _moregameCanUse;
  MoregameInfors moregameInfors;
  std::optional<MoregameInfor> featureItem;
  std::optional<Picture> featureImage;
  MoregameInfors AndroidMoregameInfors, IosMoregameInfors;
  bool FullMoregameShowed = false;
  bool openFirstTime = false;
  /// The store's web details prefix (the deployment's "storeLinkPrefix").
  std::string StoreLinkPrefix;

  void Awake() override;
  static MoregameManager* Live();
  static std::string GetKey() { return "moregameInfor"; }
  std::string GetPackage(const std::string& link) const;
  void InitDefaultMoregame(std::map<std::string, std::string>& defaults);
  void LoadMoregame();
  void LoadMoregameFull();
  /// Shows the promotion; see the rules in the file comment.
  void ShowMoregameFull(std::function<void(bool)> callBack, bool forceFirstTime);
  /// Fills a list container with the offered entries.
  void LoadMoreGameItem(engine::Object* content);
  /// The panel on screen (null when none).
  MoreGameFullManager* panel() const;

 private:
  engine::Sequence Loading();
  engine::Ref<engine::Object> panel_;
};

/// The full-screen promotion panel.
class MoreGameFullManager : public engine::Component {
 public:
  TR_COMPONENT(MoreGameFullManager)
  MoregameInfor Infor;
  engine::Ref<engine::Object> ImgLandscape, ImgPortrait, closeBtn, landscapeContent, portraitContent;
  std::function<void(bool)> moreGameCallBack;
  /// The picture shown and which layout took it.
  const Picture* shownPicture = nullptr;
  bool portraitLayout = false;

  void ShowMoregame(const Picture& texture, std::function<void(bool)> action, bool forceFirstTime, bool isPortrait);
  void OnEnable() override;
  void ButtonCloseClick();
  void ButtonDownloadClick();

 private:
  engine::Sequence ShowClose();
};

/// One list entry.
class MoregameItemUi : public engine::Component {
 public:
  TR_COMPONENT(MoregameItemUi)
  engine::Ref<engine::Object> IconView;
  MoregameInfor Infor;
  engine::Ref<engine::Text> gameNameText;
  std::optional<Picture> icon;
  void StartIconDownload();
  void OnClick();
};

/// The older store-button strip: three slots fed by a JSON document.
class MoreGameButton : public engine::Component {
 public:
  TR_COMPONENT(MoreGameButton)
  std::vector<engine::Ref<engine::Object>> icons;
  std::vector<engine::Ref<engine::Text>> names;
  std::vector<engine::Ref<engine::Object>> buttons;
  /// Document address (the deployment's "moreGamesButtonUrl" when empty).
  std::string url;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Fill(const ConfigData& data);
  std::vector<std::string> slotPackages;

 private:
  void FillSlot(size_t k, const MoreGameInfo& info);
};

/// A store button for one package.
class UpdateGames : public engine::Component {
 public:
  TR_COMPONENT(UpdateGames)
  std::string androidPackage;
  void Visit(engine::FieldVisitor& v) override;
  void OnPressMoreGameButton();
};

/// The store's search for every game of the publisher.
class More_games_button : public engine::Component {
 public:
  TR_COMPONENT(More_games_button)
  void moregames();
};
