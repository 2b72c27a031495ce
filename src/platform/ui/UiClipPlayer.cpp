/*
 * Plays keyframed clips on a UI object and its children. Play finds a clip by name and applies its
 * first pose, Update feeds real frame time to Advance, and Advance applies the pose for the
 * accumulated time until the duration is reached. Each pose goes through Apply, which evaluates
 * every track and writes the result to its target. The playing clip is remembered by name and
 * looked up again on each step, so clips may be replaced or removed in between.
 */
#include "platform/ui/UiClipPlayer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {

void UiKey::Visit(FieldVisitor& v) {
  v.Field("time", time);
  v.Field("value", value);
  v.Field("smooth", smooth);
}

void UiTrack::Visit(FieldVisitor& v) {
  v.Field("path", path);
  v.Enum("property", property);
  v.Records("keys", keys);
}

Vec2 UiTrack::Evaluate(float t) const {
  if (keys.empty()) return {};
  // Evaluation relies on keys sorted by time, here and in the search below.
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    const UiKey &a = keys[i], &b = keys[i + 1];
    // Stops at the first segment ending at or after t. With keys at 0, 1, 1 and 2, t = 1 gives the
    // first key at 1, while any later time starts from the second, which makes a jump.
    if (t > b.time) continue;
    float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1.f;
    // Eases with zero slope at both ends: u = 0.25 becomes 0.0625 * 2.5 = 0.15625. The flag of the
    // earlier key decides.
    if (a.smooth) u = u * u * (3 - 2 * u);
    return Vec2::Lerp(a.value, b.value, u);
  }
  return keys.back().value;
}

void UIAnimationClip::Visit(FieldVisitor& v) {
  v.Field("name", name);
  v.Field("length", length);
  v.Records("tracks", tracks);
}

float UIAnimationClip::Duration() const {
  // An explicit length wins even over later keys: it can end a clip early or hold the last pose
  // for longer.
  if (length > 0) return length;
  float d = 0;
  for (auto& t : tracks)
    if (!t.keys.empty()) d = std::max(d, t.keys.back().time);
  return d;
}

UIAnimationClip& UIAnimationClip::Key(UiClipProperty p, float time, Vec2 value, const std::string& path, bool smooth) {
  UiTrack* track = nullptr;
  for (auto& t : tracks)
    if (t.property == p && t.path == path) track = &t;
  if (!track) {
    tracks.push_back({path, p, {}});
    // Taken after push_back, which may move the tracks in memory.
    track = &tracks.back();
  }
  UiKey k{time, value, smooth};
  // Finds the first key later than the new one, so keys may be added in any order and one with an
  // equal time goes after those present.
  auto it = std::upper_bound(track->keys.begin(), track->keys.end(), time,
                             [](float tm, const UiKey& key) { return tm < key.time; });
  track->keys.insert(it, k);
  return *this;
}

void UiClipPlayer::Visit(FieldVisitor& v) { v.Records("clips", clips); }

void UiClipPlayer::AddClip(UIAnimationClip c) {
  for (auto& existing : clips)
    if (existing.name == c.name) {
      // A clip of the same name is replaced in its slot, so names added this way stay unique.
      existing = std::move(c);
      return;
    }
  clips.push_back(std::move(c));
}

const UIAnimationClip* UiClipPlayer::FindClip(const std::string& name) const {
  for (auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

void UiClipPlayer::Apply(const UIAnimationClip& c, float t) {
  for (const UiTrack& tr : c.tracks) {
    Object* target = object();
    if (!tr.path.empty()) {
      Transform* found = transform().Find(tr.path);
      // A path that finds no child skips its own track; the others still apply.
      if (!found) continue;
      target = found->object();
    }
    Vec2 v = tr.Evaluate(t);
    switch (tr.property) {
      case UiClipProperty::AnchoredPosition:
        if (auto* rt = target->GetComponent<RectTransform>()) rt->SetAnchoredPosition(v);
        else target->transform().SetLocalPosition(v);
        break;
      case UiClipProperty::Scale:
        target->transform().SetLocalScale(v);
        break;
      case UiClipProperty::Alpha: {
        auto* g = target->GetComponent<CanvasGroup>();
        // The group is added on the first alpha track that needs it and stays on the object
        // afterwards.
        if (!g) g = target->AddComponent<CanvasGroup>();
        g->alpha = Clamp01(v.x);
        break;
      }
    }
  }
}

bool UiClipPlayer::Sample(const std::string& name, float t) {
  const UIAnimationClip* c = FindClip(name);
  if (!c) return false;
  Apply(*c, t);
  return true;
}

bool UiClipPlayer::PlaceAtEnd(const std::string& name) {
  const UIAnimationClip* c = FindClip(name);
  if (!c) return false;
  // Stops playback only if this very clip is running; another one carries on and may overwrite the
  // pose.
  if (playing_ == name) playing_.clear();
  Apply(*c, c->Duration());
  return true;
}

bool UiClipPlayer::Play(const std::string& name) {
  const UIAnimationClip* c = FindClip(name);
  if (!c) return false;
  playing_ = name;
  time_ = 0;
  // Outside a frame this is -1, which lets the next Update count at once instead of skipping.
  startedFrame_ = Engine::HasCurrent() && engine().inFrame() ? engine().time().frameCount : -1;
  Apply(*c, 0);
  return true;
}

void UiClipPlayer::Advance(float dt) {
  if (playing_.empty()) return;
  const UIAnimationClip* c = FindClip(playing_);
  if (!c) {
    playing_.clear();
    return;
  }
  time_ += dt;
  float len = c->Duration();
  if (time_ < len) {
    Apply(*c, time_);
    return;
  }
  Apply(*c, len);
  // The name is copied and playback cleared before the callbacks, so a listener can start the next
  // clip without it being wiped here.
  std::string done = playing_;
  playing_.clear();
  auto handlers = onComplete;
  for (auto& f : handlers)
    if (f) f(done);
}

void UiClipPlayer::Update() {
  // A clip started during this frame begins counting on the next one.
  if (startedFrame_ == engine().time().frameCount) return;
  Advance(engine().time().unscaledDeltaTime);
}

}  // namespace engine

TWINROLL_COMPONENT(engine::UiClipPlayer);
