/*
 * The saw is placed on its starting stop, then steps towards the next one and advances the index
 * on arrival. Steps come from two sources, the frame update and the lever's callback, and both use
 * the same move and turn methods. The start delay holds back only the travel: turning does not
 * look at `isMove`.
 */
#include "mechanics/movers/MoveListPoint.h"

#include <cmath>

#include "mechanics/buttons/ItemButtonBase.h"
#include "mechanics/buttons/Levers.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

void MoveListPoint::Visit(FieldVisitor& v) {
  v.Field("speedRotate", speedRotate);
  v.Field("directionRotate", directionRotate);
  v.Field("speedMove", speedMove);
  v.Field("timeStartDelayMove", timeStartDelayMove);
  v.Field("listPosMove", listPosMove);
  v.Field("sawTransform", sawTransform);
  v.Field("canControl", canControl);
  v.Field("button", button);
  v.Field("toggle", toggle);
  v.Field("indexTransformMove", indexTransformMove);
  v.Field("isMove", isMove);
}

void MoveListPoint::Start() { SetUpStart(); }

void MoveListPoint::SetUpStart() {
  size_t n = listPosMove.size();
  // An index outside the list skips the placement. With -1 the saw stays where it stands and then
  // heads for stop 0.
  if (indexTransformMove >= 0 && static_cast<size_t>(indexTransformMove) < n && sawTransform) {
    if (Object* stop = listPosMove[static_cast<size_t>(indexTransformMove)].get())
      sawTransform->transform().SetPosition(stop->transform().position().xy());
  }
  // Must follow the placement, which needs the old index. With four stops and index 3, the saw is
  // put on stop 3 and heads for stop 0.
  CheckIndexMove();
  StartSequence(DelayMove());
  if (ItemToggleBase* lever = toggle.get()) {
    // The side is remembered because `isRight` may have changed by the time the callback has to be
    // removed.
    subscribedLeft_ = lever->isRight;
    subscribed_ = lever;
    if (subscribedLeft_) lever->callbackLeft.Add(this, [this] { LeverStep(); });
    else lever->callbackRight.Add(this, [this] { LeverStep(); });
  }
}

void MoveListPoint::OnDestroy() {
  // The stored pointer is only compared, never followed. Removal happens only if `toggle` still
  // refers to the lever that was subscribed to.
  if (ItemToggleBase* lever = toggle.get(); lever && lever == subscribed_) {
    if (subscribedLeft_) lever->callbackLeft.Remove(this);
    else lever->callbackRight.Remove(this);
  }
  subscribed_ = nullptr;
}

Sequence MoveListPoint::DelayMove() {
  if (timeStartDelayMove > 0) co_await Wait(timeStartDelayMove);
  isMove = true;
}

void MoveListPoint::LeverStep() {
  Rotate();
  Move();
}

void MoveListPoint::Update() {
  ItemButtonBase* b = button.get();
  // Without `canControl` it runs on its own. With it, a button lets it run while unpressed, and
  // with no button only the lever's callbacks move it.
  if (!canControl || (b && !b->isPress)) {
    Move();
    Rotate();
  }
}

void MoveListPoint::CheckIndexMove() {
  int n = static_cast<int>(listPosMove.size());
  indexTransformMove = n > 0 ? (indexTransformMove + 1) % n : 0;
  // The remainder of a negative number stays negative in C++: index -6 with four stops gives -5 %
  // 4 = -1, which is raised to 0 here.
  if (indexTransformMove < 0) indexTransformMove = 0;
}

void MoveListPoint::Move() {
  if (!isMove || !sawTransform || listPosMove.empty()) return;
  Object* stop = listPosMove[static_cast<size_t>(indexTransformMove) % listPosMove.size()].get();
  if (!stop) return;
  Vec2 to = stop->transform().position().xy();
  mech::MoveTowards(sawTransform->transform(), to, speedMove * engine().time().deltaTime);
  // The exact comparison relies on MoveTowards landing on the stop itself once it is within one
  // step.
  if (sawTransform->transform().position().xy() == to) CheckIndexMove();
}

void MoveListPoint::Rotate() {
  if (!sawTransform || listPosMove.empty()) return;
  Object* stop = listPosMove[static_cast<size_t>(indexTransformMove) % listPosMove.size()].get();
  if (!stop) return;
  Vec2 me = transform().position().xy();
  Vec2 to = stop->transform().position().xy();
  float amount = speedRotate * static_cast<float>(directionRotate) * engine().time().deltaTime;
  Transform& saw = sawTransform->transform();
  // On a slanted leg `directionRotate` alone sets the sense of the turn. On a level or upright leg
  // the side of the stop decides too: with 180 degrees per second, direction 1 and a 0.02 s frame,
  // a stop to the right gives -3.6 degrees and one to the left 3.6.
  if (me.x != to.x && me.y != to.y) saw.Rotate(amount);
  else if (me.x != to.x) saw.Rotate(to.x > me.x ? -amount : amount);
  else saw.Rotate(to.y > me.y ? -amount : amount);
}

TWINROLL_COMPONENT(MoveListPoint);
