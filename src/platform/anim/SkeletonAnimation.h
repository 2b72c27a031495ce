// SkeletonAnimation: the component that plays and draws a skeleton on its object.
//
//   auto* sa = obj->AddComponent<SkeletonAnimation>();
//   sa->dataName = "red"; sa->initialSkinName = "R0"; sa->animationName = "idle";
//   auto e = sa->SetAnimation(0, "laugh", false);
//   e->Complete += [sa](TrackEntry&) { sa->SetAnimation(0, "idle", true); };
//   sa->state().Event += [](TrackEntry&, const Event& ev) { ... ev.name ... };
//
// Time advances in Update by the frame's game time (or real time with `unscaledTime`),
// times `timeScale`. The pose is built when drawn, under the object's world transform.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/render/Renderable.h"

namespace engine {

class SkeletonAnimation : public Renderable {
 public:
  TR_COMPONENT(SkeletonAnimation)

  /// Skeleton file name in assets/anim (without .json).
  std::string dataName;
  /// Skin applied when the skeleton is built ("" = default attachments only).
  std::string initialSkinName;
  /// Animation started on track 0 when the skeleton is built ("" = none).
  std::string animationName;
  bool loop = true;
  /// Playback speed of the whole skeleton.
  float timeScale = 1;
  /// Advance by real time (menus over a frozen game).
  bool unscaledTime = false;
  /// Mirror horizontally (facing left).
  bool flipX = false;
  /// Multiplies every colour drawn.
  Color color = Color::White();
  /// Cross-fade between animations replacing each other on a track.
  float defaultMix = 0;
  /// Draws itself in the world. Off when another component on the object draws the pose
  /// (a UI graphic showing the skeleton inside its rectangle); it then has no world bounds.
  bool drawInWorld = true;

  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void Draw(DrawList& out) override;
  Rect WorldBounds() const override;

  /// Builds (or rebuilds with `overwrite`) the skeleton from `dataName`. Returns false when
  /// the data cannot be loaded. Called by Awake; safe to call before.
  bool Initialize(bool overwrite = false);
  /// Builds the skeleton from data already in memory.
  void Initialize(std::shared_ptr<const SkeletonData> data);
  bool valid() const { return skeleton_ != nullptr; }

  Skeleton* skeleton() { return skeleton_.get(); }
  AnimationState& state();
  const std::shared_ptr<const SkeletonData>& data() const { return data_; }

  // Shortcuts to the state.
  std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
  std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop, float delay = 0);
  void ClearTrack(int track);
  void ClearTracks();
  bool HasAnimation(const std::string& name) const;
  std::shared_ptr<TrackEntry> GetCurrent(int track) const;

  /// Applies a named skin; false (and a log line) when unknown.
  bool SetSkin(const std::string& name);
  /// Applies a combination of skins (e.g. {"R3", "hat_party"}).
  bool SetSkins(const std::vector<std::string>& names);
  /// Applies a skin built elsewhere (Skin::Combine).
  void SetSkin(const Skin& skin);
  const std::string& skinName() const;
  /// Resets bones and slots to the set-up pose (the tracks keep playing).
  void SetToSetupPose();

  /// Advances by `dt` seconds as Update would (tools and tests).
  void Advance(float dt);
  /// Poses the skeleton from the tracks and computes world transforms now.
  void UpdatePose();
  /// Poses the skeleton from the tracks under `root` (skeleton space -> any space).
  void UpdatePose(const Affine& root);
  /// Bounds of the set-up pose with the active skin, in skeleton space.
  const Rect& setupBounds() const { return setupBounds_; }

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  Rect setupBounds_{};
};

}  // namespace engine
