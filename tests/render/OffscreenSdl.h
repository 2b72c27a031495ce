// An offscreen SDL backend for the render tests that read back real pixels.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/RenderModule.h"
#include "platform/render/SdlBackend.h"

namespace engine::test {

/// Puts an offscreen SDL backend of `width` x `height` pixels on `render` and returns it; null
/// (with a failure naming SDL's error) when SDL cannot make one.
inline SdlBackend* UseOffscreenSdl(RenderModule* render, int width, int height) {
  SdlOptions o;
  o.width = width;
  o.height = height;
  o.offscreen = true;
  std::string err;
  auto b = SdlBackend::Create(o, &err);
  if (!b) {
    ADD_FAILURE() << "no offscreen SDL backend: " << err;
    return nullptr;
  }
  SdlBackend* sdl = b.get();
  render->SetBackend(std::move(b));
  return sdl;
}

}  // namespace engine::test
