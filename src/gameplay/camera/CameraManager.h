// Switches the parallax scenery on whenever the camera manager is switched on.
#pragma once
#include "gameplay/camera/Background_Parallax.h"

class CameraManager : public engine::Component {
 public:
  TR_COMPONENT(CameraManager)
  engine::Ref<Background_Parallax> parallax;

  void Visit(engine::FieldVisitor& v) override { v.Field("parallax", parallax); }
  void OnEnable() override {
    if (Background_Parallax* p = parallax.get()) p->SetEnabled(true);
  }
};
