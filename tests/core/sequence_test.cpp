/*
 * Checks how coroutine sequences started on a component wait, resume and end. A sequence writes
 * marks to its host's log as it passes each wait, and the tests run frames of known length and
 * compare the log to see in which frame it went on. Endings are checked too, through the count of
 * running sequences and through objects whose destructors set a flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

using namespace engine;

namespace {

// Its log outlives the sequences that write to it, but not the host's object.
struct Host : Component {
  TR_COMPONENT(Host)
  std::vector<std::string> log;
};

class SeqTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.scenes().RegisterBuilder("s", [](Scene&, const BuildEntry&, std::string&) { return true; });
    engine.scenes().LoadScene("s");
    obj = engine.scenes().activeScene()->CreateObject("host");
    host = obj->AddComponent<Host>();
  }
  // Frames last 0.1 s unless given, so five of them make up the 0.5 s waits below.
  void Run(int frames, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }
  Engine engine;
  Object* obj = nullptr;
  Host* host = nullptr;
};

Sequence Waits(Host* h, double game, double real) {
  h->log.push_back("start");
  co_await Wait(game);
  h->log.push_back("game");
  co_await WaitRealtime(real);
  h->log.push_back("real");
}

TEST_F(SeqTest, GameWaitsStopAtSpeedZeroRealWaitsGoOn) {
  // The lambda captures nothing and takes the host as a parameter. Parameters are copied into the
  // coroutine's frame, whereas captures would live in the temporary lambda, which is gone at the
  // end of this statement.
  Sequence s1 = [](Host* h) -> Sequence {
    co_await Wait(0.5);
    h->log.push_back("game-done");
  }(host);
  Sequence s2 = [](Host* h) -> Sequence {
    co_await WaitRealtime(0.5);
    h->log.push_back("real-done");
  }(host);
  host->StartSequence(std::move(s1));
  host->StartSequence(std::move(s2));
  engine.time().timeScale = 0;
  Run(10);  // a real second
  EXPECT_EQ(host->log, (std::vector<std::string>{"real-done"}));
  engine.time().timeScale = 1;
  // 0.4 s of game time is still short of 0.5 s; the fifth frame completes it. The ten frozen
  // frames counted for nothing.
  Run(4);
  EXPECT_EQ(host->log.size(), 1u);
  Run(1);
  EXPECT_EQ(host->log, (std::vector<std::string>{"real-done", "game-done"}));
}

TEST_F(SeqTest, RunsToFirstWaitAtOnceAndZeroWaitLastsAFrame) {
  // "start" is logged inside StartSequence; each zero wait then takes one frame, so "real" comes
  // with the second.
  host->StartSequence(Waits(host, 0, 0));
  EXPECT_EQ(host->log, (std::vector<std::string>{"start"}));
  Run(1);
  EXPECT_EQ(host->log, (std::vector<std::string>{"start", "game"}));
  Run(1);
  EXPECT_EQ(host->log.size(), 3u);
  EXPECT_EQ(engine.sequences().Count(), 0u);
}

TEST_F(SeqTest, NextFrameFixedStepAndUntil) {
  bool flag = false;
  int fixedSeen = -1;
  // The pointers lead to locals of the test, which stay alive while its frames run.
  host->StartSequence([](Host* h, bool* flag, int* fixedSeen, Engine* e) -> Sequence {
    co_await NextFrame();
    h->log.push_back("frame");
    co_await FixedStep();
    *fixedSeen = static_cast<int>(e->time().fixedStepCount);
    co_await Until([flag] { return *flag; });
    h->log.push_back("until");
  }(host, &flag, &fixedSeen, &engine));
  Run(1, 0.01f);  // no fixed step yet
  EXPECT_EQ(host->log, (std::vector<std::string>{"frame"}));
  // Two frames of 0.01 s add up to one fixed step.
  Run(1, 0.01f);  // first fixed step of the run happens here
  EXPECT_EQ(fixedSeen, 1);
  Run(3, 0.01f);
  EXPECT_EQ(host->log.size(), 1u);
  flag = true;
  Run(1, 0.01f);
  EXPECT_EQ(host->log.back(), "until");
}

// With n = 0 it neither logs nor suspends.
Sequence Child(Host* h, int n) {
  for (int i = 0; i < n; ++i) {
    h->log.push_back("child" + std::to_string(i));
    co_await NextFrame();
  }
}

TEST_F(SeqTest, AwaitAnotherSequence) {
  host->StartSequence([](Host* h) -> Sequence {
    co_await Child(h, 2);
    h->log.push_back("after");
    co_await Child(h, 0);  // finishes at once: no extra frame
    h->log.push_back("after0");
  }(host));
  EXPECT_EQ(host->log, (std::vector<std::string>{"child0"}));
  Run(1);
  EXPECT_EQ(host->log.back(), "child1");
  Run(1);
  // In the second frame the first child ends, and the caller runs on through the empty child to
  // its own end.
  EXPECT_EQ(host->log, (std::vector<std::string>{"child0", "child1", "after", "after0"}));
}

TEST_F(SeqTest, EndsWithOwnerDeactivationDestructionAndStop) {
  // The flag shows that the coroutine's frame was really destroyed with its locals, not just left
  // unresumed.
  struct Probe {
    bool* destroyed;
    ~Probe() { *destroyed = true; }
  };
  bool d1 = false, d2 = false;
  auto h1 = host->StartSequence([](bool* d) -> Sequence {
    Probe p{d};
    co_await Wait(100);
  }(&d1));
  host->StartSequence([](bool* d, Host* h) -> Sequence {
    Probe p{d};
    co_await Child(h, 100);
  }(&d2, host));
  EXPECT_TRUE(engine.sequences().IsRunning(h1));
  host->StopSequence(h1);
  EXPECT_TRUE(d1);
  EXPECT_FALSE(engine.sequences().IsRunning(h1));
  host->StopSequence(h1);  // stopping twice is harmless
  obj->SetActive(false);
  // The outer sequence was suspended inside Child, and its own locals are released as well.
  EXPECT_TRUE(d2);
  EXPECT_EQ(engine.sequences().Count(), 0u);
  // Cannot start on an inactive object.
  EXPECT_FALSE(host->StartSequence(Child(host, 1)));
  obj->SetActive(true);
  bool d3 = false;
  host->StartSequence([](bool* d) -> Sequence {
    Probe p{d};
    co_await Wait(100);
  }(&d3));
  Object::Destroy(obj);
  // Destroy takes effect within a frame, so one must run before the flag is checked.
  Run(1);
  EXPECT_TRUE(d3);
}

TEST_F(SeqTest, SequenceDeactivatingItsOwnObjectEndsSafely) {
  host->StartSequence([](Host* h, Object* o) -> Sequence {
    co_await NextFrame();
    h->log.push_back("before");
    // The coroutine is executing here, so its frame cannot be freed until it suspends again.
    o->SetActive(false);
    h->log.push_back("after-deactivate");  // still runs to the next suspension point
    co_await NextFrame();
    h->log.push_back("never");
  }(host, obj));
  Run(3);
  EXPECT_EQ(host->log, (std::vector<std::string>{"before", "after-deactivate"}));
  EXPECT_EQ(engine.sequences().Count(), 0u);
}

TEST_F(SeqTest, ThrowingSequenceIsLoggedAndEnds) {
  Log::Clear();
  host->StartSequence([]() -> Sequence {
    co_await NextFrame();
    throw std::runtime_error("bad step");
  }());
  // The throw comes on resuming, after StartSequence has returned, so it must be caught inside a
  // frame.
  Run(2);
  EXPECT_TRUE(Log::Contains("sequence failed: bad step"));
  EXPECT_EQ(engine.sequences().Count(), 0u);
}

}  // namespace
