// A running engine with one empty scene, a camera and the null backend.
#pragma once
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderModule.h"

namespace engine::test {

// Gives each test its own engine, ready to draw: SetUp loads a scene whose builder adds nothing,
// installs a 1280 x 720 backend and places a camera tagged MainCamera. A derived fixture must call
// this SetUp before it changes the backend or the camera. Create and Frames then fill and step the
// scene that was loaded.
class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.scenes().RegisterBuilder("Test", [](Scene&, const BuildEntry&, std::string&) { return true; });
    engine.scenes().LoadScene("Test");
    render = &engine.Module<RenderModule>();
    auto nb = std::make_unique<NullBackend>(1280, 720);
    // Taken before the move below, which leaves nb empty.
    null = nb.get();
    render->SetBackend(std::move(nb));
    camObj = Create("Main Camera");
    camObj->SetTag("MainCamera");
    camera = camObj->AddComponent<Camera>();
  }
  Object* Create(const std::string& name) { return engine.scenes().activeScene()->CreateObject(name); }
  void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  Engine engine;
  RenderModule* render = nullptr;
  NullBackend* null = nullptr;
  Object* camObj = nullptr;
  Camera* camera = nullptr;
};

}  // namespace engine::test
