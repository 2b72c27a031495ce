/*
 * Exercises the table that maps an EventID to an ordered list of callbacks, from registration
 * through posting to removal. Listeners are either Counter components in the active scene, which
 * record what reaches them, or keyed lambdas that append to a local vector so that call order can
 * be compared. The dispatcher and the log are both reached through static calls, so a test clears
 * the log before asserting on lines that earlier steps could have written. Tests about dead owners
 * destroy the object and run a frame before they post or sweep.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "FoundationTestEnv.h"

using namespace GameTool;
using engine::Log;
using foundation_test::FoundationTest;

namespace {

// A listener component that records what it receives.
class Counter : public engine::Component {
 public:
  TR_COMPONENT(Counter)
  void OnData(engine::Component* sender, const EventParam& p) {
    senders.push_back(sender);
    // Copied so that the test can inspect the parameter after the post has returned.
    params.push_back(p);
  }
  void OnPlain() { ++plain; }
  std::vector<engine::Component*> senders;
  std::vector<EventParam> params;
  int plain = 0;
};

// Counts matching lines, not occurrences, so a message logged twice gives 2, which Log::Contains
// could not tell from one.
size_t CountLines(const std::string& needle) {
  size_t n = 0;
  for (auto& l : Log::Lines())
    if (l.text.find(needle) != std::string::npos) ++n;
  return n;
}

class EventDispatcherTest : public FoundationTest {
 protected:
  // The pointer is borrowed from the scene: once its object is destroyed and a frame has run, it
  // must not be dereferenced.
  Counter* MakeCounter(const char* name) { return engine().scenes().activeScene()->CreateObject(name)->AddComponent<Counter>(); }
};

TEST_F(EventDispatcherTest, EventIdsKeepTheirValuesAndNames) {
  ASSERT_EQ(std::size(kAllEventIDs), 34u);  // values 0..35 without the unused 15 and 16
  int previous = -1;
  for (EventID id : kAllEventIDs) {
    int v = static_cast<int>(id);
    // Starting from -1, the strict rise rules out negative values, duplicates and a table out of
    // order.
    EXPECT_GT(v, previous);
    EXPECT_NE(v, 15);
    EXPECT_NE(v, 16);
    // An id without a name comes back as its number in text, as the cast of 15 shows at the end,
    // so equality here means a missing name.
    EXPECT_NE(EventName(id), std::to_string(v)) << "event " << v << " has no name";
    previous = v;
  }
  // Fixed points on both sides of the gap: an enumerator inserted or dropped ahead of one without
  // an explicit value would shift it.
  EXPECT_EQ(static_cast<int>(EventID::UpdateData), 10);
  EXPECT_EQ(static_cast<int>(EventID::SetMusic), 17);
  EXPECT_EQ(static_cast<int>(EventID::TrialSkin), 27);
  EXPECT_EQ(static_cast<int>(EventID::UpdateGiftValue), 35);
  EXPECT_EQ(EventName(EventID::AddCoins), "AddCoins");
  EXPECT_EQ(EventName(static_cast<EventID>(15)), "15");
}

TEST_F(EventDispatcherTest, PostPassesSenderAndParameter) {
  Counter* c = MakeCounter("listener");
  Counter* sender = MakeCounter("sender");
  EventDispatcher::RegisterListener(EventID::AddCoins, EventCallback(c, &Counter::OnData));
  PostEvent(sender, EventID::AddCoins, 250.0f);
  PostEvent(sender, EventID::AddCoins, true);
  PostEvent(sender, EventID::AddCoins);
  ASSERT_EQ(c->params.size(), 3u);
  EXPECT_EQ(c->senders[0], sender);
  // The parameter keeps the type it was posted with: 250.0f stays a float and true stays a bool,
  // neither converted to the other.
  EXPECT_TRUE(c->params[0].isFloat());
  EXPECT_FLOAT_EQ(c->params[0].AsFloat(), 250.0f);
  EXPECT_TRUE(c->params[1].isBool());
  EXPECT_TRUE(c->params[1].AsBool());
  EXPECT_TRUE(c->params[2].isNull());
  EXPECT_TRUE(c->params[2].AsBool(true));  // the default when nothing was passed
}

TEST_F(EventDispatcherTest, PostWithoutListenersLogsOneLineAndRemoveOfUnknownEventLogs) {
  EventDispatcher::PostEvent(EventID::Victory);
  EXPECT_EQ(CountLines("PostEvent, event : Victory, no listener for this event"), 1u);

  Counter* c = MakeCounter("listener");
  // Never registered in this test; it serves both removal cases, first with no list for the event,
  // then with a list that lacks it.
  EventCallback cb(c, &Counter::OnPlain);
  EventDispatcher::RemoveListener(EventID::Lose, cb);
  EXPECT_EQ(CountLines("RemoveListener, event : Lose, no listener found"), 1u);

  // The event has a list but not this callback: nothing happens, nothing is logged.
  Counter* other = MakeCounter("other");
  EventDispatcher::RegisterListener(EventID::Lose, EventCallback(other, &Counter::OnPlain));
  Log::Clear();
  EventDispatcher::RemoveListener(EventID::Lose, cb);
  EXPECT_TRUE(Log::Lines().empty());
  EXPECT_EQ(EventDispatcher::ListenerCount(EventID::Lose), 1u);
}

TEST_F(EventDispatcherTest, EqualityIsOwnerAndHandler) {
  Counter* a = MakeCounter("a");
  Counter* b = MakeCounter("b");
  // Separately built callbacks compare equal, which lets a caller unregister with a fresh
  // temporary instead of keeping the registered one.
  EXPECT_EQ(EventCallback(a, &Counter::OnPlain), EventCallback(a, &Counter::OnPlain));
  EXPECT_FALSE(EventCallback(a, &Counter::OnPlain) == EventCallback(b, &Counter::OnPlain));
  EXPECT_FALSE(EventCallback(a, &Counter::OnPlain) == EventCallback(a, &Counter::OnData));
  // The two lambdas have different types, yet owner and key match, so the function body plays no
  // part in equality.
  EXPECT_EQ(EventCallback(a, "k", [](auto*, auto&) {}), EventCallback(a, "k", [](auto*, auto&) {}));
  EXPECT_FALSE(EventCallback(a, "k", [](auto*, auto&) {}) == EventCallback(a, "j", [](auto*, auto&) {}));

  // Twice registered runs twice; one removal leaves one; the last removal drops the key.
  EventDispatcher::RegisterListener(EventID::UpdateData, EventCallback(a, &Counter::OnPlain));
  EventDispatcher::RegisterListener(EventID::UpdateData, EventCallback(a, &Counter::OnPlain));
  EventDispatcher::RegisterListener(EventID::UpdateData, EventCallback(b, &Counter::OnPlain));
  EventDispatcher::PostEvent(EventID::UpdateData);
  EXPECT_EQ(a->plain, 2);
  EventDispatcher::RemoveListener(EventID::UpdateData, EventCallback(a, &Counter::OnPlain));
  EventDispatcher::PostEvent(EventID::UpdateData);
  // The first post added 2 to a and 1 to b; with one of a's entries gone, the second adds 1 to
  // each, giving 3 and 2.
  EXPECT_EQ(a->plain, 3);
  EXPECT_EQ(b->plain, 2);
  EventDispatcher::RemoveListener(EventID::UpdateData, EventCallback(a, &Counter::OnPlain));
  EventDispatcher::RemoveListener(EventID::UpdateData, EventCallback(b, &Counter::OnPlain));
  EXPECT_FALSE(EventDispatcher::HasListeners(EventID::UpdateData));
  Log::Clear();
  EventDispatcher::PostEvent(EventID::UpdateData);
  EXPECT_TRUE(Log::Contains("no listener for this event"));
}

TEST_F(EventDispatcherTest, ThrowingListenerIsRemovedAndTheRestStillRun) {
  std::vector<std::string> calls;
  Counter* owner = MakeCounter("owner");
  auto add = [&](const std::string& key, bool throws) {
    // The key is captured by value because the callback outlives this call, while calls is
    // captured by reference and must outlive every post that reaches the callback.
    EventDispatcher::RegisterListener(EventID::SetSound, EventCallback(owner, key, [&calls, key, throws](auto*, auto&) {
      calls.push_back(key);
      if (throws) throw std::runtime_error("boom " + key);
    }));
  };
  add("first", false);
  add("bad1", true);
  add("bad2", true);  // two failures in a row: the second must not be skipped
  add("last", false);
  EventDispatcher::PostEvent(EventID::SetSound, nullptr, false);
  // Removing bad1 at index 1 moves bad2 into index 1, so a loop that still advanced would go
  // straight to "last".
  EXPECT_THAT(calls, ::testing::ElementsAre("first", "bad1", "bad2", "last"));
  EXPECT_TRUE(Log::Contains("Error when PostEvent : SetSound, message : boom bad1"));
  EXPECT_TRUE(Log::Contains("Error when PostEvent : SetSound, message : boom bad2"));
  EXPECT_EQ(EventDispatcher::ListenerCount(EventID::SetSound), 2u);

  calls.clear();
  EventDispatcher::PostEvent(EventID::SetSound, nullptr, true);
  EXPECT_THAT(calls, ::testing::ElementsAre("first", "last"));
}

TEST_F(EventDispatcherTest, ListenerOfADestroyedComponentIsDroppedOnPost) {
  Counter* gone = MakeCounter("gone");
  Counter* stays = MakeCounter("stays");
  EventDispatcher::RegisterListener(EventID::SwapPlayer, EventCallback(gone, &Counter::OnPlain));
  EventDispatcher::RegisterListener(EventID::SwapPlayer, EventCallback(stays, &Counter::OnPlain));
  engine::Object::Destroy(gone->object());
  engine().Frame(0.016f);  // destroyed at the end of the frame; its registration is left behind
  EventDispatcher::PostEvent(EventID::SwapPlayer);
  // The dead listener is registered first, so this count shows that its failure does not stop the
  // ones after it.
  EXPECT_EQ(stays->plain, 1);
  EXPECT_TRUE(Log::Contains("Error when PostEvent : SwapPlayer"));
  EXPECT_EQ(EventDispatcher::ListenerCount(EventID::SwapPlayer), 1u);
}

TEST_F(EventDispatcherTest, ChangesDuringAPost) {
  Counter* owner = MakeCounter("owner");
  std::vector<std::string> calls;
  EventCallback late(owner, "late", [&](auto*, auto&) { calls.push_back("late"); });
  EventCallback victim(owner, "victim", [&](auto*, auto&) { calls.push_back("victim"); });
  EventCallback self(owner, "self", [&](auto*, auto&) { calls.push_back("self"); });

  // A listener that registers another, removes itself and removes a later listener.
  EventCallback busy(owner, "busy", [&](auto*, auto&) {
    calls.push_back("busy");
    EventDispatcher::RegisterListener(EventID::TrialSkin, late);
    // An empty function is enough here because only owner and key are compared. The next line
    // still reads this lambda's captures, so the running callback has to stay alive after its
    // entry is removed.
    EventDispatcher::RemoveListener(EventID::TrialSkin, EventCallback(owner, "busy", {}));
    EventDispatcher::RemoveListener(EventID::TrialSkin, victim);
  });
  EventDispatcher::RegisterListener(EventID::TrialSkin, busy);
  EventDispatcher::RegisterListener(EventID::TrialSkin, self);
  EventDispatcher::RegisterListener(EventID::TrialSkin, victim);

  // The list goes from busy, self, victim to busy, self, victim, late, then loses busy and victim,
  // leaving self, late for the second post.
  EventDispatcher::PostEvent(EventID::TrialSkin);
  // `self` moved into busy's slot and still ran; the added one waits for the next post;
  // the removed one is not called.
  EXPECT_THAT(calls, ::testing::ElementsAre("busy", "self"));
  calls.clear();
  EventDispatcher::PostEvent(EventID::TrialSkin);
  EXPECT_THAT(calls, ::testing::ElementsAre("self", "late"));

  // Clearing the table inside a post ends it.
  calls.clear();
  EventDispatcher::RegisterListener(EventID::ChangeFlag, EventCallback(owner, "clear", [&](auto*, auto&) {
    calls.push_back("clear");
    EventDispatcher::ClearAllListener();
  }));
  // Registered after "clear", so it would run next if the post carried on with the old list.
  EventDispatcher::RegisterListener(EventID::ChangeFlag, late);
  EventDispatcher::PostEvent(EventID::ChangeFlag);
  EXPECT_THAT(calls, ::testing::ElementsAre("clear"));
  // This event still held self and late, so the clear reaches beyond the event being posted.
  EXPECT_FALSE(EventDispatcher::HasListeners(EventID::TrialSkin));
}

TEST_F(EventDispatcherTest, RemoveRedundanciesDropsDeadOwners) {
  Counter* gone = MakeCounter("gone");
  Counter* stays = MakeCounter("stays");
  EventDispatcher::RegisterListener(EventID::UpdateCoin, EventCallback(gone, &Counter::OnPlain));
  // One event has only the dead owner and the other mixes dead and live, covering both a list that
  // empties and one that shrinks from 2 to 1.
  EventDispatcher::RegisterListener(EventID::UpdateShopSkin, EventCallback(gone, &Counter::OnPlain));
  EventDispatcher::RegisterListener(EventID::UpdateShopSkin, EventCallback(stays, &Counter::OnPlain));
  engine::Object::Destroy(gone->object());
  // Destruction takes effect at the end of a frame; without this the owner would still be alive
  // when the sweep runs.
  engine().Frame(0.016f);
  EventDispatcher::RemoveRedundancies();
  EXPECT_FALSE(EventDispatcher::HasListeners(EventID::UpdateCoin));
  EXPECT_EQ(EventDispatcher::ListenerCount(EventID::UpdateShopSkin), 1u);
}

}  // namespace
