/*
 * Ties a skeleton and its animation tracks to an engine object. Initialize builds both from
 * library data or from data handed in; Update then moves the tracks' time forward, and Draw poses
 * the skeleton, computes its world transforms and emits the commands. Setting an animation or a
 * skin first tries to build from dataName, so those calls also work before Awake. The set-up
 * bounds are stored for WorldBounds and have to be measured again after a skin change.
 */
#include "platform/anim/SkeletonAnimation.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {

// The skeleton, its tracks and the stored bounds are not visited; Initialize rebuilds them from
// these fields.
void SkeletonAnimation::Visit(FieldVisitor& v) {
  v.Field("dataName", dataName);
  v.Field("initialSkinName", initialSkinName);
  v.Field("animationName", animationName);
  v.Field("loop", loop);
  v.Field("timeScale", timeScale);
  v.Field("unscaledTime", unscaledTime);
  v.Field("flipX", flipX);
  v.Field("color", color);
  v.Field("defaultMix", defaultMix);
  v.Field("drawInWorld", drawInWorld);
  v.Field("sortingLayerName", sortingLayerName);
  v.Field("sortingOrder", sortingOrder);
}

// Without overwrite, a skeleton built by an earlier call is kept together with the tracks set on
// it.
void SkeletonAnimation::Awake() { Initialize(false); }

bool SkeletonAnimation::Initialize(bool overwrite) {
  if (valid() && !overwrite) return true;
  if (dataName.empty()) return false;
  auto d = SkeletonLibrary::Get(dataName);
  // On failure an existing skeleton stays in use, even with overwrite.
  if (!d) return false;
  Initialize(d);
  return true;
}

// The data must not be null, as the Skeleton constructor reads it at once. A rebuild replaces the
// state too, so running tracks and handlers attached to the old state are lost.
void SkeletonAnimation::Initialize(std::shared_ptr<const SkeletonData> data) {
  data_ = std::move(data);
  skeleton_ = std::make_unique<Skeleton>(data_);
  state_ = std::make_unique<AnimationState>(data_);
  state_->defaultMix = defaultMix;
  if (!initialSkinName.empty() && !skeleton_->SetSkin(initialSkinName))
    Log::Warning("SkeletonAnimation: \"" + data_->name + "\" has no skin \"" + initialSkinName + "\"");
  // Measured after the skin is applied, because the skin decides which attachments count.
  setupBounds_ = skeleton_->SetupBounds();
  if (!animationName.empty()) state_->SetAnimation(0, animationName, loop);
}

AnimationState& SkeletonAnimation::state() {
  if (!state_ && !Initialize(false)) {
    // Without data: a harmless empty state, so callers need not check.
    static AnimationState* empty = [] {
      // One instance serves all components without data and is not freed, so whatever a caller
      // adds to it is shared between them.
      auto d = std::make_shared<SkeletonData>();
      d->name = "(none)";
      d->bones.push_back(BoneData{"root"});
      return new AnimationState(d);
    }();
    return *empty;
  }
  return *state_;
}

void SkeletonAnimation::Update() {
  if (!valid()) return;
  const Time& t = engine().time();
  Advance(unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void SkeletonAnimation::Advance(float dt) {
  if (!state_) return;
  // Copied again on each advance, so a change to the public field takes effect without a rebuild.
  state_->defaultMix = defaultMix;
  state_->Update(dt * timeScale);
}

void SkeletonAnimation::UpdatePose() {
  if (!valid()) return;
  Transform* tr = object() ? &transform() : nullptr;
  Vec2 pos = tr ? tr->position().xy() : Vec2{};
  float rot = tr ? tr->rotation() : 0.f;
  Vec2 scale = tr ? tr->lossyScale() : Vec2{1, 1};
  if (flipX) scale.x = -scale.x;
  UpdatePose(Affine::TRS(pos, rot, scale));
}

void SkeletonAnimation::UpdatePose(const Affine& root) {
  if (!valid()) return;
  // Apply must come first: the world matrices are computed from the local bone values it writes.
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform(root);
}

void SkeletonAnimation::Draw(DrawList& out) {
  if (!valid() || !drawInWorld) return;
  // Posing here rather than in Update means an object moved later in the frame is drawn where it
  // ended up.
  UpdatePose();
  skeleton_->Draw(out, Space::World, sortingLayerIndex(), sortingOrder, color);
}

Rect SkeletonAnimation::WorldBounds() const {
  if (!valid() || !object() || !drawInWorld) return {};
  Vec2 p = transform().position().xy();
  Vec2 s = transform().lossyScale();
  float k = std::max(std::fabs(s.x), std::fabs(s.y));
  // Generous: animations move parts around the set-up pose.
  Rect b = setupBounds_;
  // Takes the farthest side of the set-up bounds from the origin. Bounds {-1, 0, 2, 3} at scale 1
  // give 3, so r is 4.5 and the result a 9 by 9 square around the object. A corner lies at most
  // 1.41 times that extent away, so the set-up pose also fits at any rotation.
  float r = std::max({std::fabs(b.x), std::fabs(b.y), std::fabs(b.x + b.w), std::fabs(b.y + b.h)}) * 1.5f * k;
  return {p.x - r, p.y - r, 2 * r, 2 * r};
}

std::shared_ptr<TrackEntry> SkeletonAnimation::SetAnimation(int track, const std::string& name, bool lp) {
  // A build made here also starts animationName on track 0 before the requested animation is set.
  if (!valid()) Initialize(false);
  if (!valid()) return nullptr;
  state_->defaultMix = defaultMix;
  return state_->SetAnimation(track, name, lp);
}

std::shared_ptr<TrackEntry> SkeletonAnimation::AddAnimation(int track, const std::string& name, bool lp, float delay) {
  if (!valid()) Initialize(false);
  if (!valid()) return nullptr;
  state_->defaultMix = defaultMix;
  return state_->AddAnimation(track, name, lp, delay);
}

void SkeletonAnimation::ClearTrack(int track) {
  if (state_) state_->ClearTrack(track);
}

void SkeletonAnimation::ClearTracks() {
  if (state_) state_->ClearTracks();
}

bool SkeletonAnimation::HasAnimation(const std::string& name) const {
  return data_ && data_->FindAnimation(name) != nullptr;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::GetCurrent(int track) const {
  return state_ ? state_->GetCurrent(track) : nullptr;
}

bool SkeletonAnimation::SetSkin(const std::string& name) {
  if (!valid()) Initialize(false);
  if (!valid()) {
    // Remembered although the call fails, so a later Initialize applies this skin.
    initialSkinName = name;
    return false;
  }
  if (!skeleton_->SetSkin(name)) {
    Log::Warning("SkeletonAnimation: \"" + data_->name + "\" has no skin \"" + name + "\"");
    return false;
  }
  initialSkinName = name;
  setupBounds_ = skeleton_->SetupBounds();
  return true;
}

bool SkeletonAnimation::SetSkins(const std::vector<std::string>& names) {
  if (!valid()) Initialize(false);
  if (!valid()) return false;
  if (!skeleton_->SetSkins(names)) {
    std::string all;
    for (auto& n : names) all += (all.empty() ? "" : ", ") + n;
    Log::Warning("SkeletonAnimation: \"" + data_->name + "\" lacks a skin among {" + all + "}");
    return false;
  }
  // The combination is not stored in initialSkinName, so a rebuild goes back to that single skin.
  setupBounds_ = skeleton_->SetupBounds();
  return true;
}

void SkeletonAnimation::SetSkin(const Skin& skin) {
  if (!valid()) Initialize(false);
  // With no skeleton to hold it, the given skin is dropped and not remembered.
  if (!valid()) return;
  skeleton_->SetSkin(skin);
  setupBounds_ = skeleton_->SetupBounds();
}

const std::string& SkeletonAnimation::skinName() const {
  static const std::string none;
  return skeleton_ ? skeleton_->skinName() : none;
}

void SkeletonAnimation::SetToSetupPose() {
  if (skeleton_) skeleton_->SetToSetupPose();
}

}  // namespace engine

TWINROLL_COMPONENT(engine::SkeletonAnimation);
