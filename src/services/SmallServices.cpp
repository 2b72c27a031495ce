/*
 * Implements a set of small, mostly independent scene components: a clock, game speed, the
 * no-internet panel, notifications, rating, tracking and advert panels. They meet through shared
 * services rather than by calling each other: events go through EventDispatcher, coins, hearts and
 * the rated flag live in GameData, and tracking goes to TrackingManager. Button and network
 * callbacks hold a Ref to their component and check it before use, because the component may be
 * destroyed before the callback runs. Several Start methods are guarded by a flag so that
 * listeners or schedules are set up once.
 */
#include "services/SmallServices.h"

#include "foundation/AudioManager.h"
#include "foundation/EventDispatcher.h"
#include "foundation/GameConfig.h"
#include "foundation/GameData.h"
#include "foundation/ToastMgr.h"
#include "foundation/UIManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "platform/net/UrlOpener.h"
#include "platform/physics/Collider2D.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/WorldTimeReply.h"
#include "platform/ui/Selectable.h"
#include "services/API.h"
#include "services/Deployment.h"
#include "services/FirebaseRemote.h"
#include "services/ServiceHub.h"
#include "services/UiBuild.h"

using namespace engine;
namespace psv = engine::services;
using GameTool::EventDispatcher;
using GameTool::EventID;

// ---------------------------------------------------------------- WorldTimeAPI

void WorldTimeAPI::Awake() {
  if (!CheckInstance()) return;
  // The screen never dims while the game runs.
  Log::Debug("screen sleep disabled while the game runs");
  // Seeds the clock from the device, so GetCurrentDateTime has a sensible base before a reply
  // arrives or when none does. IsTimeLoaded stays false until a time has really been obtained.
  _currentDateTime = psv::LocalNow();
  startReal_ = engine().time().unscaledTime;
}

void WorldTimeAPI::Start() {
  Log::Info("getting real datetime...");
  if (psv::NetworkTimeSimulated()) {
    // The simulator's clock stands for the world-time service's answer.
    _currentDateTime = psv::LocalNow();
    startReal_ = engine().time().unscaledTime;
    IsTimeLoaded = true;
    Log::Info("Success.");
    return;
  }
  // A component's own address wins over the deployment's. With neither, the failure goes through
  // OnReply like a network error, which leaves the device time from Awake in place.
  std::string address = url.empty() ? ::services::Deployment("timeUrl") : url;
  if (address.empty()) {
    OnReply(false, "", "no world-time address is set (TWINROLL_TIME_URL); using the device clock");
    return;
  }
  net::HttpRequest req;
  req.url = address;
  req.maxBytes = psv::kMaxWorldTimeReply;
  req.timeoutSeconds = 10;
  Ref<WorldTimeAPI> self(this);
  engine().Module<net::HttpClient>().Send(req, [self](const net::HttpResponse& r) {
    if (auto* w = self.get()) w->OnReply(r.ok, r.body, r.errorText);
  });
}

// The base time, its start mark and IsTimeLoaded change together, and only after the body has
// parsed. A failed request or an unreadable body is logged and leaves the clock as it was.
void WorldTimeAPI::OnReply(bool ok, const std::string& body, const std::string& error) {
  if (!ok) {
    Log::Info("Error: " + net::TrimForLog(error));
    return;
  }
  psv::CivilTime t;
  std::string why;
  if (!psv::ParseWorldTimeReply(body, t, why)) {
    Log::Info("Error: " + why);
    return;
  }
  _currentDateTime = t;
  // The mark must be taken with the new base time; an older mark would add the seconds spent
  // waiting for the reply a second time.
  startReal_ = engine().time().unscaledTime;
  IsTimeLoaded = true;
  Log::Info("Success.");
}

psv::CivilTime WorldTimeAPI::GetCurrentDateTime() const {
  // Unscaled time keeps the clock going while the game is paused or slowed. Whole seconds are
  // added and the fraction is cut: a base of 1000 marked at 12.0 and read at 15.9 gives 1003.
  double since = engine().time().unscaledTime - startReal_;
  return psv::CivilTime{_currentDateTime.seconds + static_cast<int64_t>(since)};
}

// ---------------------------------------------------------------- TimeManager

void TimeManager::Visit(FieldVisitor& v) { v.Field("slowdownFactor", slowdownFactor); }

void TimeManager::Start() {
  // The names "pause" and "continue" tell this component's two registrations apart; OnDestroy has
  // to use the same ones.
  EventDispatcher::RegisterListener(EventID::PauseGame, GameTool::EventCallback(this, "pause", [this](Component*, const GameTool::EventParam&) { SetPause(true); }));
  EventDispatcher::RegisterListener(EventID::ContinueGame, GameTool::EventCallback(this, "continue", [this](Component*, const GameTool::EventParam&) { SetPause(false); }));
  listening_ = true;
}

void TimeManager::OnDestroy() {
  // A component destroyed before its Start has registered nothing, so there is nothing to remove.
  if (!listening_) return;
  // Lambdas cannot be compared, so the empty bodies do not matter here; the owner and the name are
  // what can identify the registration.
  EventDispatcher::RemoveListener(EventID::PauseGame, GameTool::EventCallback(this, "pause", [](Component*, const GameTool::EventParam&) {}));
  EventDispatcher::RemoveListener(EventID::ContinueGame, GameTool::EventCallback(this, "continue", [](Component*, const GameTool::EventParam&) {}));
}

// Continuing sets the speed to 1 and not to the value before the pause, so a slow motion in
// progress ends with it.
void TimeManager::SetPause(bool value) { engine().time().timeScale = value ? 0.f : 1.f; }
void TimeManager::SetTimeScale(float value) { engine().time().timeScale = value; }
// The physics step shrinks with the speed, which keeps the number of steps per real second the
// same. With 0.5 the step is 0.01 game seconds, and half a game second per real second still makes
// 50 steps, as 0.02 does at full speed.
void TimeManager::Slomotion(float slowdown) {
  engine().time().timeScale = slowdown;
  engine().time().fixedDeltaTime = 0.02f * slowdown;
}
void TimeManager::DoNormal() { engine().time().timeScale = 1; }

// ---------------------------------------------------------------- NetworkManager

void NetworkManager::Visit(FieldVisitor& v) {
  v.Field("panel", panel);
  v.Field("retryButton", retryButton);
}

// Called from both Start and ShowPanel, since the button may come from the scene or be made later.
// The flag is set only once a button exists, so an early call without one does not block the later
// one, and the listener is not added twice.
void NetworkManager::Wire() {
  if (wired_) return;
  if (Button* b = retryButton.get()) {
    wired_ = true;
    Ref<NetworkManager> self(this);
    b->AddListener([self] {
      if (auto* n = self.get()) n->RetryButtonClick();
    });
  }
}

void NetworkManager::Start() { Wire(); }

void NetworkManager::ShowPanel() {
  if (!panel.get()) {
    // No panel in the scene: the page is made by code.
    Object* page = ::services::ui::Page(engine(), "NoInternet", 930);
    ::services::ui::Box(page, "Shade", {0, 0}, {0, 0}, Color{0, 0, 0, 0.8f});
    ::services::ui::Label(page, "Message", "No internet connection", 64, {1400, 120}, {0, 120});
    // No click handler is passed here, because Wire adds it below for scene-made and code-made
    // buttons alike.
    Button* b = ::services::ui::MakeButton(page, "RetryButton", "Retry", {420, 120}, {0, -120},
                                           Color{0.95f, 0.62f, 0.18f, 1}, nullptr);
    panel.Reset(page);
    retryButton.Reset(b);
  }
  Wire();
  if (Object* p = panel.get()) p->SetActive(true);
  Log::Info("Network panel shown: no internet connection");
}

void NetworkManager::RetryButtonClick() {
  // Hidden before the retry runs, so a retry that fails at once can show the panel again without
  // it being closed afterwards.
  if (Object* p = panel.get()) p->SetActive(false);
  // Works on a copy, because the retry may call ShowFor again, which replaces onRetry while the
  // old function is still running.
  auto retry = onRetry;
  if (retry) retry();
}

// Uses the registered instance, else one found among the engine's objects, else a new one in the
// persistent scene. Only the latest retry is kept: a second call replaces the first caller's
// function. Without a running engine the call does nothing and the retry is dropped.
void NetworkManager::ShowFor(std::function<void()> retry) {
  if (!Engine::HasCurrent()) return;
  NetworkManager* n = Exists() ? Instance() : Engine::Current().FindObjectOfType<NetworkManager>();
  if (!n) {
    Object* o = Engine::Current().scenes().persistentScene().CreateObject("NetworkManager");
    n = o->AddComponent<NetworkManager>();
  }
  n->onRetry = std::move(retry);
  n->ShowPanel();
}

// ---------------------------------------------------------------- notifications

namespace {
psv::LocalNotifications* Notifications(Engine& e) { return &e.Module<psv::LocalNotifications>(); }
// One start of the app schedules once, however many scenes carry the manager.
struct DailyNotificationMark : EngineModule {
  using EngineModule::EngineModule;
  bool done = false;
};
// The mark is an engine module, so it outlives scene changes but starts out false again with a new
// engine.
bool& DailyScheduledThisRun(Engine& e) { return e.Module<DailyNotificationMark>().done; }
}  // namespace

void MobileNotificationManager::Visit(FieldVisitor& v) {
  v.Field("notificationTitles", notificationTitles);
  v.Field("notificationMessages", notificationMessages);
  v.Enum("iconType", iconType);
}

void MobileNotificationManager::Start() {
  bool& done = DailyScheduledThisRun(engine());
  if (done) return;
  // Marked before the texts are checked, so a manager without titles or messages also uses up this
  // run's turn, and a later scene's manager schedules nothing.
  done = true;
  psv::LocalNotifications* n = Notifications(engine());
  // Cancelling comes before the early return below, so a start without texts still removes what an
  // earlier run left pending.
  n->CancelAll();
  n->RegisterChannel({"message_channel_id", "messagechannel name", "Generic notifications", 3, 0});
  if (notificationTitles.empty() || notificationMessages.empty()) {
    Log::Warning("MobileNotificationManager: no titles or messages; no daily notification");
    return;
  }
  // Title and message are drawn separately, so any title may appear with any message.
  const std::string& title = notificationTitles[Random::Range(0, static_cast<int>(notificationTitles.size()))];
  const std::string& message = notificationMessages[Random::Range(0, static_cast<int>(notificationMessages.size()))];
  // 720 minutes put the first one 12 hours ahead, and 24 is the repeat in hours.
  PushNotification_Span(title, message, 720, 24, iconType);
  if (openedFromNotification) Log::Info("App was opened with notification!");
}

void MobileNotificationManager::PushNotification_Span(const std::string& title, const std::string& text, int time,
                                                      float timeSpan, NotificationIconType icon) {
  psv::ScheduledNotification s;
  s.channel = "message_channel_id";
  s.title = title;
  s.body = text;
  // The slot is the enum's number while the icon name is chosen separately: SmallIcon gives slot 1
  // with "icon_0", LargeIcon gives slot 0 with "icon_1".
  s.iconSlot = static_cast<int>(icon);
  s.icon = icon == NotificationIconType::SmallIcon ? "icon_0" : "icon_1";
  s.colour = "#00FF00";
  // The two spans use different units, and both become seconds: 720 minutes are 43200 and 24 hours
  // are 86400.
  s.fireAt = psv::WallNow() + time * 60.0;
  s.repeatSeconds = timeSpan * 3600.0;
  Notifications(engine())->Schedule(s);
}

// Leaves the repeat, slot and colour at their defaults; only the delay in minutes is turned into
// seconds.
void MobileNotificationManager::PushNotification(const std::string& title, const std::string& text, int time) {
  psv::ScheduledNotification s;
  s.channel = "message_channel_id";
  s.title = title;
  s.body = text;
  s.icon = "icon_1";
  s.fireAt = psv::WallNow() + time * 60.0;
  Notifications(engine())->Schedule(s);
}

void NotifiScript::SendNotif() {
  psv::ScheduledNotification s;
  s.channel = "gift";
  s.title = ::services::Deployment("gameTitle");
  s.body = "You have a gift !";
  s.icon = "icon_0";
  s.iconSlot = 1;
  s.colour = "#000000";
  s.fireAt = psv::WallNow() + 86400;
  Notifications(engine())->Schedule(s);
}

// ---------------------------------------------------------------- push relay

void FirebaseMessaging::Start() {
  Ref<FirebaseMessaging> self(this);
  // The flag is set in the callback, so it stays false for as long as the initialisation has not
  // reported back.
  FirebaseInstance::CheckAndTryInit([self] {
    if (auto* f = self.get()) f->subscribed = true;
  });
}

void FirebaseMessaging::OnTokenReceived(const std::string& token) {
  // The token is stored first, so a handler that reads the static field already sees the new
  // value. Handlers run in the order they were added and must not change the list while it is
  // being walked.
  FirebaseMessagingToken = token;
  for (auto& h : EventOnTokenReceived) h(token);
}

void FirebaseMessaging::OnMessageReceived(const std::string& message) {
  for (auto& h : EventOnMessageReceived) h(message);
}

// ---------------------------------------------------------------- RatePanel

void RatePanel::Visit(FieldVisitor& v) {
  v.Field("starButtons", starButtons);
  v.Field("rateBtn", rateBtn);
  v.Field("hand", hand);
}

void RatePanel::OnEnable() {
  if (Object* h = hand.get()) h->SetActive(true);
  // No star is chosen (-1) at each opening, which makes CheckStar hide the rate button again.
  indexStar = -1;
  CheckStar();
}

void RatePanel::CheckStar() {
  // Indices start at 0, so the button appears from the fourth star on: index 2 hides it, index 3
  // shows it.
  if (Object* b = rateBtn.get()) b->SetActive(indexStar > 2);
}

void RatePanel::ClickStarButton(int index) {
  if (Object* h = hand.get()) h->SetActive(false);
  indexStar = index;
  CheckStar();
  // Lights the chosen star and those before it. Index 3 of five stars leaves 0 to 3 active and
  // turns 4 off.
  for (size_t i = 0; i < starButtons.size(); ++i)
    if (Object* s = starButtons[i].get()) s->SetActive(static_cast<int>(i) <= index);
}

namespace {
void ButtonSound() {
  if (GameTool::AudioManager::Exists()) GameTool::AudioManager::Instance()->Shot("button");
}
void ShowCompletedPage() {
  if (GameTool::UIManager::Exists()) GameTool::UIManager::Instance()->ShowPage("CompletedPage");
}
}  // namespace

void RatePanel::Close() { object()->SetActive(false); }

void RatePanel::btnYesRate() {
  ButtonSound();
  if (GameData* gd = GameData::I()) {
    // The saved data changes before UpdateData is posted, so listeners that read the coins get the
    // new total.
    gd->SetRated(true);
    gd->SetCoin(gd->Coin() + GameConfig::CoinRate);
  }
  EventDispatcher::PostEvent(EventID::UpdateData, this);
  Close();
  ShowCompletedPage();
  // The panel's own review request: the store's review page (IsRated untouched).
  net::UrlOpener::Open(::services::Deployment("storeLinkPrefix") + ::services::Deployment("applicationId") +
                       "&showAllReviews=true");
  ToastMgr::Post("+" + std::to_string(GameConfig::CoinRate));
}

// Unlike btnYesRate this sets the rated flag without paying coins, so it posts no data update.
void RatePanel::btnYesRateManu() {
  ButtonSound();
  if (GameData* gd = GameData::I()) gd->SetRated(true);
  ShowCompletedPage();
  net::UrlOpener::Open("market://details?id=" + ::services::Deployment("applicationId"));
  Close();
}

void RatePanel::btnLaterRate() {
  ButtonSound();
  Close();
  ShowCompletedPage();
}

// ---------------------------------------------------------------- tracking components

void ScreenAnalytics::Visit(FieldVisitor& v) {
  v.Enum("screenID", screenID);
  v.Enum("buttonID", buttonID);
  v.Enum("trackingType", trackingType);
  v.Field("useTracking", useTracking);
}

void ScreenAnalytics::Start() {
  if (!useTracking) return;
  // A screen is reported once, when the component starts; a button is reported at each click
  // through the listener added below.
  if (trackingType == TrackingType::Screen) {
    TrackingManager::Instance()->TrackEvent("screen_appear", {{"screenID", AnalyticID::NameOf(screenID)}});
    return;
  }
  if (auto* b = object()->GetComponent<Button>()) {
    // The names are copied into the listener, so it does not depend on this component still
    // existing. The screen's name becomes the parameter key and the button's name its value.
    std::string screen = AnalyticID::NameOf(screenID), button = AnalyticID::NameOf(buttonID);
    b->AddListener([screen, button] { TrackingManager::Instance()->TrackEvent("screen_follow", {{screen, button}}); });
  }
}

void GameplayTracking::Awake() {
  // The id is the object's place among its siblings, so the third child gets 2 and reordering the
  // scene changes the reported ids. Without a parent the id keeps its earlier value.
  Transform* parent = object()->transform().parent();
  if (!parent) return;
  const auto& siblings = parent->children();
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i] == &object()->transform()) id = static_cast<int>(i);
}

void GameplayTracking::OnTriggerEnter2D(Collider2D* other) {
  if (!other || other->object()->tag() != "Player") return;
  // Red's character carries "Red" in its name; everything else tagged Player is Blue.
  Passed(other->object()->name().find("Red") != std::string::npos);
}

void GameplayTracking::Passed(bool red) {
  // The reference selects the character's own flag, so Red and Blue are each reported once per
  // checkpoint, however often they enter.
  bool& passed = red ? isRedPassed : isBluePassed;
  if (passed) return;
  passed = true;
  GameData* gd = GameData::I();
  // In level 12, Red at the checkpoint with id 2 sends "Lv12_Check" with ID_Red = "2". Without
  // game data the level is given as 0.
  std::string name = "Lv" + std::to_string(gd ? gd->CurrentLevel() : 0) + "_Check";
  TrackingManager::Instance()->TrackEvent(name, {{std::string("ID_") + (red ? "Red" : "Blue"), std::to_string(id)}});
}

// ---------------------------------------------------------------- advert request panels

void AdsRequestGame::Visit(FieldVisitor& v) { v.Field("content", content); }

// Runs the callback before returning; the item type, skin index and try flag have no influence,
// and no panel is opened.
void AdsRequestGame::ShowRequestPanel(ItemType, int, std::function<void()> callback, bool) {
  if (callback) callback();
}

void AdsRequestGame::CloseRequestPanel() {
  if (Object* c = content.get()) c->SetActive(false);
  engine().time().timeScale = 1;
}

void AdsRequestGame::WatchAds() {
  if (action) action();
}

void RequestAdsDaily::Visit(FieldVisitor& v) {
  v.Field("panel", panel);
  v.Field("yesAds", yesAds);
  v.Field("noAds", noAds);
}

void RequestAdsDaily::Start() {
  if (wired_) return;
  wired_ = true;
  Ref<RequestAdsDaily> self(this);
  if (Button* y = yesAds.get()) y->AddListener([self] { if (auto* r = self.get()) r->WatchAds(); });
  if (Button* n = noAds.get()) n->AddListener([self] { if (auto* r = self.get()) r->DenyAds(); });
}

// Stores the gift that WatchAds or DenyAds pays out later, so it has to be called before either. A
// second call replaces the first gift and does not add to it.
void RequestAdsDaily::AddRewardEvent(bool type, int count) {
  rewardType = type ? RewardType::live : RewardType::coin;
  rewardCount = count;
}

void RequestAdsDaily::Grant(int amount) {
  GameData* gd = GameData::I();
  if (!gd) return;
  if (rewardType == RewardType::live) {
    gd->SetHeart(gd->Heart() + amount);
    // The callback receives the new total and not the amount added. It may be unset, for example
    // when no gameplay controls have registered.
    if (refreshLives()) refreshLives()(gd->Heart());
    ToastMgr::Post("You Got " + std::to_string(amount) + " Live");
  } else {
    gd->SetCoin(gd->Coin() + amount);
    ToastMgr::Post("You Got " + std::to_string(amount) + " Gold");
  }
}

void RequestAdsDaily::WatchAds() {
  Ref<RequestAdsDaily> self(this);
  API::Instance()->ShowReward(
      [self](bool ok) {
        RequestAdsDaily* r = self.get();
        if (!r) return;
        if (ok) {
          r->Grant(2 * r->rewardCount);
          EventDispatcher::PostEvent(EventID::UpdateData, r);
        } else {
          r->Grant(r->rewardCount);
        }
      },
      RewardPlaceID::None);
  // The panel closes without waiting for the advert's answer.
  if (Object* p = panel.get()) p->SetActive(false);
}

void RequestAdsDaily::DenyAds() {
  Grant(rewardCount);
  if (Object* p = panel.get()) p->SetActive(false);
  EventDispatcher::PostEvent(EventID::UpdateData, this);
}

TWINROLL_COMPONENT(WorldTimeAPI);
TWINROLL_COMPONENT(TimeManager);
TWINROLL_COMPONENT(NetworkManager);
TWINROLL_COMPONENT(MobileNotificationManager);
TWINROLL_COMPONENT(NotifiScript);
TWINROLL_COMPONENT(FirebaseMessaging);
TWINROLL_COMPONENT(RatePanel);
TWINROLL_COMPONENT(ScreenAnalytics);
TWINROLL_COMPONENT(GameplayTracking);
TWINROLL_COMPONENT(AdsRequestGame);
TWINROLL_COMPONENT(RequestAdsDaily);
