// Rewarded and app-open adverts through the facade and the house-advert player.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "foundation/AudioManager.h"
#include "foundation/EventDispatcher.h"
#include "foundation/GameData.h"
#include "foundation/MixerAudioManager.h"
#include "foundation/ToastMgr.h"
#include "platform/audio/AudioModule.h"
#include "services/API.h"
#include "services/AdsManager.h"
#include "services/AppOpenAdManager.h"
#include "services/HouseAdSdk.h"
#include "services/SmallServices.h"

namespace {

// Drives adverts from request to answer. Start builds an engine whose advert behaviour comes from
// a settings string, Ask sends a reward request through API, and the test plays the viewer through
// Sdk(). Each callback result is appended to `answers`, so an empty vector means that the request
// is still held and a second entry would mean that a caller was answered twice.
class AdsTest : public ServicesTest {
 protected:
  void Start(const char* ads) {
    // The settings have to be in the environment before the engine is made.
    setenv("TWINROLL_ADS", ads, 1);
    MakeEngine();
    e->Module<engine::AudioModule>().UseNullDevice();
    engine::Scene& s = e->scenes().persistentScene();
    engine::Object* managers = s.CreateObject("Managers");
    managers->AddComponent<GameTool::MixerAudioManager>();
    managers->AddComponent<GameTool::AudioManager>();
    managers->AddComponent<ToastMgr>();
    // Toast records are static, so texts from an earlier test would otherwise be compared here.
    ToastMgr::ClearRecords();
    Hub();
    Step(2);
  }
  float MasterDb() { return e->Module<engine::AudioModule>().GetGroupDb("Master"); }
  std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    for (auto& t : ToastMgr::ToastRecords()) out.push_back(t.text);
    return out;
  }
  services::HouseAdSdk& Sdk() { return Hub().adSdk(); }
  std::vector<bool> answers;
  void Ask(RewardPlaceID p = RewardPlaceID::Revive) {
    API::Instance()->ShowReward([this](bool ok) { answers.push_back(ok); }, p);
  }
};

TEST_F(AdsTest, NoAdvertReadyAnswersFalseBeforeShowRewardReturns) {
  Start("fill=0,load=0.5");
  RunFor(1);
  Ask();
  ASSERT_EQ(answers, std::vector<bool>{false});
  // The false answer was checked with no frame in between; the toast is looked for one frame
  // later.
  Step();
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Video Ads are unavailable at the moment"});
  ASSERT_FALSE(Hub().adverts.empty());
  EXPECT_EQ(Hub().adverts.back().answer, "unavailable");
  EXPECT_EQ(Hub().adverts.back().placement, "Revive");
  // "RewardVideoAd" can be recorded with different parameters, so only the events that carry
  // "AdRequest" are counted.
  size_t requests = 0;
  for (auto& r : TrackingManager::Recorded())
    if (r.name == "RewardVideoAd" && r.params.count("AdRequest")) ++requests;
  EXPECT_EQ(requests, 1u) << "the request is tracked";
}

TEST_F(AdsTest, AWatchedAdvertMutesTheGameThenRewardsAndThanks) {
  Start("fill=1,load=0.5,length=2");
  RunFor(1);
  ASSERT_TRUE(API::Instance()->IsRewardLoaded());
  Ask(RewardPlaceID::GetCoinAds);
  EXPECT_TRUE(API::Instance()->loadingVisible());
  // The loading panel stays for 1 s: at 0.9 s it still covers the game, and at 1.1 s in total it
  // has given way to the advert.
  RunFor(0.9);
  EXPECT_TRUE(API::Instance()->loadingVisible()) << "TimeLoading is 1 s";
  EXPECT_FALSE(Sdk().onScreen());
  RunFor(0.2);
  EXPECT_FALSE(API::Instance()->loadingVisible());
  ASSERT_TRUE(Sdk().onScreen());
  EXPECT_LE(MasterDb(), -79.f) << "silent while the advert is on screen";
  Sdk().Answer(services::AdAnswer::Watch);
  // The advert lasts 2 s, so 1.5 s after Watch is too early for the reward and 2.2 s is past the
  // end.
  RunFor(1.5);
  EXPECT_TRUE(answers.empty());
  RunFor(0.7);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(Sdk().onScreen());
  EXPECT_GE(MasterDb(), -0.01f) << "full volume after";
  Step();
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Success Reward"});
  EXPECT_EQ(TrackingManager::Count("Reward_Impression"), 2u) << "ordinary and limited";
  EXPECT_EQ(Hub().adverts.back().answer, "watched");
}

TEST_F(AdsTest, ClosingEarlyGivesFalseAndNoToast) {
  Start("fill=1,load=0.5,length=5");
  RunFor(1);
  Ask();
  RunFor(1.1);
  ASSERT_TRUE(Sdk().onScreen());
  RunFor(2);
  // About 2 of the 5 seconds have played. The answer arrives inside this call, as no frame runs
  // before the check.
  Sdk().Answer(services::AdAnswer::Close);
  EXPECT_EQ(answers, std::vector<bool>{false});
  Step();
  EXPECT_TRUE(Toasts().empty());
  EXPECT_EQ(Hub().adverts.back().answer, "closed_early");
}

TEST_F(AdsTest, ALoadFailureDuringTheAdvertAnswersOnceOnly) {
  Start("fill=1,load=0.5,length=3");
  RunFor(1);
  Sdk().settings.fill = 0;  // the next advert, loading while this one plays, finds no fill
  Ask();
  RunFor(1.1);
  ASSERT_TRUE(Sdk().onScreen());
  // Longer than the 0.5 s load and shorter than the 3 s advert, so the failure arrives while the
  // advert is still on screen.
  RunFor(0.6);
  EXPECT_EQ(answers, std::vector<bool>{false}) << "the load failure answers the held callback";
  Sdk().Answer(services::AdAnswer::Watch);
  // Outlasts the 3 s advert. The earlier failure already used up the callback, so finishing the
  // advert must not add a second answer.
  RunFor(4);
  EXPECT_FALSE(Sdk().onScreen());
  EXPECT_EQ(answers.size(), 1u) << "the close reaches no caller";
}

TEST_F(AdsTest, FailedLoadsBackOffTwoFourEightSixteenSixteen) {
  Start("fill=0,load=0");
  // Loads start at 0, 2, 6, 14, 30 and 46 s, and the next would come at 62 s. The 50 s therefore
  // hold six starts and five gaps. With frames of 0.05 s, the tolerance of 0.11 allows each gap
  // about two frames of delay.
  RunFor(50, 0.05f);
  const auto& starts = Sdk().loadStarts();
  ASSERT_GE(starts.size(), 6u);
  std::vector<double> expected = {2, 4, 8, 16, 16};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(starts[i + 1] - starts[i], expected[i], 0.11) << i;
  EXPECT_EQ(Hub().ads().retryAttempt2, 6) << "failures at 0, 2, 6, 14, 30 and 46 s";
}

TEST_F(AdsTest, InterstitialsAndBannersShowNothing) {
  Start("fill=1,load=0");
  std::vector<bool> got;
  API::Instance()->ShowFull([&](bool v) { got.push_back(v); }, AnalyticID::InterPlaceID::Win);
  EXPECT_EQ(got, std::vector<bool>{false});
  // A null callback is allowed; the call only has to return without trying to answer.
  API::Instance()->ShowFull(nullptr, AnalyticID::InterPlaceID::Win);
  // IsBannerShowing returns a reference to the flag, so the test can raise it by assignment and
  // then watch HideBanner clear it.
  API::IsBannerShowing() = true;
  API::Instance()->HideBanner();
  EXPECT_FALSE(API::IsBannerShowing());
  EXPECT_FALSE(Sdk().onScreen());
  EXPECT_TRUE(API::IsAndroid());
  EXPECT_FALSE(API::IsIOS());
}

TEST_F(AdsTest, AppOpenAdvertKeepsTwentySecondsAndFourHours) {
  Start("fill=1,load=0.5,length=1");
  // The flag is static and may still be set from an earlier engine, which would spoil the check
  // that the first load shows an advert.
  services::AppOpenAdManager::splAdsShowed() = false;
  auto* app = e->scenes().persistentScene().CreateObject("AppOpen")->AddComponent<services::AppOpenAdManager>();
  RunFor(1);
  ASSERT_TRUE(services::AppOpenAdManager::splAdsShowed()) << "shown on its first load";
  ASSERT_TRUE(Sdk().onScreen());
  Sdk().PressClose();
  RunFor(1);  // the next one loads
  // Holding an advert and being allowed to show it are separate: one is loaded here, but the pause
  // still blocks it.
  ASSERT_TRUE(app->holdsAd());
  EXPECT_FALSE(app->IsAdAvailable()) << "20 s after the last app-open advert";
  RunFor(20);
  EXPECT_TRUE(app->IsAdAvailable());
  // A rewarded advert resets the pause.
  Ask();
  RunFor(1.1);
  ASSERT_TRUE(Sdk().onScreen());
  Sdk().Answer(services::AdAnswer::Close);
  // 5 s after the rewarded advert closes the pause is still on; the next 16 s bring the total to
  // 21 s, past the limit of 20.
  RunFor(5);
  EXPECT_FALSE(app->IsAdAvailable());
  RunFor(16);
  EXPECT_TRUE(app->IsAdAvailable());
  // Four hours old: no longer available.
  engine::services::SetSimulatedWallClock(1767225600.0 + 4 * 3600);
  // No frame runs after the clock jump, so the age is judged when the question is asked and not by
  // a timer in the frame loop.
  EXPECT_FALSE(app->IsAdAvailable());
}

TEST_F(AdsTest, DailyPanelDoublesOnlyForTheAdvert) {
  Start("fill=0,load=0");
  auto* gdObj = e->scenes().persistentScene().CreateObject("Data");
  gdObj->AddComponent<GameData>();
  GameData* gd = GameData::I();
  ASSERT_NE(gd, nullptr);
  gd->SetCoin(100);
  int updates = 0;
  GameTool::EventDispatcher::RegisterListener(GameTool::EventID::UpdateData,
      GameTool::EventCallback(gdObj->GetComponent<GameData>(), "t", [&](engine::Component*, const GameTool::EventParam&) { ++updates; }));
  auto* panel = e->scenes().persistentScene().CreateObject("Daily")->AddComponent<RequestAdsDaily>();
  // The single amount is 50. Denying takes the coins from 100 to 150, a watched advert adds 100 to
  // reach 250, and a failed one adds 50 to reach 300.
  panel->AddRewardEvent(false, 50);
  panel->DenyAds();
  EXPECT_EQ(gd->Coin(), 150);
  EXPECT_EQ(updates, 1);
  // Sets the reward answer directly, as fill=0 means that no advert could be watched here.
  API::Instance()->rewardAnswer = true;
  panel->WatchAds();
  EXPECT_EQ(gd->Coin(), 250);
  EXPECT_EQ(updates, 2);
  API::Instance()->rewardAnswer = false;
  panel->WatchAds();
  EXPECT_EQ(gd->Coin(), 300) << "a failed advert still gives the single amount";
  EXPECT_EQ(updates, 2) << "but posts nothing";
  // The listener captures the local `updates` by reference, so it has to be gone before this
  // function returns.
  GameTool::EventDispatcher::ClearAllListener();
}

}  // namespace
