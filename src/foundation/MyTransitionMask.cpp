/*
 * Runs the iris transitions and draws their mask. A transition blocks the player, places the mask
 * and starts an animator state; the events of that state come back through the hook set in Awake,
 * which unblocks the player after opening or runs the stored action after closing. IrisMask keeps
 * no progress of its own: it works out the hole from its animator's state and time at each draw.
 * When a state cannot be played, PlayState makes the closing call itself, so a transition does not
 * depend on the animation being there.
 */
#include "foundation/MyTransitionMask.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/ServiceStandIns.h"
#include "platform/anim/FrameAnimator.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/data/ComponentRegistry.h"

using engine::Vec2;
using engine::Vec3;

// ------------------------------------------------------------------ IrisMask

void IrisMask::Visit(engine::FieldVisitor& v) {
  v.Field("color", color);
  v.Field("animator", animator);
  v.Field("segments", segments);
  VisitSorting(v);
}

void IrisMask::Awake() {
  // A reference set in the data wins; the animator on the same object is only the fallback.
  if (!animator) animator.Reset(GetComponent<engine::FrameAnimator>());
}

float IrisMask::Openness() const {
  const engine::FrameAnimator* a = animator.get();
  if (!a) return -1;
  // Clamping holds the end value once a state has run out: a time of 1.3 in "FadeIn" counts as 1
  // and gives 1 - 1 = 0, so the screen stays covered.
  float t = std::clamp(a->normalizedTime(), 0.f, 1.f);
  if (a->IsInState("FadeOut")) return t;
  if (a->IsInState("FadeIn")) return 1.f - t;
  return -1;
}

Vec2 IrisMask::ScreenCenter() const {
  // The centre is computed anew for each draw, so the hole follows the object and the camera;
  // without a main camera it sits in the middle of the screen.
  if (engine::Camera* cam = engine::Camera::main()) return cam->WorldToScreenPoint(transform().position());
  return {engine::Screen::width * 0.5f, engine::Screen::height * 0.5f};
}

void IrisMask::Draw(engine::DrawList& out) {
  float open = Openness();
  // Exactly 0 must pass this test: the hole then has radius 0 and the ring covers the whole
  // screen. The values -1 and 1 both mean there is nothing to cover.
  if (open < 0 || open >= 1) return;
  Vec2 c = ScreenCenter();
  float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
  // Farthest screen corner: the hole at full size uncovers the whole screen.
  float reach = 0;
  for (Vec2 corner : {Vec2{0, 0}, Vec2{w, 0}, Vec2{0, h}, Vec2{w, h}})
    reach = std::max(reach, std::hypot(corner.x - c.x, corner.y - c.y));
  float r = open * reach;
  // The outer rim is a polygon, and the middle of its edges lies nearer to the centre than its
  // corners. With 8 segments that is about 0.92 of the radius, so twice the reach still leaves
  // 1.85 times the reach and no screen corner shows.
  float outer = reach * 2.f + 1.f;
  // At least 8 segments, which also keeps a zero or negative value from the data out of the
  // divisions below.
  int n = std::max(8, segments);
  std::vector<engine::Vertex> verts;
  verts.reserve(static_cast<size_t>(n) * 6);
  for (int i = 0; i < n; ++i) {
    float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(n);
    Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
    // Each segment is a four-sided piece between hole and rim, cut into the triangles i0-o0-o1 and
    // i0-o1-i1. That makes six vertices per segment, 384 for the default 64.
    Vec2 i0 = c + d0 * r, i1 = c + d1 * r, o0 = c + d0 * outer, o1 = c + d1 * outer;
    for (Vec2 p : {i0, o0, o1, i0, o1, i1}) verts.push_back({p, color, {}});
  }
  out.Triangles(engine::Space::Screen, sortingLayerIndex(), sortingOrder, std::move(verts));
}

// ------------------------------------------------------------------ MyTransitionMask

void MyTransitionMask::Visit(engine::FieldVisitor& v) {
  v.Field("blockRaycast", blockRaycast);
  v.Field("imagesParent", imagesParent);
  v.Field("anim", anim);
  v.Field("center", center);
  v.Field("Player", Player);
  v.Field("isZoomInGame", isZoomInGame);
}

void MyTransitionMask::Awake() {
  // When CheckInstance refuses this component no hook is set, so eventHook_ stays 0 and OnDestroy
  // has nothing to remove.
  if (!CheckInstance()) return;
  // The order of preference is the assigned animator, then the one on the mask object, then the
  // first found among the children.
  if (!anim && imagesParent) anim.Reset(imagesParent->GetComponent<engine::FrameAnimator>());
  if (!anim) anim.Reset(GetComponentInChildren<engine::FrameAnimator>(true));
  if (engine::FrameAnimator* a = anim.get()) {
    // The handler holds a reference instead of a bare `this`, so an event that arrives after this
    // component is gone is ignored.
    engine::Ref<MyTransitionMask> self(this);
    eventHook_ = a->EventFired += [self](const std::string&, const std::string& ev) {
      MyTransitionMask* m = self.get();
      if (!m) return;
      if (ev == "DisableBlock") m->DisableBlock();
      else if (ev == "LoadScene") m->LoadScene();
      else if (ev == "TargetZoomOut") m->TargetZoomOut();
    };
  }
}

void MyTransitionMask::OnDestroy() {
  if (engine::FrameAnimator* a = anim.get(); a && eventHook_) a->EventFired.Remove(eventHook_);
}

void MyTransitionMask::Block(bool touches) {
  GameTool::FoundationServices::Gameplay().SetCanMovePlayer(false);
  // The touch blocker is optional; movement is blocked even when none is assigned.
  if (touches)
    if (engine::Object* b = blockRaycast.get()) b->SetActive(true);
}

void MyTransitionMask::AllowMovement() {
  auto& g = GameTool::FoundationServices::Gameplay();
  // While a death sequence runs, the end of a transition must not give control back to the player.
  if (!g.IsDeathSequenceRunning()) g.SetCanMovePlayer(true);
}

void MyTransitionMask::PlaceMask(Vec3 p, bool local) {
  engine::Object* m = imagesParent.get();
  if (!m) return;
  if (local) m->transform().SetLocalPosition(p);
  else m->transform().SetPosition(p);
}

void MyTransitionMask::PlayState(const std::string& s) {
  engine::FrameAnimator* a = anim.get();
  if (a && a->Play(s)) return;
  // Without its animation nothing would ever end the state (and movement would stay
  // blocked): finish it at once.
  engine::Log::Warning("MyTransitionMask " + object()->name() + ": no animator state \"" + s + "\"; finishing at once");
  // Other states, such as "None", have no follow-up, so for them the warning is all that happens.
  if (s == "FadeOut") DisableBlock();
  else if (s == "FadeIn") LoadScene();
}

void MyTransitionMask::ZoomAnimOut(float x, float y) {
  // Movement stops here and not in the sequence, which first waits 0.1 s and would let the player
  // move during that time.
  GameTool::FoundationServices::Gameplay().SetCanMovePlayer(false);
  StartSequence(OpenAfterDelay(x, y));
}

engine::Sequence MyTransitionMask::OpenAfterDelay(float x, float y) {
  co_await engine::Wait(0.1);
  Block(true);
  PlaceMask({x, y, -1});
  PlayState("FadeOut");
}

void MyTransitionMask::DisableBlock() {
  GameTool::FoundationServices::Ads().HideBanner();
  if (engine::Object* b = blockRaycast.get()) b->SetActive(false);
  AllowMovement();
}

void MyTransitionMask::ZoomInInGame(float x, float y, std::function<void()> action) {
  // From now on TargetZoomOut events move the mask to the player.
  isZoomInGame = true;
  Block(true);
  PlaceMask({x, y, -1});
  FadeInCompleted = std::move(action);  // before the state, which may end at once
  PlayState("FadeIn");
}

void MyTransitionMask::ZoomIn(float x, float y, bool isZeroPos, std::function<void()> action) {
  isZoomInGame = true;
  Block(true);
  // With isZeroPos, x and y are ignored. Otherwise (100, 200) puts the mask at (100, 150, -1).
  if (isZeroPos) PlaceMask({0, 10, 300}, true);
  else PlaceMask({x, y - 50, -1});
  FadeInCompleted = std::move(action);  // before the state, which may end at once
  PlayState("FadeIn");
}

void MyTransitionMask::LoadScene() {
  GameTool::FoundationServices::Ads().HideBanner();
  if (FadeInCompleted) {
    // Calling the member itself would destroy the function while it runs if the action assigns a
    // new FadeInCompleted.
    auto action = FadeInCompleted;  // the action may start another transition
    action();
  }
}

void MyTransitionMask::TargetZoomOut() {
  if (!isZoomInGame) return;
  if (engine::Object* p = Player.get()) PlaceMask(p->transform().position());
}

void MyTransitionMask::ZoomOutInCenter() {
  // Cleared before the state starts, so that TargetZoomOut events cannot pull the mask from the
  // centre to the player.
  isZoomInGame = false;
  Vec3 p = center ? center->transform().position() : transform().position();
  char pos[96];
  std::snprintf(pos, sizeof pos, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  engine::Log::Info(std::string("Transition pos:") + pos);
  Block(true);
  PlaceMask(p);
  PlayState("FadeOut");
}

void MyTransitionMask::UseNoneAnim() {
  // Touches and movement are released here because PlayState has no follow-up for "None" that
  // would do it.
  if (engine::Object* b = blockRaycast.get()) b->SetActive(false);
  AllowMovement();
  PlayState("None");
}

TWINROLL_COMPONENT(MyTransitionMask);
TWINROLL_COMPONENT(IrisMask);
