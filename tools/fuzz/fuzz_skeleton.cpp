// Character rigs: parsing, then posing every skin and animation and drawing the result.
#include <cstdint>

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonData.h"
#include "platform/render/DrawList.h"

using namespace engine;

// Parses the input as a rig, switches through its skins, then steps each animation and draws the
// pose after every step. One skeleton, one animation state and one draw list serve the whole run,
// so each animation starts from what the one before left behind.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto rig = SkeletonData::FromJson(std::string(reinterpret_cast<const char*>(data), size), "fuzz", &error);
  if (!rig) return 0;
  Skeleton skeleton(rig);
  AnimationState state(rig);
  DrawList out;
  for (const std::string& skin : rig->SkinNames()) skeleton.SetSkin(skin);
  for (const std::string& name : rig->AnimationNames()) {
    state.SetAnimation(0, name, true);
    for (float dt : {0.f, 0.1f, 0.37f, 2.f}) {
      state.Update(dt);
      state.Apply(skeleton);
      skeleton.UpdateWorldTransform(Affine{});
      out.Clear();
      skeleton.Draw(out, Space::World, 0, 0);
    }
  }
  return 0;
}
