/*
 * Tests sequences, which place tweens, intervals and callbacks on one shared timeline, by stepping
 * a real engine and looking at the box's transform, the counters and the order of calls. A
 * sequence is built in one chain before its first frame and then plays as a unit, taking control
 * of the tweens put into it. Run steps frames of 0.125 s, which binary floats hold exactly, so the
 * times add up without drift and steps fall right on the boundaries of the timeline. That is why
 * many end values can be compared for equality.
 */
#include "tween/TweenFixture.h"

namespace engine::test {
namespace {

using Sequence = TweenFixture;

TEST_F(Sequence, AppendJoinInsertTimingAndCallbackOrder) {
  Transform& t = obj->transform();
  // Makes a callback that adds its label to the fixture's log, so one list shows the order across
  // tweens and the sequence.
  auto note = [this](const char* s) { return [this, s] { log.push_back(s); }; };
  // A takes 0 to 1 s with B joined at its start, the interval reaches 1.5 s, and C runs from there
  // to 2.5 s. The two inserts use absolute times and lie inside that span, so they do not lengthen
  // it.
  TweenSequence seq = DOSequence()
      .Append(DOMoveX(t, 1, 1).SetEase(Ease::Linear).OnStart(note("A start")).OnComplete(note("A done")))
      .Join(DOMoveY(t, 1, 0.5f).SetEase(Ease::Linear).OnComplete(note("B done")))
      .AppendInterval(0.5f)
      .AppendCallback(note("cb 1.5"))
      .Append(DOMoveX(t, 3, 1).SetEase(Ease::Linear).OnStart(note("C start")).OnComplete(note("C done")))
      .Insert(0.25f, DOScale(t, 2, 0.5f).SetEase(Ease::Linear))
      .InsertCallback(0.75f, note("cb 0.75"))
      .OnStart(note("seq start"))
      .OnComplete(note("seq done"));
  EXPECT_FLOAT_EQ(seq.timelineLength(), 2.5f);

  Run(0.5f);
  EXPECT_NEAR(X(), 0.5f, 1e-5f);
  EXPECT_EQ(t.position().y, 1.f);
  // The scale runs from 1 to 2 between 0.25 s and 0.75 s, so at 0.5 s it is half way.
  EXPECT_NEAR(t.localScale().x, 1.5f, 1e-5f);
  Run(0.5f);
  EXPECT_EQ(X(), 1.f);
  EXPECT_EQ(t.localScale().x, 2.f);
  Run(0.75f);
  // C starts at 1.5 from where A left x (start values are read when a tween is reached).
  EXPECT_NEAR(X(), 1.5f, 1e-5f);
  Run(0.75f);
  EXPECT_EQ(X(), 3.f);
  EXPECT_FALSE(seq.isActive());
  // An extra second after the end shows that nothing more is logged.
  Run(1.f);
  // At 1.5 s a callback and a tween meet, and the callback, which was added first, runs first.
  EXPECT_EQ(log, (std::vector<std::string>{"seq start", "A start", "B done", "cb 0.75", "A done", "cb 1.5",
                                           "C start", "C done", "seq done"}));
}

TEST_F(Sequence, OneLongFrameStillPlaysEverythingInOrder) {
  Transform& t = obj->transform();
  int calls = 0;
  DOSequence()
      .Append(DOMoveX(t, 2, 0.1f))
      .AppendCallback([&] { ++calls; })
      .Append(DOMoveX(t, -1, 0.1f))
      .AppendCallback([&] { ++calls; });
  // The timeline is 0.2 s long, so the frame skips over both moves. The second must still be
  // applied after the first, or x would end at 2.
  engine.Frame(0.3f);  // past everything at once
  EXPECT_EQ(X(), -1.f);
  EXPECT_EQ(calls, 2);
}

// At 1.25 s the second loop is a quarter done: Restart gives 2 * 0.25 = 0.5, while Yoyo comes back
// from 2 and gives 1.5. Three Yoyo loops go forwards, back and forwards, so the callback fires
// twice.
struct SeqLoopCase {
  LoopType type;
  int loops;
  float at125;   // x 1.25 s in (x 0 -> 2 over 1 s, linear)
  float last;
  int callbacks;  // a callback at 0.5 fires when played forwards
};

TEST_F(Sequence, LoopsRestartAndYoyo) {
  const SeqLoopCase cases[] = {
      {LoopType::Restart, 2, 0.5f, 2.f, 2},
      {LoopType::Yoyo, 2, 1.5f, 0.f, 1},
      {LoopType::Yoyo, 3, 1.5f, 2.f, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
    // The move reads its start from the transform, and an earlier case may have left x at 2.
    obj->transform().SetPosition(Vec2{0, 0});
    int calls = 0, steps = 0, completes = 0;
    TweenSequence seq = DOSequence()
                            .Append(DOMoveX(obj->transform(), 2, 1).SetEase(Ease::Linear))
                            .InsertCallback(0.5f, [&] { ++calls; })
                            .SetLoops(c.loops, c.type)
                            .OnStepComplete([&] { ++steps; })
                            .OnComplete([&] { ++completes; });
    Run(1.25f);
    EXPECT_NEAR(X(), c.at125, 1e-5f);
    Run(c.loops - 1.25f);
    EXPECT_EQ(X(), c.last);
    EXPECT_EQ(calls, c.callbacks);
    // The last loop counts as a step too, besides firing OnComplete.
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(seq.isActive());
  }
}

TEST_F(Sequence, EndlessSequenceKeepsLooping) {
  int calls = 0;
  TweenSequence seq = DOSequence()
                          .Append(DOMoveX(obj->transform(), 1, 0.5f).SetEase(Ease::Linear))
                          .AppendCallback([&] { ++calls; })
                          .SetLoops(-1);
  // 10.25 s is 20.5 loops of 0.5 s: twenty callbacks, and x half way through the next loop.
  Run(10.25f);
  EXPECT_TRUE(seq.isActive());
  EXPECT_EQ(calls, 20);
  EXPECT_NEAR(X(), 0.5f, 1e-4f);
}

TEST_F(Sequence, NestedSequencesAndEasedTimeline) {
  Transform& t = obj->transform();
  int innerDone = 0, outerDone = 0;
  TweenSequence inner = DOSequence()
                            .Append(DOMoveX(t, 1, 0.5f).SetEase(Ease::Linear))
                            .Append(DOMoveX(t, 0, 0.5f).SetEase(Ease::Linear))
                            .OnComplete([&] { ++innerDone; });
  TweenSequence outer = DOSequence().Append(inner).Append(DOScale(t, 2, 0.5f).SetEase(Ease::Linear))
                            .SetLoops(2).OnComplete([&] { ++outerDone; });
  // The inner sequence takes 1 s and the scale 0.5 s. Two loops therefore end at 3 s, the sum of
  // the three runs below.
  EXPECT_FLOAT_EQ(outer.timelineLength(), 1.5f);
  Run(0.25f);
  EXPECT_NEAR(X(), 0.5f, 1e-5f);
  Run(1.f);
  EXPECT_NEAR(t.localScale().x, 1.5f, 1e-5f);
  Run(1.75f);
  EXPECT_EQ(X(), 0.f);
  EXPECT_EQ(t.localScale().x, 2.f);
  EXPECT_EQ(outerDone, 1);
  EXPECT_EQ(innerDone, 2);  // a nested tween completes once per run of its parent

  // The whole timeline can be eased.
  t.SetPosition(Vec2{0, 0});
  DOSequence().Append(DOMoveX(t, 4, 1).SetEase(Ease::Linear)).SetEase(Ease::InQuad);
  // Half the time gives InQuad(0.5) = 0.25 of the timeline, so the linear move to 4 stands at 1.
  Run(0.5f);
  EXPECT_NEAR(X(), 1.f, 1e-5f);
}

TEST_F(Sequence, RefusesToChangeOnceBuiltAndNestedTweensAreItsOwn) {
  Transform& t = obj->transform();
  TweenHandle playing = DOMoveY(t, 5, 1);
  Run(0.25f);
  TweenHandle inner = DOMoveX(t, 2, 1);
  TweenSequence seq = DOSequence().Append(inner).Append(playing);  // a playing tween stays out
  // Just the inner tween counts. The refused one goes on by itself and still reaches y = 5.
  EXPECT_FLOAT_EQ(seq.timelineLength(), 1.f);
  Run(0.25f);
  seq.Append(DOScale(t, 3, 1));  // too late: the sequence is playing
  EXPECT_FLOAT_EQ(seq.timelineLength(), 1.f);
  // Neither call has an effect on a nested tween: x still arrives at 2 when the sequence ends.
  inner.Kill();                  // the sequence owns it
  inner.Pause();
  Run(0.75f);
  EXPECT_EQ(X(), 2.f);
  EXPECT_EQ(t.position().y, 5.f);
  EXPECT_TRUE(Log::Contains("sequence"));
  EXPECT_FALSE(inner.isActive());  // ended with its sequence
  EXPECT_EQ(tweens().activeCount(), 1);  // the DOScale made too late runs on its own
}

TEST_F(Sequence, KillWithCompleteRunsToTheEnd) {
  Transform& t = obj->transform();
  int calls = 0, completes = 0, kills = 0;
  TweenSequence seq = DOSequence()
                          .Append(DOMoveX(t, 2, 1))
                          .AppendCallback([&] { ++calls; })
                          .Append(DOMoveY(t, 3, 1))
                          .SetDelay(0.5f)
                          .OnComplete([&] { ++completes; })
                          .OnKill([&] { ++kills; });
  // The delay took 0.5 s, so the first move is a quarter done and the second has not begun.
  // Completing must still run the callback between them and bring y to 3.
  Run(0.75f);
  seq.Kill(true);
  EXPECT_EQ(t.position(), (Vec3{2, 3, 0}));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);

  // Without complete: stays where it is.
  t.SetPosition(Vec2{0, 0});
  TweenSequence other = DOSequence().Append(DOMoveX(t, 2, 1).SetEase(Ease::Linear)).OnComplete([&] { ++completes; });
  Run(0.5f);
  other.Kill();
  Run(1.f);
  EXPECT_NEAR(X(), 1.f, 1e-5f);
  // Still the one completion from the first sequence.
  EXPECT_EQ(completes, 1);
}

TEST_F(Sequence, CallbacksMayKillTheirSequenceOrStartAnother) {
  Transform& t = obj->transform();
  int after = 0;
  // Declared before it is assigned, because the callback refers to it. The callback first runs in
  // a frame, when the handle is already set.
  TweenSequence seq;
  seq = DOSequence()
            .Append(DOMoveX(t, 1, 0.5f))
            .AppendCallback([&] { seq.Kill(); })
            .Append(DOMoveX(t, 9, 0.5f).OnStart([&] { ++after; }));
  Run(1.f);
  EXPECT_EQ(X(), 1.f);
  EXPECT_EQ(after, 0);

  // Completing from inside a nested tween's callback, and a new sequence from OnComplete.
  int completes = 0;
  TweenSequence again;
  TweenSequence s2;
  s2 = DOSequence()
           .Append(DOMoveX(t, 2, 1).OnUpdate([&] { s2.Complete(); }))
           .Append(DOMoveY(t, 4, 1))
           .OnComplete([&] {
             ++completes;
             again = DOSequence().Append(DOMoveX(t, 0, 0.25f));
           });
  // A single frame is enough: the first update completes the whole sequence, including the move in
  // y that had not started.
  Run(0.125f);
  EXPECT_EQ(t.position(), (Vec3{2, 4, 0}));
  EXPECT_EQ(completes, 1);
  Run(0.5f);
  EXPECT_EQ(X(), 0.f);
  EXPECT_TRUE(again.isComplete());
}

TEST_F(Sequence, RealTimeSequenceAtGameSpeedZero) {
  engine.time().timeScale = 0;
  // SetUpdate(true) on the sequence puts the tween inside it on real time as well, while the one
  // without it stays at its start.
  TweenSequence seq = DOSequence().Append(DOMoveX(obj->transform(), 2, 1)).SetUpdate(true);
  TweenSequence frozen = DOSequence().Append(DOMoveY(obj->transform(), 2, 1));
  Run(1.f);
  EXPECT_EQ(X(), 2.f);
  EXPECT_EQ(obj->transform().position().y, 0.f);
  EXPECT_TRUE(frozen.isActive());
}

}  // namespace
}  // namespace engine::test
