/*
 * Registers four component types, each under a string equal to its class name, so that the
 * registry knows them by name.
 */
#include "mechanics/Register.h"

#include "mechanics/Key.h"
#include "mechanics/OpenDoor.h"
#include "mechanics/gatCan.h"
#include "platform/data/ComponentRegistry.h"

using engine::ComponentRegistry;

void RegisterMechanicsComponents() {
  ComponentRegistry::Register<Key>("Key");
  ComponentRegistry::Register<OpenDoor>("OpenDoor");
  ComponentRegistry::Register<Door>("Door");
  ComponentRegistry::Register<gatCan>("gatCan");
}
