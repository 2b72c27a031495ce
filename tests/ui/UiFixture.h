// A headless UI: an engine with scripted input, one scene and a canvas; no render backend.
#pragma once
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace uitest {

using namespace engine;

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedW_ = Screen::width;
    savedH_ = Screen::height;
    SetScreen(1920, 1080);
    engine.scenes().RegisterBuilder("ui", [](Scene&, const BuildEntry&, std::string&) { return true; });
    engine.scenes().LoadScene("ui");
    scene = engine.scenes().activeScene();
    canvasObj = scene->CreateObject("Canvas");
    canvas = canvasObj->AddComponent<Canvas>();
    events = &engine.Module<EventSystem>();
  }
  void TearDown() override {
    Screen::width = savedW_;
    Screen::height = savedH_;
  }
  static void SetScreen(int w, int h) {
    Screen::width = w;
    Screen::height = h;
  }
  /// A rectangle under `parent` (the canvas when null).
  RectTransform* Rt(const char* name, Object* parent, Vec2 amin, Vec2 amax, Vec2 pos, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    Object* o = scene->CreateObject(name, &(parent ? parent : canvasObj)->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = amin;
    rt->anchorMax = amax;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return rt;
  }
  /// A centred box with an Image.
  Image* Box(const char* name, Object* parent, Vec2 pos, Vec2 size) {
    auto* rt = Rt(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    return rt->object()->AddComponent<Image>();
  }
  /// Screen pixel of a canvas point given from the canvas centre, y up (at 1920x1080, scale 1).
  static Vec2 Px(float x, float y) { return {960 + x, 540 - y}; }
  void Frame(float dt = 1 / 60.f) { engine.Frame(dt); }

  Engine engine;
  Input& input = engine.Module<Input>();
  ScriptedInputSource& src = input.UseScriptedSource();
  Scene* scene = nullptr;
  Object* canvasObj = nullptr;
  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;

 private:
  int savedW_ = 0, savedH_ = 0;
};

inline void ExpectRect(const Rect& got, const Rect& want, float tol = 0.01f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.w, want.w, tol);
  EXPECT_NEAR(got.h, want.h, tol);
}

}  // namespace uitest
