// Remote values from a loopback configuration server: good values, partial and broken
// records key by key, server failures, values kept for a run without network, and the
// parsers on hostile input.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ServicesFixture.h"
#include "services/API.h"
#include "services/FirebaseRemote.h"
#include "services/RemoteRecords.h"

namespace {

using nlohmann::json;

// Builds a configuration document in which every value is text. A record such as "Spin" is
// therefore JSON inside a JSON string, and it is parsed a second time when its key is read.
std::string Doc(const std::map<std::string, std::string>& values) {
  json d = json::object();
  for (auto& [k, v] : values) d[k] = v;
  return d.dump();
}

// Values chosen to differ from the built-in record, such as mergeLevel 5 against the default 3, so
// that a test can tell which of the two is in force.
const char* kGoodGameRemote =
    R"({"levelShowDaily":4,"mergeLevel":5,"coinReward":700,"heartReward":3,"startInterLv":6,"alwayDisabledInertia":false,"hasHealth":true,"useAdmix":true})";
const char* kGoodSpin = R"({"listValueSpin":[1,2],"listTypeSpin":[0,1],"listPercentSpin":[50,-1],"skinValueSpin":9})";
const char* kGoodSkin = R"({"Premium":[3],"Rescue":[4],"Coin":[5],"LevelRescue":[2],"CoinBuySkin":[800]})";

class RemoteTest : public ServicesTest {
 protected:
  // Serves `body` at /config (with `status` and `delay`), starts a run and waits for the read-out.
  FirebaseRemote& Run(const std::string& url) {
    // An empty address removes the variable, which is the case of a game with no configuration
    // server.
    if (url.empty()) unsetenv("TWINROLL_REMOTE_CONFIG_URL");
    else setenv("TWINROLL_REMOTE_CONFIG_URL", url.c_str(), 1);
    MakeEngine();
    FirebaseRemote& fr = *FirebaseRemote::Instance();
    // Added before the first frame, so that a read-out in that frame is counted too.
    fr.OnSetDataCompleted += [this] { ++completed; };
    // Stops as soon as the values are read and gives up after five frames, so a read-out that
    // never comes fails a check instead of hanging the test.
    for (int i = 0; i < 5 && !fr.IsFirebaseGetDataCompleted; ++i) Step();
    return fr;
  }
  int completed = 0;
};

TEST_F(RemoteTest, GoodValuesReplaceEveryGroup) {
  server.Set("/config", {200, Doc({{"GameRemote", kGoodGameRemote}, {"Spin", kGoodSpin}, {"Skin", kGoodSkin},
                                   {"api_infor", R"({"TimeLoading":2.5,"InterstitialInterval":30})"}})});
  FirebaseRemote& fr = Run(server.Url("/config"));
  ASSERT_TRUE(fr.IsFirebaseFetchCompleted);
  ASSERT_TRUE(fr.IsFirebaseGetDataCompleted);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(fr.gameRemote.mergeLevel, 5);
  EXPECT_EQ(fr.gameRemote.coinReward, 700);
  EXPECT_FALSE(fr.gameRemote.alwayDisabledInertia);
  EXPECT_EQ(fr.gameRemoteDF.mergeLevel, 3) << "the built-in defaults stay";
  // The -1 comes through unchanged; the parser does not limit entries to positive percentages.
  EXPECT_EQ(*fr.spin.listPercentSpin, (std::vector<int>{50, -1}));
  EXPECT_EQ(*fr.skin.CoinBuySkin, (std::vector<int>{800}));
  EXPECT_FLOAT_EQ(API::Instance()->ApiInfor.TimeLoading, 2.5f);
  EXPECT_EQ(API::Instance()->ApiInfor.InterstitialInterval, 30);
  EXPECT_TRUE(engine::Log::Contains("Fetch completed successfully!"));
}

TEST_F(RemoteTest, EachKeyFallsBackOnItsOwn) {
  // "GameRemote" with only coinReward: every other member 0 or false, not the defaults.
  // "Spin" without listValueSpin: the whole built-in record. "Skin" not JSON: built-in.
  server.Set("/config", {200, Doc({{"GameRemote", R"({"coinReward":500})"}, {"Spin", R"({"listTypeSpin":[1],"skinValueSpin":5})"},
                                   {"Skin", "{not json"}, {"api_infor", "[]"}})});
  FirebaseRemote& fr = Run(server.Url("/config"));
  ASSERT_TRUE(fr.IsFirebaseGetDataCompleted);
  EXPECT_EQ(fr.gameRemote.coinReward, 500);
  // The record was accepted because its one member is valid, so the missing ones are zero and do
  // not fall back to the default of 3.
  EXPECT_EQ(fr.gameRemote.mergeLevel, 0);
  EXPECT_EQ(fr.gameRemote.levelShowDaily, 0);
  EXPECT_FALSE(fr.gameRemote.hasHealth);
  EXPECT_FALSE(fr.gameRemote.alwayDisabledInertia);
  EXPECT_EQ(fr.spin.listValueSpin, fr.spinDF.listValueSpin);
  // The server did send skinValueSpin 5, but without listValueSpin the whole record is rejected.
  // Served and built-in members are not mixed.
  EXPECT_EQ(fr.spin.skinValueSpin, fr.spinDF.skinValueSpin);
  EXPECT_EQ(fr.skin.Premium, fr.skinDF.Premium);
  // "[]" is valid JSON but not an object, so the previous loading time of 1 s stays.
  EXPECT_FLOAT_EQ(API::Instance()->ApiInfor.TimeLoading, 1.f) << "a bad api_infor keeps the settings in force";
}

TEST_F(RemoteTest, ServerFailuresRunOnTheDefaults) {
  server.Set("/err", {500, "oops"});
  server.Set("/slow", {200, Doc({{"GameRemote", kGoodGameRemote}}), {}, 11.0});
  // Ten bytes over the limit, so it is the size that ends this fetch before the content matters.
  server.Set("/big", {200, std::string(Pelmor::FirebaseService::kMaxDocumentBytes + 10, ' ')});
  server.Set("/hop", {302, "", {{"Location", "https://127.0.0.1:1/config"}}});
  server.Set("/notjson", {200, "<html>"});
  std::string refused = "http://127.0.0.1:" + std::to_string(testsrv::LoopbackServer::RefusedPort()) + "/config";
  for (std::string url : {server.Url("/err"), server.Url("/big"), server.Url("/hop"), server.Url("/notjson"), refused, std::string()}) {
    // The log and the counter are cleared for each address, or a message from the previous pass
    // would satisfy the checks of this one.
    engine::Log::Clear();
    completed = 0;
    FirebaseRemote& fr = Run(url);
    ASSERT_TRUE(fr.IsFirebaseFetchCompleted) << url;
    ASSERT_TRUE(fr.IsFirebaseGetDataCompleted) << url;
    // A failure still completes the read-out exactly once, so code that waits for the event goes
    // on with the defaults.
    EXPECT_EQ(completed, 1) << url;
    EXPECT_EQ(fr.gameRemote.mergeLevel, 3) << url;
    EXPECT_EQ(fr.gameRemote.coinReward, fr.gameRemoteDF.coinReward) << url;
    EXPECT_TRUE(engine::Log::Contains(url.empty() ? "no address set" : "Fetch encountered an error.")) << url;
  }
}

TEST_F(RemoteTest, ASlowServerIsCutAtTheTimeLimit) {
  server.Set("/slow", {200, Doc({{"GameRemote", kGoodGameRemote}}), {}, 30.0});
  auto start = std::chrono::steady_clock::now();
  FirebaseRemote& fr = Run(server.Url("/slow"));
  EXPECT_TRUE(fr.IsFirebaseGetDataCompleted);
  EXPECT_EQ(fr.gameRemote.mergeLevel, 3);
  // The server holds its answer for 30 s, so ending in under 20 s shows that the client's own
  // limit cut the request.
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 20);
}

TEST_F(RemoteTest, ValuesActivatedBeforeServeARunWithoutNetwork) {
  server.Set("/config", {200, Doc({{"GameRemote", kGoodGameRemote}})});
  // The first run stores the values in the data folder. That folder is emptied only between tests,
  // so the second run in this test still finds them.
  EXPECT_EQ(Run(server.Url("/config")).gameRemote.mergeLevel, 5);
  FirebaseRemote& later = Run("http://127.0.0.1:" + std::to_string(testsrv::LoopbackServer::RefusedPort()) + "/");
  EXPECT_EQ(later.gameRemote.mergeLevel, 5) << "the failed fetch reads what the service still holds";
  EXPECT_EQ(later.gameRemote.coinReward, 700);
}

TEST(RemoteRecords, HostileValuesAreRefusedWithTheMemberNamed) {
  // `error` is a piece of text that the message has to contain, so the reason is checked and not
  // just the refusal. 2147483648 is one above the largest 32-bit int, while -2147483648 is the
  // smallest and still fits. Unknown members are skipped and null is accepted, but 1 is not taken
  // for true.
  struct Case {
    const char* text;
    const char* error;  // empty: parses
  } cases[] = {
      {R"({"coinReward": 2147483648})", "coinReward"},
      {R"({"coinReward": -2147483648})", ""},
      {R"({"coinReward": 1.5})", "coinReward"},
      {R"({"coinReward": "500"})", "coinReward"},
      {R"({"hasHealth": 1})", "hasHealth"},
      {R"({"unknown": {"deep": [1,2,3]}})", ""},
      {R"([1,2])", "not a JSON object"},
      {"", "not valid JSON"},
      {"\xff\xfe", "not valid JSON"},
      {R"({"mergeLevel": null})", ""},
  };
  for (const auto& c : cases) {
    GameRemote g;
    std::string err;
    bool ok = Pelmor::FirebaseService::ParseRecord(c.text, g, err);
    EXPECT_EQ(ok, std::string(c.error).empty()) << c.text;
    if (!ok) {
      EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
  }
  Pelmor::FirebaseService::Spin s;
  std::string err;
  std::string longList = "{\"listValueSpin\":[";
  // The 1100 entries are all valid numbers, so it is the length of the list that gets it refused.
  for (int i = 0; i < 1100; ++i) longList += (i ? ",1" : "1");
  longList += "]}";
  EXPECT_FALSE(Pelmor::FirebaseService::ParseRecord(longList, s, err));
  // One entry of the wrong type refuses the whole list; the valid 1 before it does not save the
  // record.
  EXPECT_FALSE(Pelmor::FirebaseService::ParseRecord(R"({"listValueSpin":[1,"x"]})", s, err));
  std::map<std::string, std::string> doc;
  std::vector<std::string> skipped;
  // Only "GameRemote" is kept. "Spin" is skipped because its value is an object and not text, and
  // the last entry because its key is empty, which makes one kept and two skipped. Such entries do
  // not fail the document, whereas a top level that is no object does.
  ASSERT_TRUE(Pelmor::FirebaseService::ParseRemoteDocument(R"({"GameRemote":"{}","Spin":{"a":1},"":"x"})", doc, err, &skipped));
  EXPECT_EQ(doc.size(), 1u);
  EXPECT_EQ(skipped.size(), 2u);
  EXPECT_FALSE(Pelmor::FirebaseService::ParseRemoteDocument("[]", doc, err));
}

}  // namespace
