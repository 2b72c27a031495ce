/*
 * Advances `pos` by a fixed amount per frame, whatever the frame time, and overwrites x with it;
 * by default -20.01 wraps to -0.01.
 */
#include "gameplay/camera/BackgroundScroll.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

void BackgroundScroll::Visit(FieldVisitor& v) {
  v.Field("speed", speed);
  v.Field("tileSize", tileSize);
  v.Field("pos", pos);
}

void BackgroundScroll::Update() {
  pos += speed;
  if (pos < -tileSize) pos += tileSize;
  Vec3 p = transform().position();
  transform().SetPosition(Vec3(pos, p.y, p.z));
}

TWINROLL_COMPONENT(BackgroundScroll);
