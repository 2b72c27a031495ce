// Small pieces of the home and splash scenes' look.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

/// The home scene's world backdrop: the picture of the chapter the saved level is in (the
/// same choice as the victory panel's background, VictoryPanel::BackgroundIndex).
class HomeBackground : public engine::Component {
 public:
  TR_COMPONENT(HomeBackground)
  std::vector<std::string> listBG;
  void Visit(engine::FieldVisitor& v) override { v.Field("listBG", listBG); }
  void Start() override;
};

/// Fills its Image from 0 to 1 over `duration` real seconds (the splash's loading bar).
class LoadingBar : public engine::Component {
 public:
  TR_COMPONENT(LoadingBar)
  float duration = 3.5f;
  void Visit(engine::FieldVisitor& v) override { v.Field("duration", duration); }
  void Update() override;

 private:
  float t_ = 0;
};

/// Development aid for pictures of the home scene: sets how the victory panel opens (as a
/// level would before loading the home scene) when it wakes, so it must come first.
class ResultPreview : public engine::Component {
 public:
  TR_COMPONENT(ResultPreview)
  bool isHome = false, isLose = false;
  int coinCollectOfLevel = 0;
  void Visit(engine::FieldVisitor& v) override {
    v.Field("isHome", isHome);
    v.Field("isLose", isLose);
    v.Field("coinCollectOfLevel", coinCollectOfLevel);
  }
  void Awake() override;
};
