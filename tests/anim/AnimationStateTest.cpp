/*
 * Plays the animations of a small skeleton through AnimationState and checks the outcome in two
 * ways. Listeners set up by the fixture log starts, completes, ends and events in the order they
 * fire, while Apply writes the pose into a Skeleton whose bones and slots are read back. Update
 * only moves time, so a test must call Apply, directly or through BonePos, before it looks at a
 * pose. The last test feeds broken JSON to the skeleton loader and reads its error text.
 */
#include <gtest/gtest.h>

#include <map>

#include "TestSkeleton.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"

using namespace engine;

namespace {

// `data` is declared before `state` and `sk` because both are constructed from it, and members
// initialise in declaration order.
struct StateFixture : ::testing::Test {
  std::shared_ptr<SkeletonData> data = animtest::Tiny();
  AnimationState state{data};
  Skeleton sk{data};
  std::map<std::string, int> events;
  std::vector<std::string> log;  // "complete:walk", "event:mid", ...
  void SetUp() override {
    state.Event += [this](TrackEntry& e, const Event& ev) {
      ++events[ev.name];
      // The prefix keeps a key named "start" (logged as "event:start") apart from an entry
      // beginning (logged as "start:walk").
      log.push_back("event:" + ev.name);
    };
    state.Complete += [this](TrackEntry& e) { log.push_back("complete:" + e.animationName()); };
    state.Start += [this](TrackEntry& e) { log.push_back("start:" + e.animationName()); };
    state.End += [this](TrackEntry& e) { log.push_back("end:" + e.animationName()); };
  }
  int Count(const std::string& s) const { return static_cast<int>(std::count(log.begin(), log.end(), s)); }
  // Applies first, so the position belongs to the current track time. The bone index is used
  // unchecked, so `b` must name a bone of the skeleton.
  Vec2 BonePos(const char* b) {
    state.Apply(sk);
    return sk.bones()[static_cast<size_t>(data->FindBone(b))].position;
  }
};

// Whatever the frame steps, 3.2 s of a looping 1 s animation completes 3 times and fires
// "start" (t=0) 4 times and "mid" (t=0.5) 3 times, in time order.
class LoopSteps : public StateFixture, public ::testing::WithParamInterface<float> {};

TEST_P(LoopSteps, CompleteAtEachLoopEndAndEventsOncePerPass) {
  state.SetAnimation(0, "walk", true);
  float step = GetParam();
  // Rounding to whole steps makes the played time 3.0 to 3.25 s: step 0.25 gives 13 steps (3.25
  // s), step 1 gives 3 (3.0 s). The counts hold over that range, since the third loop end is at
  // 3.0 and the next "mid" would come at 3.5.
  int n = static_cast<int>(std::lround(3.2f / step));
  for (int i = 0; i < n; ++i) state.Update(step);
  EXPECT_EQ(Count("complete:walk"), 3);
  EXPECT_EQ(events["start"], 4);
  EXPECT_EQ(events["mid"], 3);
  EXPECT_EQ(state.GetCurrent(0)->completedLoops, 3);
  // Order: start, mid, complete, start, mid, complete, ...
  std::vector<std::string> seq;
  // The entry's own start is logged once, outside the repeating cycle, so it is left out of the
  // sequence.
  for (auto& l : log)
    if (l != "start:walk") seq.push_back(l);
  ASSERT_GE(seq.size(), 6u);
  EXPECT_EQ(seq[0], "event:start");
  EXPECT_EQ(seq[1], "event:mid");
  EXPECT_EQ(seq[2], "complete:walk");
  EXPECT_EQ(seq[3], "event:start");
}
INSTANTIATE_TEST_SUITE_P(Steps, LoopSteps, ::testing::Values(0.01f, 0.1f, 0.25f, 0.5f, 1.0f, 3.2f));

// walk moves bone a from x = 0 to 10 in 1 s, so 0.4 s gives 4. The first long step passes the end
// and the second shows that a finished entry neither completes again nor leaves its last pose.
TEST_F(StateFixture, OneShotCompletesOnceAndHoldsLastPose) {
  auto e = state.SetAnimation(0, "walk", false);
  ASSERT_TRUE(e);
  state.Update(0.4f);
  EXPECT_FALSE(e->isComplete());
  EXPECT_NEAR(BonePos("a").x, 4.f, 1e-4);
  state.Update(5.f);
  state.Update(5.f);
  EXPECT_TRUE(e->isComplete());
  EXPECT_EQ(Count("complete:walk"), 1);
  EXPECT_EQ(events["mid"], 1);
  EXPECT_EQ(events["start"], 1);
  EXPECT_NEAR(BonePos("a").x, 10.f, 1e-4);
}

TEST_F(StateFixture, EventCarriesItsValuesAndEntryListenersFire) {
  auto e = state.SetAnimation(0, "walk", false);
  Event got;
  int entryCompletes = 0;
  e->Event += [&](TrackEntry&, const Event& ev) {
    if (ev.name == "mid") got = ev;
  };
  e->Complete += [&](TrackEntry&) { ++entryCompletes; };
  // One step jumps over the key at 0.5 and the end at 1. The event must still arrive with its
  // key's time, 0.5, and not the 2 s reached by the track.
  state.Update(2.f);
  EXPECT_EQ(got.intValue, 7);
  EXPECT_FLOAT_EQ(got.floatValue, 1.5f);
  EXPECT_EQ(got.stringValue, "s");
  EXPECT_FLOAT_EQ(got.time, 0.5f);
  EXPECT_EQ(entryCompletes, 1);
}

TEST_F(StateFixture, TimeScalesMultiply) {
  state.timeScale = 2;
  auto e = state.SetAnimation(0, "walk", false);
  e->timeScale = 0.5f;
  state.Update(0.3f);  // 0.3 * 2 * 0.5
  // Dropping one of the factors would show here: the state's scale alone gives x = 6, the entry's
  // alone 1.5.
  EXPECT_NEAR(BonePos("a").x, 3.f, 1e-4);
}

TEST_F(StateFixture, QueuedAnimationStartsAtPreviousEndWithLeftoverTime) {
  state.SetAnimation(0, "wave", false);
  // Delay 0 means the end of the entry before it, 0.5 s for wave, not an immediate start.
  auto next = state.AddAnimation(0, "walk", false, 0);
  ASSERT_TRUE(next);
  state.Update(0.4f);
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "wave");
  state.Update(0.3f);  // wave ends at 0.5, walk has played 0.2
  EXPECT_EQ(state.GetCurrent(0), next);
  EXPECT_NEAR(next->trackTime, 0.2, 1e-5);
  EXPECT_EQ(Count("complete:wave"), 1);
  EXPECT_EQ(Count("end:wave"), 1);
  // walk's key at time 0 fires even though its first frame already leaves it at 0.2.
  EXPECT_EQ(events["start"], 1);
  // The order within the frame: wave completes and ends before walk starts.
  auto pos = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
  EXPECT_LT(pos("complete:wave"), pos("start:walk"));
  EXPECT_LT(pos("start:walk"), pos("event:start"));
}

TEST_F(StateFixture, QueueWithPositiveDelayAndOnEmptyTrack) {
  state.SetAnimation(0, "walk", true);
  state.AddAnimation(0, "wave", false, 0.3f);  // 0.3 s after walk began
  state.Update(0.35f);
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "wave");
  // walk was replaced at 0.3, before its "mid" key at 0.5.
  EXPECT_EQ(events["mid"], 0);

  // Nothing plays on track 2, so the delay runs from this call: 0.25 s is too early, and 0.55 s is
  // 0.05 past the start.
  auto late = state.AddAnimation(2, "wave", false, 0.5f);
  state.Update(0.25f);
  EXPECT_FALSE(late->started());
  state.Update(0.3f);
  EXPECT_TRUE(late->started());
  EXPECT_NEAR(late->trackTime, 0.05, 1e-5);
}

TEST_F(StateFixture, SetAnimationReplacesQueueAndUnknownNameChangesNothing) {
  auto first = state.SetAnimation(0, "walk", true);
  state.AddAnimation(0, "wave", false, 0);
  // A failed lookup returns null before the playing entry is touched.
  EXPECT_EQ(state.SetAnimation(0, "nope", false), nullptr);
  EXPECT_EQ(state.GetCurrent(0), first);
  state.SetAnimation(0, "push", true);
  // Long enough for wave to have started had it stayed in the queue, as walk's first loop end was
  // due at 1 s.
  state.Update(3.f);
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "push");
  EXPECT_EQ(Count("start:wave"), 0);
  EXPECT_EQ(Count("end:walk"), 1);
  EXPECT_EQ(Count("end:wave"), 1);  // the dropped queued entry ends too
}

TEST_F(StateFixture, CompleteHandlerMayStartTheNextAnimation) {
  // The usual "play once, then idle" pattern.
  auto e = state.SetAnimation(0, "wave", false);
  // The handler replaces the track's entry while Update is still working on it, so Update must
  // cope with the current entry changing under a callback.
  e->Complete += [this](TrackEntry&) { state.SetAnimation(0, "walk", true); };
  state.Update(0.6f);
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "walk");
  state.Update(0.6f);
  // By now walk has played between 0.6 and 0.7 s, depending on how the 0.1 s past wave's end is
  // treated; either way "mid" has passed once.
  EXPECT_EQ(events["mid"], 1);
  EXPECT_EQ(Count("complete:wave"), 1);
}

TEST_F(StateFixture, HigherTrackOverridesOnlyTheBonesItKeys) {
  state.SetAnimation(0, "walk", true);
  state.SetAnimation(1, "wave", true);
  state.Update(0.25f);
  state.Apply(sk);
  EXPECT_NEAR(sk.bones()[1].position.x, 2.5f, 1e-4);   // a from track 0
  EXPECT_NEAR(sk.bones()[2].rotation, 45.f, 1e-3);     // b from track 1
  state.SetAnimation(1, "push", true);                 // keys a
  // No Update is needed: push already holds a at -5 at its time 0, and the higher track wins over
  // walk's 2.5.
  state.Apply(sk);
  EXPECT_NEAR(sk.bones()[1].position.x, -5.f, 1e-4);
  state.ClearTrack(1);
  state.Apply(sk);
  EXPECT_NEAR(sk.bones()[1].position.x, 2.5f, 1e-4);
  // No track keys b any more, so Apply has to return it to its set-up value instead of keeping the
  // last rotation.
  EXPECT_NEAR(sk.bones()[2].rotation, 0.f, 1e-4);      // back to set-up
}

TEST_F(StateFixture, CrossFadeBlendsFromThePreviousAnimation) {
  state.defaultMix = 0.2f;
  state.SetAnimation(0, "push", true);  // a.x = -5
  state.Update(0.1f);
  auto e = state.SetAnimation(0, "walk", true);
  state.Update(0.1f);  // halfway: walk at t=0.1 -> x=1; blended with -5
  // Half of the 0.2 s mix has passed: 0.5 * 1 + 0.5 * -5 = -2.
  EXPECT_NEAR(BonePos("a").x, -2.f, 1e-3);
  // walk is now at 0.3 s and the mix is over, so x is walk's own 3, with push released and ended
  // once.
  state.Update(0.2f);
  EXPECT_EQ(e->mixingFrom, nullptr);
  EXPECT_NEAR(BonePos("a").x, 3.f, 1e-3);
  EXPECT_EQ(Count("end:push"), 1);
}

TEST_F(StateFixture, SlotKeysSwitchAttachmentsAndColourAndCurvesShapeValues) {
  state.SetAnimation(0, "swap", false);
  state.Update(0.25f);
  state.Apply(sk);
  EXPECT_EQ(sk.slots()[0].attachment, "dot");
  EXPECT_NEAR(sk.slots()[0].color.a, 0.5f, 1e-4);
  state.Update(0.3f);
  state.Apply(sk);
  EXPECT_EQ(sk.slots()[0].attachment, "alt");
  // Stops the test here on null, because the next line dereferences the attachment.
  ASSERT_NE(sk.CurrentAttachment(0), nullptr);
  EXPECT_EQ(sk.CurrentAttachment(0)->shapes[0].kind, Shape::Kind::RoundedBox);
  state.Update(0.3f);
  state.Apply(sk);
  EXPECT_EQ(sk.CurrentAttachment(0), nullptr);  // hidden by a null key

  state.SetAnimation(0, "steps", false);
  // At the middle an eased curve meets the straight line, so this sample cannot tell them apart;
  // the one at 0.6 s can.
  state.Update(0.5f);
  state.Apply(sk);
  EXPECT_FLOAT_EQ(sk.bones()[1].rotation, 0.f);  // stepped: holds until the next key
  EXPECT_NEAR(sk.bones()[1].scale.x, 2.f, 1e-4);  // ease: symmetric around the middle
  state.Update(0.1f);
  state.Apply(sk);
  EXPECT_GT(sk.bones()[1].scale.x, 2.2f);        // faster than linear (2.2) after the middle
}

// Each input has one fault: cut-off JSON, a slot on an unknown bone, keys for an unknown bone, an
// unknown shape type. The loader must return null and name the culprit in `err`.
TEST(SkeletonDataLoad, ReportsWhatIsWrong) {
  std::string err;
  EXPECT_EQ(SkeletonData::FromJson("{", "x", &err), nullptr);
  EXPECT_NE(err.find("x"), std::string::npos);
  EXPECT_EQ(SkeletonData::FromJson(R"({"bones":[{"name":"r"}],"slots":[{"name":"s","bone":"zz"}]})", "x", &err), nullptr);
  EXPECT_NE(err.find("slot \"s\""), std::string::npos);
  EXPECT_EQ(SkeletonData::FromJson(
                R"({"bones":[{"name":"r"}],"animations":{"a":{"bones":{"q":{"rotate":[{"time":0,"angle":1}]}}}}})", "x", &err),
            nullptr);
  EXPECT_NE(err.find("animation \"a\""), std::string::npos);
  EXPECT_NE(err.find("\"q\""), std::string::npos);
  EXPECT_EQ(SkeletonData::FromJson(
                R"({"bones":[{"name":"r"}],"slots":[{"name":"s","bone":"r"}],"skins":{"k":{"s":{"a":[{"type":"blob"}]}}}})",
                "x", &err),
            nullptr);
  EXPECT_NE(err.find("blob"), std::string::npos);
}

}  // namespace
