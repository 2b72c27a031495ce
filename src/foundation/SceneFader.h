// A full-screen image that fades away when enabled and fades in before a scene load.
#pragma once
#include <string>

#include "platform/core/Component.h"

namespace engine {
class Image;
}

class SceneFader : public engine::Component {
 public:
  TR_COMPONENT(SceneFader)
  enum class FadeDirection { In = 0, Out = 1 };

  engine::Ref<engine::Image> fadeOutUIImage;
  /// Alpha units per second.
  float fadeSpeed = 0.8f;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;

  /// Fades out, empties every event-bus listener, then loads the scene at once.
  void LoadScene(const std::string& sceneName);

 private:
  engine::Sequence Fade(FadeDirection direction);
  engine::Sequence FadeAndLoad(std::string sceneName);
  void SetAlpha(float a);
};
