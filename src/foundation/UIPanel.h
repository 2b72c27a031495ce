// A panel of a page: shown and hidden by the page switcher, with optional show and hide
// clips played by hand on real time (so panels move while the game is paused).
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

namespace engine {
class UiClipPlayer;
}

namespace GameTool {

class UIPanel : public engine::Component {
 public:
  TR_COMPONENT(UIPanel)

  /// A frozen panel is never hidden by a page change (cleared whenever it is enabled).
  bool freez = false;
  bool _isPlaying = false;
  /// Clip names of the panel's show and hide animations ("" for none).
  std::string show;
  std::string hide;
  std::string currentClip;
  /// The clip player, looked up on creation.
  engine::Ref<engine::UiClipPlayer> anim;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;

  /// Shows or hides the panel; `immediate` puts the clip at its end instead of playing it.
  void SetVisible(bool visible, bool immediate);
  /// Plays a clip of the panel's player (a timed sequence on real time).
  void Play(const std::string& clip);
  void PlayClip(const std::string& clip);
  /// Hides the panel's object.
  void DeActive();

 private:
  engine::Sequence ClipRoutine(std::string clip);
  engine::SequenceHandle clip_;
};

}  // namespace GameTool
