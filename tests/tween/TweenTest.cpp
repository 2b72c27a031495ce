/*
 * Tests single tweens through their whole life: made by a DO or Tween function, set up by chained
 * calls on the handle, advanced by engine frames, and ended by completion, a kill or the loss of
 * their target. Values on the way are compared with a tolerance, while end values are often
 * compared exactly, because a tween must land on its target. The default frame of 0.125 s is exact
 * in binary, so the time sums in the tests do not drift. Most callbacks count into locals, which
 * shows both that they fire and that they do not fire twice.
 */
#include <stdexcept>

#include "tween/TweenFixture.h"

namespace engine::test {
namespace {

using Tween = TweenFixture;

TEST_F(Tween, MovesForItsDurationAndEndsExactlyOnce) {
  // The tween gets a Vec2 target, so the z of 5 must come through untouched.
  obj->transform().SetPosition(Vec3{0, 0, 5});
  int completes = 0;
  TweenHandle h = DOMove(obj->transform(), Vec2{4, 2}, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
  Run(0.5f);
  EXPECT_NEAR(X(), 2.f, 1e-5f);
  EXPECT_NEAR(obj->transform().position().y, 1.f, 1e-5f);
  EXPECT_TRUE(h.isActive());
  EXPECT_FLOAT_EQ(h.elapsed(), 0.5f);
  Run(0.5f);
  EXPECT_EQ(obj->transform().position(), (Vec3{4, 2, 5}));  // exact end, z kept
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(h.isActive());
  EXPECT_TRUE(h.isComplete());
  Run(1.f);
  h.Kill(true);  // ended: nothing happens
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(tweens().activeCount(), 0);
}

TEST_F(Tween, UsesTheSettableDefaultEase) {
  EXPECT_EQ(tweens().defaultEase(), Ease::OutQuad);
  DOMoveX(obj->transform(), 4, 1);
  Run(0.5f);
  EXPECT_NEAR(X(), 3.f, 1e-5f);  // OutQuad(0.5) = 0.75

  // Affects tweens made from now on. The move above may still be running, but it writes x while
  // the new tween writes v.
  tweens().SetDefaultEase(Ease::InQuad);
  float v = -1;
  TweenFloat(0, 4, 1, [&](float x) { v = x; });
  Run(0.5f);
  EXPECT_NEAR(v, 1.f, 1e-5f);  // InQuad(0.5) = 0.25
}

TEST_F(Tween, SpeedBasedDurationComesFromTheDistanceAtStart) {
  obj->transform().SetPosition(Vec2{2, 0});
  // With SetSpeedBased the last argument of DOMoveX is a speed in units per second. Measured now,
  // the distance would be 8 and the time 2 s; measured after the delay it is 10, which takes 2.5
  // s.
  TweenHandle h = DOMoveX(obj->transform(), 10, 4).SetSpeedBased().SetEase(Ease::Linear).SetDelay(0.5f);
  Run(0.25f);
  obj->transform().SetPosition(Vec2{0, 0});  // moved during the delay: 10 units at 4/s
  Run(0.25f + 1.25f);
  EXPECT_FLOAT_EQ(h.duration(), 2.5f);
  EXPECT_NEAR(X(), 5.f, 1e-4f);
  // 2.375 s of the 2.5 s have passed, one frame short of the end.
  Run(1.125f);
  EXPECT_LT(X(), 10.f);
  EXPECT_TRUE(h.isActive());
  Run(0.125f);
  EXPECT_EQ(X(), 10.f);
  EXPECT_FALSE(h.isActive());

  // No distance: done at once.
  int done = 0;
  // x is already 10, so the distance and with it the duration are zero, and the tween completes in
  // its first frame.
  DOMoveX(obj->transform(), 10, 4).SetSpeedBased().OnComplete([&] { ++done; });
  Run(0.125f);
  EXPECT_EQ(done, 1);
}

TEST_F(Tween, DelayHoldsTheStartAndStartValuesAreReadAfterIt) {
  float v = -1;
  bool started = false;
  TweenHandle h = TweenFloat(0, 1, 1, [&](float x) { v = x; }).SetDelay(0.5f).SetEase(Ease::Linear)
                      .OnStart([&] { started = true; });
  Run(0.375f);
  // The setter is not called during the delay, so v keeps its marker value of -1.
  EXPECT_EQ(v, -1.f);
  EXPECT_FALSE(started);
  EXPECT_EQ(h.elapsed(), 0.f);
  Run(0.375f);
  EXPECT_TRUE(started);
  EXPECT_NEAR(v, 0.25f, 1e-5f);

  // A move reads the position when its delay is over.
  obj->transform().SetPosition(Vec2{0, 0});
  DOMoveX(obj->transform(), 4, 1).SetEase(Ease::Linear).SetDelay(0.25f);
  Run(0.125f);
  obj->transform().SetPosition(Vec2{2, 0});
  Run(0.125f + 0.5f);
  // The start was read as 2, so half way to 4 is 3. A start read at creation would have given 2.
  EXPECT_NEAR(X(), 3.f, 1e-5f);
}

// At 1.25 s the second loop is a quarter done: Restart shows 0.25, Yoyo comes back from 1 to 0.75,
// and Incremental adds to the 1 already gained and shows 1.25. After three loops Incremental
// therefore ends at 3.
struct LoopCase {
  LoopType type;
  int loops;
  float at125;  // value 1.25 s in (loops of 1 s, 0 -> 1, linear)
  float last;   // value at the end
};

TEST_F(Tween, LoopsRestartYoyoAndIncremental) {
  const LoopCase cases[] = {
      {LoopType::Restart, 3, 0.25f, 1.f},
      {LoopType::Yoyo, 2, 0.75f, 0.f},
      {LoopType::Yoyo, 3, 0.75f, 1.f},
      {LoopType::Incremental, 3, 1.25f, 3.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
    float v = -1;
    int steps = 0, completes = 0;
    TweenHandle h = TweenFloat(0, 1, 1, [&](float x) { v = x; })
                        .SetEase(Ease::Linear)
                        .SetLoops(c.loops, c.type)
                        .OnStepComplete([&] { ++steps; })
                        .OnComplete([&] { ++completes; });
    Run(1.25f);
    EXPECT_NEAR(v, c.at125, 1e-5f);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(h.completedLoops(), 1);
    // Stops one frame before the end, so that OnComplete is pinned to the very last frame.
    Run(c.loops - 1.25f - 0.125f);
    EXPECT_EQ(completes, 0);
    Run(0.125f);
    EXPECT_EQ(v, c.last);
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
    // Running on shows that an ended tween neither completes again nor writes its value again.
    Run(2.f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(v, c.last);
  }
}

TEST_F(Tween, EndlessLoopsRunUntilKilled) {
  float v = -1;
  int steps = 0, completes = 0, kills = 0;
  TweenHandle h = TweenFloat(0, 1, 1, [&](float x) { v = x; })
                      .SetEase(Ease::Linear)
                      .SetLoops(-1, LoopType::Yoyo)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; })
                      .OnKill([&] { ++kills; });
  // Ten loops are done and the eleventh goes forwards again, so the value is 0.25 and not 0.75.
  Run(10.25f);
  EXPECT_TRUE(h.isActive());
  EXPECT_EQ(h.completedLoops(), 10);
  EXPECT_EQ(steps, 10);
  EXPECT_NEAR(v, 0.25f, 1e-4f);
  // A plain kill fires OnKill but not OnComplete, and leaves the value where it was.
  h.Kill();
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(completes, 0);
  Run(1.f);
  EXPECT_NEAR(v, 0.25f, 1e-4f);

  // Completing an endless tween finishes the loop it is in.
  TweenHandle g = TweenFloat(0, 1, 1, [&](float x) { v = x; }).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo)
                      .OnComplete([&] { ++completes; });
  Run(1.5f);  // going back
  // The second loop runs from 1 back to 0, so finishing it gives 0, the end of that loop, and not
  // the tween's end value of 1.
  g.Complete();
  EXPECT_EQ(v, 0.f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(g.isActive());
}

TEST_F(Tween, RelativeAndFromEndValues) {
  obj->transform().SetPosition(Vec2{3, 0});
  DOMoveX(obj->transform(), 2, 1).SetRelative();
  Run(1.f);
  EXPECT_EQ(X(), 5.f);

  // From: shows the given value at once, even during a delay, and plays to the current one.
  obj->transform().SetLocalScale(1.f);
  DOScale(obj->transform(), 0.f, 1).From().SetDelay(1.f);
  // No frame has run yet: From writes the start value as soon as it is called. The scale of 1 that
  // it found becomes the end value.
  EXPECT_EQ(obj->transform().localScale(), Vec2::Zero());
  // This second is the delay, and the next one plays from 0 to 1.
  Run(1.f);
  EXPECT_EQ(obj->transform().localScale(), Vec2::Zero());
  Run(1.f);
  EXPECT_EQ(obj->transform().localScale(), Vec2::One());

  // Relative From: from current + offset back to current.
  DOMoveX(obj->transform(), 2, 1).SetRelative().From();
  EXPECT_EQ(X(), 7.f);
  Run(1.f);
  EXPECT_EQ(X(), 5.f);
}

TEST_F(Tween, TransformTweensWorldLocalRotationAndScale) {
  Object* parent = scene->CreateObject("parent");
  parent->transform().SetPosition(Vec2{10, 0});
  obj->transform().SetParent(&parent->transform(), false);
  obj->transform().SetLocalPosition(Vec2{1, 0});

  DOLocalMove(obj->transform(), Vec2{2, 0}, 1);
  Run(1.f);
  EXPECT_EQ(obj->transform().localPosition().x, 2.f);
  // The parent stands at x = 10, so local 2 is world 12.
  EXPECT_NEAR(X(), 12.f, 1e-5f);

  // Both tweens write y. The expected local y of 3 means that the one made later has the last
  // word, while x still comes from the first.
  DOMove(obj->transform(), Vec2{0, 0}, 1);
  DOLocalMoveY(obj->transform(), 3, 1);
  Run(1.f);
  EXPECT_NEAR(X(), 0.f, 1e-5f);
  // World 0 seen from a parent at x = 10.
  EXPECT_NEAR(obj->transform().localPosition().x, -10.f, 1e-5f);
  EXPECT_NEAR(obj->transform().localPosition().y, 3.f, 1e-5f);  // per-axis tweens combine

  // The angle is treated as a plain number and not reduced to the shortest turn, so half way is
  // 180 and the end is 360.
  DORotate(obj->transform(), 360, 1).SetEase(Ease::Linear);
  Run(0.5f);
  EXPECT_NEAR(obj->transform().rotation(), 180.f, 1e-3f);  // a full turn, not a no-op
  Run(0.5f);
  EXPECT_NEAR(obj->transform().rotation(), 360.f, 1e-3f);

  DOScale(obj->transform(), Vec2{3, 1}, 1);
  DOMoveY(parent->transform(), -2, 1);
  Run(1.f);
  EXPECT_EQ(obj->transform().localScale(), (Vec2{3, 1}));
  EXPECT_EQ(parent->transform().position().y, -2.f);
  // Changes y alone and must keep the 3 that the tween before left in x.
  DOScaleY(obj->transform(), 2, 1);
  DOLocalRotate(obj->transform(), -90, 1);
  Run(1.f);
  EXPECT_EQ(obj->transform().localScale(), (Vec2{3, 2}));
  EXPECT_EQ(obj->transform().localRotation(), -90.f);
}

TEST_F(Tween, PunchSwingsAndReturnsToRest) {
  obj->transform().SetLocalScale(Vec2{2, 2});
  float far = 0;
  DOPunchScale(obj->transform(), Vec2{1, 1}, 1.f).OnUpdate([&] {
    // Keeps the largest distance from the resting scale of 2, whichever way it swings.
    far = std::max(far, std::fabs(obj->transform().localScale().x - 2.f));
  });
  // Frames of 1/64 s sample the swing 64 times instead of eight, so its peak is not stepped over.
  Run(1.f, 1.f / 64);
  EXPECT_GT(far, 0.3f);
  EXPECT_EQ(obj->transform().localScale(), (Vec2{2, 2}));
}

// The least that DOColor and DOFade need: a getter and a setter for a colour. Being a component as
// well, it can be destroyed, which ends its tweens.
struct Tint : Component, ITweenColor {
  Color color = Color::White();
  Color GetTweenColor() const override { return color; }
  void SetTweenColor(Color c) override { color = c; }
};

TEST_F(Tween, ColourAndAlphaThroughTheInterfaceAndAccessors) {
  Tint* tint = obj->AddComponent<Tint>();
  DOColor(*tint, Color(0, 0, 0, 1), 1).SetEase(Ease::Linear);
  Run(0.5f);
  EXPECT_NEAR(tint->color.r, 0.5f, 1e-5f);
  EXPECT_EQ(tint->color.a, 1.f);
  Run(0.5f);
  EXPECT_EQ(tint->color, Color::Black());

  Color c(1, 0, 0, 1);
  // Without the interface, a getter and a setter do the same job, and obj is passed as the object
  // the tween belongs to. Just the alpha of c may change, so its red must stay 1.
  TweenAlpha(obj, [&] { return c; }, [&](Color k) { c = k; }, 0.f, 1).SetEase(Ease::Linear);
  TweenColor(obj, [&] { return tint->color; }, [&](Color k) { tint->color = k; }, Color::White(), 1);
  Run(0.5f);
  EXPECT_EQ(c.r, 1.f);
  EXPECT_NEAR(c.a, 0.5f, 1e-5f);
  Run(0.5f);
  EXPECT_EQ(c, Color(1, 0, 0, 0));
  EXPECT_EQ(tint->color, Color::White());

  // Removing the component ends its tweens quietly.
  int calls = 0;
  TweenHandle h = DOFade(*tint, 0.f, 1).OnUpdate([&] { ++calls; }).OnKill([&] { ++calls; });
  Run(0.25f);
  Object::Destroy(tint);
  engine.Frame(0.125f);  // removed at the end of this frame
  // Taken after the frame that removes the component, since an update in that frame is still
  // allowed. From here on no callback may run, OnKill included, as both add to calls.
  int seen = calls;
  Run(1.f);
  EXPECT_FALSE(h.isActive());
  EXPECT_EQ(calls, seen);
  EXPECT_EQ(tweens().activeCount(), 0);
}

TEST_F(Tween, KillWithAndWithoutComplete) {
  std::vector<std::string>& order = log;
  TweenHandle a = DOMoveX(obj->transform(), 4, 1).SetEase(Ease::Linear)
                      .OnComplete([&] { order.push_back("a complete"); })
                      .OnKill([&] { order.push_back("a kill"); });
  Run(0.5f);
  a.Kill();
  EXPECT_NEAR(X(), 2.f, 1e-5f);
  Run(1.f);
  EXPECT_NEAR(X(), 2.f, 1e-5f);
  EXPECT_FALSE(a.isActive());
  EXPECT_FALSE(a.isComplete());
  a.Kill(true);  // ended already
  EXPECT_EQ(order, (std::vector<std::string>{"a kill"}));

  TweenHandle b = DOMoveX(obj->transform(), -3, 1)
                      .SetDelay(5.f)
                      .OnStart([&] { order.push_back("b start"); })
                      .OnComplete([&] { order.push_back("b complete"); })
                      .OnKill([&] { order.push_back("b kill"); });
  Run(0.5f);
  // Although the tween has not begun, OnStart still runs before OnComplete, and OnKill comes last.
  b.Kill(true);  // still in its delay: jumps to the end
  EXPECT_EQ(X(), -3.f);
  EXPECT_TRUE(b.isComplete());
  EXPECT_EQ(order, (std::vector<std::string>{"a kill", "b start", "b complete", "b kill"}));

  // A handle that refers to no tween. Its setters still return a handle, so a chain works on it
  // too.
  TweenHandle none;
  none.Kill(true);  // an empty handle does nothing
  none.SetEase(Ease::InBack).SetLoops(3).Pause();
  EXPECT_FALSE(none.isActive());
}

TEST_F(Tween, KillTargetEndsEveryTweenOfThatObjectOnly) {
  Object* other = scene->CreateObject("other");
  float v = 0;
  DOMoveX(obj->transform(), 4, 1);
  DOScale(obj->transform(), 2, 1);
  // A plain value tween has no object of its own; SetTarget ties it to obj so that KillTweens
  // finds it.
  TweenFloat(0, 1, 1, [&](float x) { v = x; }).SetTarget(obj);
  TweenSequence seq = DOSequence().Append(DOMoveY(other->transform(), 1, 1)).Join(DORotate(obj->transform(), 90, 1));
  TweenHandle keep = DOMoveX(other->transform(), 5, 1);
  EXPECT_TRUE(tweens().IsTweening(obj));
  Run(0.5f);

  // The move, the scale, the value tween, and the sequence, which counts once because it holds a
  // rotation of obj. Its other part, a move of another object, ends with it.
  EXPECT_EQ(KillTweens(obj), 4);
  EXPECT_FALSE(tweens().IsTweening(obj));
  EXPECT_FALSE(seq.isActive());
  float x = X();
  Run(1.f);
  EXPECT_EQ(X(), x);
  EXPECT_EQ(other->transform().position().x, 5.f);
  EXPECT_FALSE(keep.isActive());
  // Nothing of obj is left to kill, so the count is zero.
  EXPECT_EQ(tweens().KillTarget(obj), 0);

  // With complete: jumps to the ends.
  DOMoveX(obj->transform(), 9, 1);
  Run(0.25f);
  EXPECT_EQ(tweens().KillTarget(obj, true), 1);
  EXPECT_EQ(X(), 9.f);
}

TEST_F(Tween, TweenDiesSilentlyWithItsTarget) {
  Object* child = scene->CreateObject("child", &obj->transform());
  int updates = 0, ends = 0;
  TweenHandle a = DOMoveX(obj->transform(), 4, 1).OnUpdate([&] { ++updates; })
                      .OnComplete([&] { ++ends; }).OnKill([&] { ++ends; });
  TweenHandle b = DOScale(child->transform(), 3, 1).OnComplete([&] { ++ends; }).OnKill([&] { ++ends; });
  Object* other = scene->CreateObject("other");
  // The first half moves an object that survives and the second half one that dies. The death of
  // the child must end the whole sequence, although the first half is still playing then.
  TweenSequence seq = DOSequence()
                          .Append(DOMoveX(other->transform(), 1, 0.5f))
                          .Append(DOMoveY(child->transform(), 1, 0.5f))
                          .AppendCallback([&] { ++ends; })
                          .OnComplete([&] { ++ends; })
                          .OnKill([&] { ++ends; });
  Run(0.25f);
  Object::Destroy(obj);  // at the end of the next frame, with its child
  engine.Frame(0.125f);
  int seen = updates;
  Run(2.f);
  EXPECT_EQ(updates, seen);
  // Losing the target is neither a completion nor a kill, so OnComplete and OnKill stay silent.
  EXPECT_EQ(ends, 0);
  EXPECT_FALSE(a.isActive());
  EXPECT_FALSE(b.isActive());
  EXPECT_FALSE(seq.isActive());
  EXPECT_EQ(tweens().activeCount(), 0);
  // Even an explicit Kill(true) on the old handle must not bring the callbacks back.
  a.Kill(true);
  EXPECT_EQ(ends, 0);

  // Made and destroyed in the same frame.
  Object* brief = scene->CreateObject("brief");
  DOMoveX(brief->transform(), 1, 1).OnComplete([&] { ++ends; });
  Object::Destroy(brief);
  Run(2.f);
  EXPECT_EQ(ends, 0);
}

TEST_F(Tween, RealTimeTweensRunWhileTheGameIsStopped) {
  engine.time().timeScale = 0;
  float game = 0, real = 0;
  bool called = false;
  TweenFloat(0, 1, 1, [&](float x) { game = x; }).SetEase(Ease::Linear);
  TweenFloat(0, 1, 1, [&](float x) { real = x; }).SetEase(Ease::Linear).SetUpdate(true);
  // The last argument puts the call on real time, like SetUpdate(true) for a tween.
  DelayedCall(0.5f, [&] { called = true; }, true);
  Run(0.5f);
  EXPECT_EQ(game, 0.f);
  EXPECT_NEAR(real, 0.5f, 1e-5f);
  EXPECT_TRUE(called);
  // The next 0.25 s of real time count as 0.5 s for the game tween, which starts from 0, and as
  // 0.25 s for the real one, which goes from 0.5 to 0.75.
  engine.time().timeScale = 2;
  Run(0.25f);
  EXPECT_NEAR(game, 0.5f, 1e-5f);  // game time runs at double speed
  EXPECT_NEAR(real, 0.75f, 1e-5f);
}

TEST_F(Tween, PauseHoldsAndPlayResumes) {
  TweenHandle h = DOMoveX(obj->transform(), 4, 1).SetEase(Ease::Linear);
  Run(0.25f);
  h.Pause();
  EXPECT_FALSE(h.isPlaying());
  Run(1.f);
  EXPECT_NEAR(X(), 1.f, 1e-5f);
  // Returns how many tweens it set going again.
  EXPECT_EQ(tweens().PlayTarget(obj), 1);
  // The paused second does not count: 0.25 s before it and 0.75 s now make up the full duration.
  Run(0.75f);
  EXPECT_EQ(X(), 4.f);
}

TEST_F(Tween, KillingAndCreatingInsideCallbacksIsSafe) {
  // Kill self from OnUpdate.
  int updates = 0, kills = 0;
  // Handles used inside their own callbacks are declared first and captured by reference. The
  // callbacks run in a later frame, when the handle has been assigned.
  TweenHandle self;
  self = TweenFloat(0, 1, 1, [](float) {}).OnUpdate([&] { if (++updates == 2) self.Kill(); })
             .OnKill([&] { ++kills; });
  // Complete self from OnUpdate: OnComplete still fires once.
  int completes = 0;
  TweenHandle done;
  done = DOMoveX(obj->transform(), 6, 1).OnUpdate([&] { done.Complete(); }).OnComplete([&] { ++completes; });
  // The first kills a later one (which then does not update) and starts a new one.
  float late = -1, fresh = -1;
  TweenHandle lateH;
  TweenFloat(0, 1, 1, [](float) {}).OnStart([&] {
    lateH.Kill();
    TweenFloat(0, 1, 0.25f, [&](float x) { fresh = x; }).SetEase(Ease::Linear);
  });
  // Made after the tween that kills it, so it comes later in the frame and its setter never runs:
  // late keeps its -1.
  lateH = TweenFloat(0, 1, 1, [&](float x) { late = x; });
  Run(0.5f);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(X(), 6.f);
  EXPECT_EQ(late, -1.f);
  EXPECT_EQ(fresh, 1.f);  // started the frame after it was made, then ran 0.25 s

  // A chain: each OnComplete starts the next leg.
  obj->transform().SetPosition(Vec2{0, 0});
  int legs = 0;
  // The function captures itself by reference, so it must outlive the chain. Legs end at x = 1, 2,
  // 3 and 4; the fourth completion makes legs 4 and starts no further move.
  std::function<void()> next = [&] {
    if (++legs < 4) DOMoveX(obj->transform(), X() + 1, 0.25f).OnComplete(next);
  };
  DOMoveX(obj->transform(), 1, 0.25f).OnComplete(next);
  Run(2.f);
  EXPECT_EQ(legs, 4);
  EXPECT_EQ(X(), 4.f);

  // KillAll(complete) from a callback while others run, and many tweens made per frame.
  int ends = 0;
  for (int i = 0; i < 5; ++i) TweenFloat(0, 1, 10, [](float) {}).OnComplete([&] { ++ends; });
  TweenFloat(0, 1, 10, [](float) {}).OnUpdate([&] {
    for (int i = 0; i < 50; ++i) TweenFloat(0, 1, 0.1f, [](float) {});
    if (engine.time().frameCount % 4 == 0) tweens().KillAll(true);
  }).OnComplete([&] { ++ends; });
  // Eight frames, enough for frameCount to reach a multiple of four. KillAll(true) then completes
  // the five long tweens and the one calling it, six in total.
  Run(1.f);
  EXPECT_EQ(ends, 6);

  // A callback that destroys its own target.
  DOMoveX(obj->transform(), 9, 1).OnUpdate([&] { Object::Destroy(obj); }).OnComplete([&] { ++ends; });
  // The object goes away at the end of the frame and takes its tween along without a completion,
  // so ends stays at 6.
  Run(1.f);
  EXPECT_EQ(ends, 6);
}

TEST_F(Tween, ThrowingCallbackEndsOnlyThatTween) {
  float v = 0;
  // The exception is caught and logged with its message, and it ends this tween alone. The second
  // tween, made after it, still runs to its end.
  TweenHandle bad = TweenFloat(0, 1, 1, [](float) {}).OnUpdate([] { throw std::runtime_error("boom"); });
  TweenFloat(0, 1, 0.5f, [&](float x) { v = x; });
  Run(0.5f);
  EXPECT_TRUE(Log::Contains("tween callback failed: boom"));
  EXPECT_FALSE(bad.isActive());
  EXPECT_EQ(v, 1.f);
}

TEST_F(Tween, EndedTweensLetGoOfTheirCallbacks) {
  // A callback holding its own handle would otherwise keep the tween alive forever.
  std::weak_ptr<TweenCore> weak;
  {
    TweenHandle h = DOMoveX(obj->transform(), 1, 0.25f);
    // The tween holds the callback and the callback holds a handle to the tween, a cycle that
    // breaks when the callbacks are dropped at the end.
    h.OnComplete([h] {});
    weak = h.core();
  }
  // The local handle is gone by now, so the weak pointer expires as soon as nothing inside the
  // engine or the callback holds the tween.
  Run(0.5f);
  EXPECT_TRUE(weak.expired());

  // Killing everything from inside OnKill while the list is being walked.
  int kills = 0;
  for (int i = 0; i < 4; ++i)
    TweenFloat(0, 1, 1, [](float) {}).OnKill([&] { ++kills; tweens().KillAll(); });
  Run(0.25f);
  // The first OnKill calls KillAll again while this call is still working through the list. Four
  // kills in total mean that no tween was skipped or ended twice.
  tweens().KillAll();
  EXPECT_EQ(kills, 4);
  EXPECT_EQ(tweens().activeCount(), 0);
}

// Uses a plain TEST with its own engine, because the handle must live longer than the engine,
// which the fixture would keep until the test is over.
TEST(TweenLifetime, HandlesOutliveTheEngine) {
  TweenHandle h;
  int calls = 0;
  {
    Engine e;
    h = TweenFloat(0, 1, 1, [&](float) { ++calls; }).OnKill([&] { ++calls; }).OnComplete([&] { ++calls; });
    e.Frame(0.1f);
  }
  // Read after the engine is gone, so that calls made up to and during its destruction do not
  // count. Later use of the handle must add none.
  int seen = calls;
  EXPECT_FALSE(h.isActive());
  h.Kill(true);
  h.SetDelay(1).Play();
  EXPECT_EQ(calls, seen);
}

}  // namespace
}  // namespace engine::test
