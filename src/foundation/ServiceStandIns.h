// The outside services the foundation calls before the service layer is wired in: the
// in-game and app-open advertising packages, internet reachability, the network panel, the
// more-games list, the tracking-permission prompt, analytics and a few gameplay switches
// (character movement, the death sequence). Each is a small interface with a stand-in; the
// service and gameplay layers install the real ones with FoundationServices::Set...().
//
// Stand-ins: online unless $TWINROLL_OFFLINE=1; the app-open advert is never shown; the
// more-games list and the network panel only record that they were opened; the tracking
// prompt is not needed (continues at once); analytics events are recorded in memory.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace GameTool {

/// The advertising facade as the start-up flow and the iris see it.
class IAdsService {
 public:
  virtual ~IAdsService() = default;
  /// Starts the in-game advertising package (age segment and gender unspecified).
  virtual void InitInGameAds() = 0;
  /// The device can reach the internet.
  virtual bool IsInternetAvailable() = 0;
  /// The app-open advert has been shown in this run.
  virtual bool IsAppOpenAdShown() = 0;
  /// Hides the banner advert.
  virtual void HideBanner() = 0;
};

/// The network panel shown when the game starts offline. `retry` re-enters the start-up.
class INetworkPanel {
 public:
  virtual ~INetworkPanel() = default;
  virtual void Show(std::function<void()> retry) = 0;
};

/// The full-screen more-games list.
class IMoreGames {
 public:
  virtual ~IMoreGames() = default;
  virtual void ShowFull() = 0;
};

/// The tracking-permission prompt: `done` runs when it is not needed or has completed.
class ITrackingPrompt {
 public:
  virtual ~ITrackingPrompt() = default;
  virtual void RunFirst(std::function<void()> done) = 0;
};

/// Analytics events with string parameters.
class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void TrackEvent(const std::string& name, const std::map<std::string, std::string>& params) = 0;
};

/// What the iris and the developer panel need from the level in progress.
class IGameplayHooks {
 public:
  virtual ~IGameplayHooks() = default;
  /// Allows or blocks character movement.
  virtual void SetCanMovePlayer(bool can) = 0;
  /// A death sequence is running (movement stays blocked).
  virtual bool IsDeathSequenceRunning() = 0;
  /// Clears the carried checkpoint positions and coin score of the level controller.
  virtual void ClearCarriedLevelState() = 0;
  /// The world theme of the loaded level (TypeMap: Jungle 0, Factory 1, Magma 2, Ice 3).
  virtual int CurrentTheme() = 0;
};

// ---- stand-ins (also usable by tests to see what was asked) ---------------------------

class StandInAds : public IAdsService {
 public:
  StandInAds();
  void InitInGameAds() override;
  bool IsInternetAvailable() override { return online; }
  bool IsAppOpenAdShown() override { return appOpenShown; }
  void HideBanner() override { ++bannerHides; }
  bool online = true;
  bool appOpenShown = false;
  int initCalls = 0;
  int bannerHides = 0;
};

class StandInNetworkPanel : public INetworkPanel {
 public:
  void Show(std::function<void()> retry) override;
  /// Presses the panel's retry button (nothing when it is not shown).
  void PressRetry();
  int shown = 0;
  bool visible = false;

 private:
  std::function<void()> retry_;
};

class StandInMoreGames : public IMoreGames {
 public:
  void ShowFull() override;
  int shown = 0;
};

class StandInTrackingPrompt : public ITrackingPrompt {
 public:
  void RunFirst(std::function<void()> done) override;
  int asked = 0;
};

class StandInAnalytics : public IAnalytics {
 public:
  struct Record {
    std::string name;
    std::map<std::string, std::string> params;
  };
  void TrackEvent(const std::string& name, const std::map<std::string, std::string>& params) override;
  std::vector<Record> records;
};

class StandInGameplayHooks : public IGameplayHooks {
 public:
  void SetCanMovePlayer(bool can) override { canMove = can; }
  bool IsDeathSequenceRunning() override { return deathRunning; }
  void ClearCarriedLevelState() override { ++clears; }
  int CurrentTheme() override { return theme; }
  bool canMove = true;
  bool deathRunning = false;
  int clears = 0;
  int theme = 0;
};

/// Where the foundation finds its outside services. Every getter returns a live object
/// (the stand-in until one is installed). The installed services belong to the running
/// engine's session: a fresh engine starts with fresh stand-ins.
class FoundationServices {
 public:
  static IAdsService& Ads();
  static INetworkPanel& NetworkPanel();
  static IMoreGames& MoreGames();
  static ITrackingPrompt& TrackingPrompt();
  static IAnalytics& Analytics();
  static IGameplayHooks& Gameplay();

  static void SetAds(std::shared_ptr<IAdsService> s);
  static void SetNetworkPanel(std::shared_ptr<INetworkPanel> s);
  static void SetMoreGames(std::shared_ptr<IMoreGames> s);
  static void SetTrackingPrompt(std::shared_ptr<ITrackingPrompt> s);
  static void SetAnalytics(std::shared_ptr<IAnalytics> s);
  static void SetGameplay(std::shared_ptr<IGameplayHooks> s);
  /// Opens an address in the system browser (stand-in: logs "Open URL: " + address).
  static void OpenUrl(const std::string& url);
  static void SetUrlOpener(std::function<void(const std::string&)> opener);
  /// Puts fresh stand-ins in every slot of the running engine (tests).
  static void ResetToStandIns();
  /// What the gameplay slot holds until one is set: the gameplay layer names its hooks
  /// once, when it is linked (like a registered component type); each engine gets its own.
  using GameplayProvider = std::shared_ptr<IGameplayHooks> (*)();
  static void ProvideGameplay(GameplayProvider make);

  /// The installed service as a stand-in, or null when a real one is installed.
  static StandInAds* AdsStandIn();
  static StandInNetworkPanel* NetworkPanelStandIn();
  static StandInMoreGames* MoreGamesStandIn();
  static StandInTrackingPrompt* TrackingPromptStandIn();
  static StandInAnalytics* AnalyticsStandIn();
  static StandInGameplayHooks* GameplayStandIn();
};

/// The application's version text ("V " + this on the settings pop-up).
inline constexpr const char* kApplicationVersion = "1.0.0";

}  // namespace GameTool
