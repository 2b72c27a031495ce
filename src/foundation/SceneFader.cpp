/*
 * Ramps the alpha of one image frame by frame, in a coroutine run by the component. Enabling the
 * component starts the ramp from opaque to clear, while LoadScene ramps to opaque, empties the
 * event bus and then loads the scene.
 */
#include "foundation/SceneFader.h"

#include "foundation/EventDispatcher.h"
#include "foundation/LoadingSceneManager.h"
#include "platform/core/Engine.h"
#include <algorithm>
#include "platform/core/FieldVisitor.h"
#include "platform/ui/Graphic.h"
#include "platform/data/ComponentRegistry.h"

void SceneFader::Visit(engine::FieldVisitor& v) {
  v.Field("fadeOutUIImage", fadeOutUIImage);
  v.Field("fadeSpeed", fadeSpeed);
}

void SceneFader::SetAlpha(float a) {
  if (engine::Image* img = fadeOutUIImage.get()) img->color.a = a;
}

void SceneFader::OnEnable() { StartSequence(Fade(FadeDirection::In)); }

engine::Sequence SceneFader::Fade(FadeDirection direction) {
  engine::Image* img = fadeOutUIImage.get();
  if (!img) co_return;
  if (direction == FadeDirection::Out) {
    img->SetEnabled(true);
    float alpha = 0;
    SetAlpha(alpha);
    while (alpha < 1) {
      co_await engine::NextFrame();
      // At speed 0.8 a full ramp lasts 1.25 s; with 0.1 s frames each step adds 0.08, and min cuts
      // the thirteenth from 1.04 to 1.
      alpha = std::min(1.f, alpha + engine().time().deltaTime * fadeSpeed);
      SetAlpha(alpha);
    }
  } else {
    float alpha = 1;
    SetAlpha(alpha);
    while (alpha > 0) {
      co_await engine::NextFrame();
      alpha = std::max(0.f, alpha - engine().time().deltaTime * fadeSpeed);
      SetAlpha(alpha);
    }
    // Fetched again because frames have passed since img was read.
    if ((img = fadeOutUIImage.get())) img->SetEnabled(false);
  }
}

void SceneFader::LoadScene(const std::string& sceneName) { StartSequence(FadeAndLoad(sceneName)); }

engine::Sequence SceneFader::FadeAndLoad(std::string sceneName) {
  co_await Fade(FadeDirection::Out);
  GameTool::EventDispatcher::ClearAllListener();
  GameTool::LoadingSceneManager::LoadScene(sceneName);
}

TWINROLL_COMPONENT(SceneFader);
