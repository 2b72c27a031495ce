/*
 * Drives a panel's active flag together with its optional show and hide clips. SetVisible chooses
 * between playing a clip, jumping to its end and switching the object directly; PlayClip replaces
 * the running sequence with ClipRoutine, which samples the clip once a frame. A played hide
 * switches the object off only when the routine ends, so until then activeSelf is still true.
 */
#include "foundation/UIPanel.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiClipPlayer.h"
#include "platform/data/ComponentRegistry.h"

namespace GameTool {

void UIPanel::Visit(engine::FieldVisitor& v) {
  v.Field("freez", freez);
  v.Field("show", show);
  v.Field("hide", hide);
  v.Field("anim", anim);
}

void UIPanel::Awake() {
  if (!anim) anim.Reset(GetComponent<engine::UiClipPlayer>());
}

void UIPanel::OnEnable() { freez = false; }

void UIPanel::SetVisible(bool visible, bool immediate) {
  engine::Object* o = object();
  engine::UiClipPlayer* player = anim.get();
  // A panel still playing its hide clip looks active but is on its way out: showing it
  // again cancels the hide, or the clip's end would switch off a panel of the new page.
  bool leaving = _isPlaying && !hide.empty() && currentClip == hide;
  if (visible && leaving && o->activeSelf()) {
    if (clip_) StopSequence(clip_);
    clip_ = {};
    _isPlaying = false;
    currentClip.clear();
    if (show.empty()) {
      // With no show clip to set the pose, the hide clip's first frame undoes the part already
      // played.
      if (player) player->Sample(hide, 0);
    } else if (immediate) {
      if (player) player->PlaceAtEnd(show);
    } else {
      PlayClip(show);
    }
    return;
  }
  if (o->activeSelf() == visible) return;
  if (visible) {
    o->SetActive(true);
    if (!show.empty()) {
      if (immediate) {
        if (player) player->PlaceAtEnd(show);
      } else {
        PlayClip(show);
      }
    }
    return;
  }
  // The clip needs an object that is active in the hierarchy: PlayClip starts nothing otherwise,
  // and the panel would stay switched on.
  if (!hide.empty() && player && player->HasClip(hide) && !immediate && o->activeInHierarchy()) {
    PlayClip(hide);
    return;
  }
  if (!hide.empty() && player) player->PlaceAtEnd(hide);
  _isPlaying = false;
  o->SetActive(false);
}

void UIPanel::Play(const std::string& clip) { PlayClip(clip); }

void UIPanel::PlayClip(const std::string& clip) {
  if (clip_) StopSequence(clip_);
  clip_ = {};
  if (!object()->activeInHierarchy()) return;
  clip_ = StartSequence(ClipRoutine(clip));
}

engine::Sequence UIPanel::ClipRoutine(std::string clip) {
  engine::UiClipPlayer* player = anim.get();
  const engine::UIAnimationClip* c = player ? player->FindClip(clip) : nullptr;
  currentClip = clip;
  _isPlaying = true;
  if (c) {
    float length = c->Duration();
    float t = 0;
    player->Sample(clip, 0);
    while (t < length) {
      co_await engine::NextFrame();
      // The player is fetched again after each wait because it may have gone in the meantime.
      if (!(player = anim.get())) break;
      t += engine().time().unscaledDeltaTime;
      // Clamped so the clip ends exactly on its last pose: with a length of 0.5, times 0.49 and
      // then 0.52 sample 0.49 and 0.5.
      player->Sample(clip, t < length ? t : length);
    }
  }
  _isPlaying = false;
  if (clip == hide) object()->SetActive(false);
}

void UIPanel::DeActive() { object()->SetActive(false); }

}  // namespace GameTool

TWINROLL_COMPONENT(GameTool::UIPanel);
