// A real engine with one code-built scene, for the tween tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/TweenAll.h"

namespace engine::test {

class TweenFixture : public ::testing::Test {
 protected:
  TweenFixture() {
    engine.scenes().RegisterBuilder("t", [](Scene&, const BuildEntry&, std::string&) { return true; });
    engine.scenes().LoadScene("t");
    scene = engine.scenes().activeScene();
    obj = scene->CreateObject("box");
  }

  /// Runs frames of `dt` real seconds until `seconds` have passed.
  void Run(float seconds, float dt = 0.125f) {
    int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }
  float X() const { return obj->transform().position().x; }
  TweenManager& tweens() { return engine.Module<TweenManager>(); }

  Engine engine;
  Scene* scene = nullptr;
  Object* obj = nullptr;
  std::vector<std::string> log;  // callback order
};

}  // namespace engine::test
