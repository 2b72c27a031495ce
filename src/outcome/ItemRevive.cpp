/*
 * Remembers the object's local position in Start and restores it on each RevivePlayer event while
 * the component is enabled.
 */
#include "outcome/ItemRevive.h"

#include "foundation/EventDispatcher.h"
#include "platform/data/ComponentRegistry.h"

using GameTool::EventDispatcher;
using GameTool::EventID;

void ItemRevive::Start() {
  firstPosition = transform().localPosition();
  started_ = true;
}

void ItemRevive::OnEnable() {
  EventDispatcher::RegisterListener(EventID::RevivePlayer, GameTool::EventCallback(this, &ItemRevive::OnRevive));
}

void ItemRevive::OnDisable() {
  EventDispatcher::RemoveListener(EventID::RevivePlayer, GameTool::EventCallback(this, &ItemRevive::OnRevive));
}

void ItemRevive::OnRevive() {
  // Before Start has run, firstPosition is still zero and would move the object there.
  if (started_) transform().SetLocalPosition(firstPosition);
}

TWINROLL_COMPONENT(ItemRevive);
