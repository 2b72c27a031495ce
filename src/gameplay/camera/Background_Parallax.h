// Parallax scenery: each physics step every background layer eases against the camera's
// motion by a factor of minus its depth (z), horizontally and/or vertically.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/render/Camera.h"

class Background_Parallax : public engine::Component {
 public:
  TR_COMPONENT(Background_Parallax)
  /// The camera watched (the main camera when unset).
  engine::Ref<engine::Camera> mainCam;
  /// The layers moved.
  std::vector<engine::Ref<engine::Object>> backgrounds;
  /// The camera position remembered after the last step.
  engine::Vec3 startCamPos{};
  /// Per-layer size (scene data).
  std::vector<float> parallaxSize;
  float smoothHorizontal = 0.8f;
  float smoothVertical = 0.2f;
  bool xParallax = true;
  bool yParallax = false;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void FixedUpdate() override;

  /// The watched camera.
  engine::Camera* camera() const;

 private:
  bool started_ = false;
};
