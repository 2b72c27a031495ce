// The small services around the game: the network clock, the game-speed control, the
// no-internet panel, the daily notification and the gift reminder, the push-messaging
// relay, the rating panel, screen/button and path-checkpoint tracking, and the two advert
// request panels.
#pragma once
#include "services/ServicesSession.h"
#include "platform/core/EnumNames.h"
#include <functional>
#include <string>
#include <vector>

#include "foundation/SceneSingleton.h"
#include "platform/services/WallClock.h"
#include "services/AnalyticID.h"

namespace engine {
class Button;
class Collider2D;
}  // namespace engine

/// The network clock: one GET of the world-time service per run (TWINROLL_TIME_URL).
class WorldTimeAPI : public AFramework::SceneSingleton<WorldTimeAPI> {
 public:
  TR_COMPONENT(WorldTimeAPI)
  bool IsTimeLoaded = false;
  engine::services::CivilTime _currentDateTime;
  /// Address; empty: the deployment's "timeUrl".
  std::string url;

  void Awake() override;
  void Start() override;
  /// _currentDateTime + the real seconds since start.
  engine::services::CivilTime GetCurrentDateTime() const;
  /// Handles the world-time answer (the request's callback).
  void OnReply(bool ok, const std::string& body, const std::string& error);

 private:
  double startReal_ = 0;
};

/// Game speed on the pause events.
class TimeManager : public engine::Component {
 public:
  TR_COMPONENT(TimeManager)
  float slowdownFactor = 0.5f;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;
  void SetPause(bool value);
  void SetTimeScale(float value);
  void Slomotion() { Slomotion(slowdownFactor); }
  void Slomotion(float slowdown);
  void DoNormal();

 private:
  bool listening_ = false;
};

/// The no-internet panel of the splash scene.
class NetworkManager : public AFramework::SceneSingleton<NetworkManager> {
 public:
  TR_COMPONENT(NetworkManager)
  engine::Ref<engine::Object> panel;
  engine::Ref<engine::Button> retryButton;
  /// What the retry does (the splash's check); set by ShowFor.
  std::function<void()> onRetry;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void ShowPanel();
  void RetryButtonClick();
  /// Shows the panel (made by code when the scene has none) with `retry` behind its button.
  static void ShowFor(std::function<void()> retry);

 private:
  void Wire();
  bool wired_ = false;
};

enum class NotificationIconType { LargeIcon = 0, SmallIcon = 1 };
TWINROLL_ENUM_NAMES(NotificationIconType, LargeIcon, SmallIcon)

/// The daily notification: each start cancels the pending one and schedules the next 12
/// hours ahead, repeating every 24 hours.
class MobileNotificationManager : public engine::Component {
 public:
  TR_COMPONENT(MobileNotificationManager)
  std::vector<std::string> notificationTitles;
  std::vector<std::string> notificationMessages;
  NotificationIconType iconType = NotificationIconType::SmallIcon;
  /// The app was opened by tapping a notification (never on the desktop).
  bool openedFromNotification = false;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  /// Schedules a repeating notification `time` minutes from now, every `timeSpan` hours.
  void PushNotification_Span(const std::string& title, const std::string& text, int time, float timeSpan,
                             NotificationIconType iconType);
  /// A one-shot notification `time` minutes from now.
  void PushNotification(const std::string& title, const std::string& text, int time);
};

/// The gift reminder: "You have a gift !" 24 hours from now.
class NotifiScript : public engine::Component {
 public:
  TR_COMPONENT(NotifiScript)
  void SendNotif();
};

/// The push-messaging relay (no push service reaches a desktop; tests drive it).
class FirebaseMessaging : public engine::Component {
 public:
  TR_COMPONENT(FirebaseMessaging)
  static inline std::string FirebaseMessagingToken;
  static inline std::vector<std::function<void(const std::string&)>> EventOnTokenReceived;
  static inline std::vector<std::function<void(const std::string&)>> EventOnMessageReceived;
  bool subscribed = false;
  void Start() override;
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const std::string& message);
};

/// The rating panel.
class RatePanel : public engine::Component {
 public:
  TR_COMPONENT(RatePanel)
  std::vector<engine::Ref<engine::Object>> starButtons;
  engine::Ref<engine::Object> rateBtn;
  engine::Ref<engine::Object> hand;
  int indexStar = -1;
  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void CheckStar();
  void ClickStarButton(int index);
  void btnYesRate();
  void btnYesRateManu();
  void btnLaterRate();

 private:
  void Close();
};

enum class TrackingType { Screen = 0, Button = 1 };
TWINROLL_ENUM_NAMES(TrackingType, Screen, Button)

/// Screen and button tracking.
class ScreenAnalytics : public engine::Component {
 public:
  TR_COMPONENT(ScreenAnalytics)
  AnalyticID::ScreenID screenID = AnalyticID::ScreenID::home;
  AnalyticID::ButtonID buttonID = AnalyticID::ButtonID::close;
  TrackingType trackingType = TrackingType::Button;
  bool useTracking = true;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
};

/// A path checkpoint: each character is reported once.
class GameplayTracking : public engine::Component {
 public:
  TR_COMPONENT(GameplayTracking)
  int id = 0;
  bool isRedPassed = false, isBluePassed = false;
  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  /// A character entered: `red` for Red, else Blue.
  void Passed(bool red);
};

/// The request panel of the magnet, heart and skin pick-ups.
class AdsRequestGame : public AFramework::SceneSingleton<AdsRequestGame> {
 public:
  TR_COMPONENT(AdsRequestGame)
  enum class ItemType { Skin = 0, Magnet = 1, Heart = 2 };
  engine::Ref<engine::Object> content;
  std::function<void()> action;
  void Visit(engine::FieldVisitor& v) override;
  void ShowRequestPanel(ItemType itemType, int skinIndex, std::function<void()> callback, bool isTry);
  void CloseRequestPanel();
  void WatchAds();
};

/// The daily panel that doubles a gift for an advert.
class RequestAdsDaily : public AFramework::SceneSingleton<RequestAdsDaily> {
 public:
  TR_COMPONENT(RequestAdsDaily)
  enum class RewardType { live = 0, coin = 1 };
  RewardType rewardType = RewardType::coin;
  int rewardCount = 0;
  engine::Ref<engine::Object> panel;
  engine::Ref<engine::Button> yesAds, noAds;
  /// Refreshes the gameplay controls' lives counter (set by the gameplay layer).
  static std::function<void(int hearts)>& refreshLives() { return services::ServicesSession::Current().refreshLives; }
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void AddRewardEvent(bool type, int count);
  void WatchAds();
  void DenyAds();

 private:
  void Grant(int amount);
  bool wired_ = false;
};
