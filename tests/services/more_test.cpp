// Analytics routing, the network clock, more games (list, promotion, icons), rating,
// notifications and checkpoints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ServicesFixture.h"
#include "foundation/GameData.h"
#include "platform/data/DataDir.h"
#include "platform/services/LocalNotifications.h"
#include "platform/ui/RectTransform.h"
#include "platform/services/WorldTimeReply.h"
#include "platform/ui/Selectable.h"
#include "platform/render/Sprites.h"
#include "platform/ui/Graphic.h"
#include "services/API.h"
#include "services/FirebaseRemote.h"
#include "services/MoreGames.h"
#include "services/SmallServices.h"
#include "services/TrackingManager.h"

namespace {

using nlohmann::json;
namespace psv = engine::services;

// Builds only the start of a PNG: the signature, the header chunk's length and name, and the width
// and height with the high byte first, so 1280 becomes 00 00 05 00. Zero bytes stand in for what
// follows. There is no pixel data, so it suits code that reads the size from the header.
std::string Png(int w, int h) {
  std::string s = "\x89PNG\r\n\x1a\n";
  // The explicit length 4 is needed because a plain C string would end at its first zero byte.
  s += std::string("\0\0\0\x0d", 4) + "IHDR";
  for (int v : {w, h}) {
    s.push_back(static_cast<char>(v >> 24));
    s.push_back(static_cast<char>(v >> 16));
    s.push_back(static_cast<char>(v >> 8));
    s.push_back(static_cast<char>(v));
  }
  s += std::string(17, '\0');
  return s;
}

class MoreTest : public ServicesTest {};

TEST_F(MoreTest, EventsGoToOneBackEndEachAndAreDroppedBeforeItIsReady) {
  MakeEngine();
  TrackingManager* tm = TrackingManager::Instance();
  tm->TrackEvent("Lv_Start7");
  // The number 3 goes in as an integer and is expected back as the text "3", as this back end's
  // parameters are converted before they are recorded.
  tm->TrackLimitedEvent("Reward_Impression", {{"n", int64_t{3}}});
  const auto& r = TrackingManager::Recorded();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].backend, "FirebaseAnalytics");
  EXPECT_EQ(r[1].backend, "AttributionAnalytics");
  EXPECT_EQ(std::get<std::string>(r[1].params.at("n")), "3") << "attribution parameters are text";
  // The product back end drops events while the remote services are unavailable.
  Hub().firebaseInstance().available = false;
  tm->TrackEvent("dropped");
  EXPECT_EQ(TrackingManager::Count("dropped"), 0u);
  Hub().firebaseInstance().available = true;
  std::string text;
  // The file is read while the engine is still alive and with no frame run, so the event must
  // reach the disk during tracking and not at shutdown.
  ASSERT_TRUE(engine::ReadFile(engine::DataPath("analytics/FirebaseAnalytics.jsonl"), text));
  EXPECT_NE(text.find("\"Lv_Start7\""), std::string::npos);
}

TEST_F(MoreTest, TheCollectorGetsBatchesAndADownCollectorKeepsTheQueueBounded) {
  server.Set("/collect", {200, "{}"});
  {
    // The inner scope ends this transport before the server's bodies are read, and WaitEmpty makes
    // sure that the queue has drained by then.
    Pelmor::Analytics::BatchTransport t(server.Url("/collect"), "FirebaseAnalytics");
    for (int i = 0; i < 150; ++i) t.Push("{\"event\":\"e" + std::to_string(i) + "\"}");
    ASSERT_TRUE(t.WaitEmpty(5));
  }
  auto bodies = server.bodies();
  // A lower bound, since a batch may leave before the loop has pushed all 150 events.
  ASSERT_GE(bodies.size(), 2u) << "150 events go in batches of at most 100";
  EXPECT_NE(bodies[0].find("\"backend\":\"FirebaseAnalytics\""), std::string::npos);
  std::string down = "http://127.0.0.1:" + std::to_string(testsrv::LoopbackServer::RefusedPort()) + "/";
  Pelmor::Analytics::BatchTransport t(down, "AttributionAnalytics");
  // Nothing can be delivered to the refused port, so of kMaxQueued + 500 events at least 500 find
  // no place. Push has to drop them rather than let memory grow.
  for (size_t i = 0; i < Pelmor::Analytics::BatchTransport::kMaxQueued + 500; ++i) t.Push("{}");
  EXPECT_LE(t.queued(), Pelmor::Analytics::BatchTransport::kMaxQueued);
  EXPECT_GE(t.dropped(), 500u);
}

TEST_F(MoreTest, NetworkClockFromTheWorldTimeService) {
  // The expected clock shows 18:04:05, the digits as sent: the +01:00 offset is not subtracted and
  // the fraction of a second is cut off.
  server.Set("/time", {200, R"({"datetime":"2026-03-01T18:04:05.123456+01:00","utc_offset":"+01:00"})"});
  server.Set("/bad", {200, R"({"datetime":"yesterday"})"});
  server.Set("/err", {500, ""});
  struct Case {
    std::string path;
    bool loaded;
  } cases[] = {{"/time", true}, {"/bad", false}, {"/err", false}};
  for (const auto& c : cases) {
    // Each case needs a fresh engine and component, so that a time loaded by the first case cannot
    // make a later one pass.
    MakeEngine();
    auto* w = e->scenes().persistentScene().CreateObject("Clock")->AddComponent<WorldTimeAPI>();
    // Set before the first frame, since the component requests its time while the frames below
    // run.
    w->url = server.Url(c.path);
    Step(3);
    EXPECT_EQ(w->IsTimeLoaded, c.loaded) << c.path;
    if (!c.loaded) continue;
    EXPECT_EQ(psv::FormatCivilTime(w->GetCurrentDateTime()), "2026-03-01 18:04:05");
    e->time().timeScale = 0;  // paused: the clock still runs on real time
    // With a time scale of 0 game time stands still, yet ten seconds of frames move the clock from
    // :05 to :15.
    RunFor(10);
    EXPECT_EQ(psv::FormatCivilTime(w->GetCurrentDateTime()), "2026-03-01 18:04:15");
  }
}

TEST(WorldTimeReply, HostileRepliesAreRefused) {
  psv::CivilTime t;
  std::string err;
  // The dates include ones with the right shape but no place in the calendar, such as month 13 and
  // 30 February. A date without a time, a stray leading character and hour 25 are refused as well.
  for (const char* bad : {"", "[]", "{}", R"({"datetime":5})", R"({"datetime":"2026-13-01T00:00:00"})",
                          R"({"datetime":"2026-02-30T00:00:00"})", R"({"datetime":"2026-01-01"})", R"({"datetime":"x2026-01-01T10:00:00"})",
                          R"({"datetime":"2026-01-01T25:00:00"})"})
    EXPECT_FALSE(psv::ParseWorldTimeReply(bad, t, err)) << bad;
  // The parser is lenient about what stands between date and time and accepts second 60. 29
  // February passes because 2024 is a leap year.
  ASSERT_TRUE(psv::ParseWorldTimeReply(R"({"datetime":"2024-02-29 x 23:59:60"})", t, err)) << err;
  EXPECT_TRUE(psv::ParseDateTime("1999-12-31T01:02:03Z", t, err));
  EXPECT_EQ(psv::FormatCivilTime(t), "1999-12-31 01:02:03");
}

class MoregameTest : public ServicesTest {
 protected:
  // Serves `list` as a remote value, starts the engine and returns the manager once the list and
  // its pictures have had time to arrive. The list is itself JSON text, stored as a string inside
  // the configuration document. With `firstRun` left false, the first-open key is written before
  // the engine exists, so the manager sees a player who has started the game before.
  MoregameManager* Start(const std::string& list, bool firstRun = false) {
    server.Set("/config", {200, json{{"moregameInfor", list}}.dump()});
    setenv("TWINROLL_REMOTE_CONFIG_URL", server.Url("/config").c_str(), 1);
    if (!firstRun) engine::KeyValueStore::SetInt(MoregameManager::kFirstOpenKey, 1);
    MakeEngine();
    // The flag is static; if an earlier test left it true, the tests could not tell whether this
    // list was loaded.
    MoregameManager::IsMoregameLoaded() = false;
    Hub();
    auto* m = e->scenes().persistentScene().CreateObject("More")->AddComponent<MoregameManager>();
    // The configuration has to arrive before the list is known, and the list before its pictures
    // can be requested, so several frames are needed.
    Step(6);
    return m;
  }
  // Returns one game as JSON text, which the caller joins into the array. The application id is
  // "io.pub." plus the name, so "B" becomes "io.pub.B", and the icon address points at the
  // loopback server.
  std::string Entry(const std::string& name, bool feature, const std::string& full = "") {
    return json{{"GameName", name}, {"GameLink", "io.pub." + name}, {"IconLink", server.Url("/icon/" + name)},
                {"FullLink", full}, {"Feature", feature}}.dump();
  }
};

TEST_F(MoregameTest, TheFeaturedGameLeavesTheListAndShowsOncePerRun) {
  server.Set("/full", {200, Png(1280, 720)});
  MoregameManager* m = Start("{\"Moregames\":[" + Entry("A", false) + "," + Entry("B", false, server.Url("/full")) + "," +
                             Entry("C", false) + "]}");
  ASSERT_TRUE(MoregameManager::IsMoregameLoaded());
  ASSERT_TRUE(m->featureItem);
  EXPECT_EQ(m->featureItem->GameName, "B") << "no Feature: the first entry with a full picture";
  // Three games were served, and the featured one is taken out of the offered list, which leaves
  // two.
  EXPECT_EQ(m->_moregameCanUse.size(), 2u);
  for (auto& g : m->_moregameCanUse) EXPECT_NE(g.GameName, "B");
  ASSERT_TRUE(m->featureImage);
  EXPECT_EQ(m->featureImage->width, 1280);
  std::vector<bool> got;
  m->ShowMoregameFull([&](bool v) { got.push_back(v); }, false);
  ASSERT_NE(m->panel(), nullptr);
  // rfind with position 0 tests for a prefix: the result is 0 only when the sprite name begins
  // with that text.
  EXPECT_EQ(m->panel()->ImgLandscape.get()->GetComponent<engine::Image>()->sprite.rfind("memory:moregames/", 0), 0u)
      << "the promotion picture is drawn, not only its game's name";
  EXPECT_EQ(TrackingManager::Count("Moregame_Impression"), 1u);
  m->panel()->ButtonDownloadClick();
  ASSERT_EQ(opened.size(), 1u);
  // Element 0 of the recorded arguments is the program, and element 1 is the address. The bare
  // application id from the list has been turned into a store page.
  EXPECT_EQ(opened[0][1], "https://play.google.com/store/apps/details?id=io.pub.B");
  // The caller is answered when the panel closes, not when the store page opens.
  m->panel()->ButtonCloseClick();
  EXPECT_EQ(got, std::vector<bool>{true});
  m->ShowMoregameFull([&](bool v) { got.push_back(v); }, false);
  EXPECT_EQ(got.size(), 1u) << "a second call does nothing, not even the callback";
}

TEST_F(MoregameTest, FirstStartShowsNothingAndAMissingPictureAnswersFalse) {
  server.Set("/full", {404, ""});
  MoregameManager* m = Start("{\"Moregames\":[" + Entry("A", true, server.Url("/full")) + "]}", true);
  EXPECT_TRUE(m->openFirstTime);
  std::vector<bool> got;
  m->ShowMoregameFull([&](bool v) { got.push_back(v); }, false);
  EXPECT_TRUE(got.empty()) << "first start: skipped without the callback";
  // The second argument forces the promotion past the first-start check, so the missing picture is
  // now what decides the answer.
  m->ShowMoregameFull([&](bool v) { got.push_back(v); }, true);
  EXPECT_EQ(got, std::vector<bool>{false}) << "forced, but the picture failed to download";
}

TEST_F(MoregameTest, AFullyInstalledListIsOfferedAgainAndIconsLoadOrStayHidden) {
  // Set before Start, because installed games are filtered out when the list is read. Here the
  // filter would leave nothing, and the full list is used instead.
  services::InstalledApps::Set({"io.pub.A", "io.pub.B"});
  server.Set("/icon/A", {200, Png(64, 64)});
  // The status is 200 but the body is no image, so the icon has to be judged by its bytes and not
  // by the success of the download.
  server.Set("/icon/B", {200, "not a picture"});
  MoregameManager* m = Start("{\"Moregames\":[" + Entry("A", false) + "," + Entry("B", false) + "]}");
  ASSERT_EQ(m->_moregameCanUse.size(), 2u) << "every game installed: all offered again";
  engine::Object* content = e->scenes().persistentScene().CreateObject("Content");
  // LoadMoreGameItem sizes the content to its items, and the width is read back from this
  // transform below.
  content->AddComponent<engine::RectTransform>();
  m->LoadMoreGameItem(content);
  // Gives the icon requests frames in which to be answered; until then there is no picture to
  // check.
  Step(3);
  auto items = e->FindObjectsOfType<MoregameItemUi>(true);
  ASSERT_EQ(items.size(), 2u);
  for (auto* it : items) {
    bool good = it->Infor.GameName == "A";
    EXPECT_EQ(it->IconView.get()->activeSelf(), good) << it->Infor.GameName;
    // A good icon is drawn from memory; the view of a bad one keeps no picture.
    const std::string& sprite = it->IconView.get()->GetComponent<engine::Image>()->sprite;
    EXPECT_EQ(sprite.rfind("memory:moregames/", 0) == 0, good) << sprite;
    if (good) {
      // A sprite name alone draws nothing; the picture also has to be registered under that name.
      EXPECT_NE(engine::SpriteAssets::Find(sprite), nullptr);
    }
    // The name appears only together with a good icon, so a game with a broken picture shows
    // neither.
    EXPECT_EQ(it->gameNameText.get()->text, good ? "A" : "") << it->Infor.GameName;
  }
  EXPECT_FLOAT_EQ(content->GetComponent<engine::RectTransform>()->sizeDelta.x, 270.f);
  items[0]->OnClick();
  EXPECT_EQ(TrackingManager::Count("Moregame_Click"), 1u);
}

TEST(MoregameParser, HostileListsAreRefused) {
  MoregameInfors out;
  std::string err;
  for (const char* bad : {"", "[]", R"({"Moregames":{}})", R"({"Moregames":[1]})", R"({"Moregames":[{"GameName":5}]})",
                          R"({"Moregames":[{"Feature":"yes"}]})"})
    EXPECT_FALSE(ParseMoregameInfors(bad, out, err)) << bad;
  std::string many = "{\"Moregames\":[";
  for (int i = 0; i < 70; ++i) many += (i ? ",{}" : "{}");
  EXPECT_FALSE(ParseMoregameInfors(many + "]}", out, err));
  // Unknown members such as "extra" are ignored, and members that are left out are allowed. Only a
  // known member of the wrong type refuses the list.
  ASSERT_TRUE(ParseMoregameInfors(R"({"Moregames":[{"GameName":"X","Portrait":true,"extra":1}]})", out, err));
  EXPECT_TRUE(out.Moregames[0].Portrait);
  Picture p;
  // The size is checked from the header alone: a width of 0 and one of 100000 are both refused
  // although the rest of the header is well formed.
  EXPECT_FALSE(Picture::FromBytes(Png(0, 5), p));
  EXPECT_FALSE(Picture::FromBytes(Png(100000, 5), p));
  EXPECT_FALSE(Picture::FromBytes("\xff\xd8\xff", p));
}

TEST_F(MoreTest, RatingShowsTheConfirmButtonFromTheFourthStar) {
  MakeEngine();
  engine::Scene& s = e->scenes().persistentScene();
  s.CreateObject("Data")->AddComponent<GameData>();
  engine::Object* panelObj = s.CreateObject("RatePanel");
  auto* panel = panelObj->AddComponent<RatePanel>();
  panel->rateBtn.Reset(s.CreateObject("Rate"));
  panel->hand.Reset(s.CreateObject("Hand"));
  // Star indices start at 0, so ClickStarButton(2) means three stars and ClickStarButton(3) is the
  // first to show the confirm button.
  for (int i = 0; i < 5; ++i) panel->starButtons.push_back(engine::Ref<engine::Object>(s.CreateObject("Star" + std::to_string(i))));
  // Called by hand after the references are filled in, so that the panel sets its starting state
  // on the objects made here.
  panel->OnEnable();
  EXPECT_FALSE(panel->rateBtn.get()->activeSelf());
  panel->ClickStarButton(2);
  EXPECT_FALSE(panel->rateBtn.get()->activeSelf()) << "3 stars";
  EXPECT_FALSE(panel->starButtons[3].get()->activeSelf());
  panel->ClickStarButton(3);
  EXPECT_TRUE(panel->rateBtn.get()->activeSelf()) << "4 stars";
  panel->ClickStarButton(4);
  EXPECT_TRUE(panel->rateBtn.get()->activeSelf());
  int coins = GameData::I()->Coin();
  // Postponing must leave both the rated mark and the coins alone, so that the reward of 2000 can
  // still be earned below.
  panel->btnLaterRate();
  EXPECT_FALSE(GameData::I()->Rated());
  EXPECT_EQ(GameData::I()->Coin(), coins);
  // The panel is made active again before the second choice, as if the player had opened it anew.
  panelObj->SetActive(true);
  panel->btnYesRate();
  EXPECT_TRUE(GameData::I()->Rated());
  EXPECT_EQ(GameData::I()->Coin(), coins + 2000);
  // The store review prompt asks once, then "IsRated" stops it.
  API::Instance()->RequestReview();
  API::Instance()->RequestReview();
  EXPECT_EQ(engine::KeyValueStore::GetInt("IsRated", 0), 1);
  EXPECT_EQ(opened.size(), 2u) << "the panel's review page and one prompt";
}

// Pending notifications outlive the engine, so each start finds those of the start before. A count
// of one shows that the new notification replaced the old one and was not added beside it.
TEST_F(MoreTest, EachStartReplacesTheDailyNotificationTwelveHoursAhead) {
  const double t0 = 1767225600.0;
  for (int start = 0; start < 2; ++start) {
    engine::services::SetSimulatedWallClock(t0 + start * 3600.0);
    MakeEngine();
    auto* m = e->scenes().persistentScene().CreateObject("Notes")->AddComponent<MobileNotificationManager>();
    // The texts are set before the first frame, in which the manager schedules its notification.
    m->notificationTitles = {"Come back!"};
    m->notificationMessages = {"Red and Blue miss you"};
    Step();
    auto& n = e->Module<psv::LocalNotifications>();
    ASSERT_EQ(n.pending().size(), 1u) << "start " << start;
    // Twelve hours from this start: the first is due at t0 + 12 h, the second, one hour later, at
    // t0 + 13 h.
    EXPECT_NEAR(n.pending()[0].fireAt, t0 + start * 3600.0 + 12 * 3600, 0.1);
    EXPECT_DOUBLE_EQ(n.pending()[0].repeatSeconds, 24 * 3600);
    EXPECT_EQ(n.channels()[0].id, "message_channel_id");
  }
  // The game is not running when it falls due: the next start does not show it late.
  engine::services::SetSimulatedWallClock(t0 + 20 * 3600.0);
  MakeEngine();
  auto& n = e->Module<psv::LocalNotifications>();
  ASSERT_EQ(n.pending().size(), 1u);
  // The stored notification was due at t0 + 13 h, but this start is at t0 + 20 h. It is recorded
  // as skipped and moved on by its 24 h repeat to t0 + 37 h.
  EXPECT_NEAR(n.pending()[0].fireAt, t0 + 3600 + 12 * 3600 + 24 * 3600, 0.1);
  EXPECT_EQ(n.records().front().what, "skipped");
  // Falling due while the game runs: shown.
  auto* gift = e->scenes().persistentScene().CreateObject("Gift")->AddComponent<NotifiScript>();
  gift->SendNotif();
  // The reminder is due a day after it was sent. The clock jumps to one second before that, and
  // 120 frames, about 2 s, carry it across.
  engine::services::SetSimulatedWallClock(t0 + 20 * 3600.0 + 86400 - 1);
  Step(120);
  bool shown = false;
  // Searches by title because the daily notification, due at t0 + 37 h, also falls inside the
  // jump.
  for (auto& r : n.records()) shown |= r.title == "Twin Roll" && r.what == "shown";
  EXPECT_TRUE(shown) << "the gift reminder falls due while the game runs";
}

TEST_F(MoreTest, CheckpointsReportEachCharacterOnceAndButtonsFollowScreens) {
  MakeEngine();
  engine::Object* root = e->scenes().persistentScene().CreateObject("Path");
  auto* cp = e->scenes().persistentScene().CreateObject("Check", &root->transform())->AddComponent<GameplayTracking>();
  // Called by hand, so that the component is ready before any frame has run.
  cp->Awake();
  cp->Passed(true);
  cp->Passed(true);
  cp->Passed(false);
  // The count is kept per character, so the repeated pass for Red adds nothing while the first
  // pass for Blue does.
  EXPECT_EQ(TrackingManager::Count("Lv0_Check"), 2u) << "Red twice and Blue once: two events";
  engine::Object* b = e->scenes().persistentScene().CreateObject("Spin");
  auto* button = b->AddComponent<engine::Button>();
  auto* sa = b->AddComponent<ScreenAnalytics>();
  sa->screenID = AnalyticID::ScreenID::home;
  sa->buttonID = AnalyticID::ButtonID::spin;
  // The component needs a frame to attach itself to the button; a press before that would go
  // unrecorded.
  Step();
  button->Press();
  ASSERT_EQ(TrackingManager::Count("screen_follow"), 1u);
  // The screen is the parameter's name and the button is its value.
  EXPECT_EQ(std::get<std::string>(TrackingManager::Recorded().back().params.at("home")), "spin");
}

TEST_F(MoreTest, PushTokensAreRelayedOnlyAfterTheReadOut) {
  MakeEngine();
  API* api = API::Instance();
  EXPECT_FALSE(api->pushSubscribed);
  // Subscribing waits for the remote values to be read out, which takes a few frames. The check
  // before this line shows that it does not happen at creation.
  Step(3);
  EXPECT_TRUE(api->pushSubscribed);
  std::string seen;
  api->EventOnTokenReceived += [&](const TokenReceivedEventArgs& t) { seen = t.Token; };
  // One call has to do both: keep the token for later readers and pass it to those already
  // listening.
  api->OnTokenReceived({"token-1"});
  EXPECT_EQ(api->FirebaseMessagingToken.value_or(""), "token-1");
  EXPECT_EQ(seen, "token-1");
}

}  // namespace
