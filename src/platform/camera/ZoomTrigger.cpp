/*
 * Registers ZoomTrigger as a component; its methods are defined in FollowCamera.cpp.
 */
#include "platform/camera/ZoomTrigger.h"

#include "platform/data/ComponentRegistry.h"
TWINROLL_COMPONENT(engine::ZoomTrigger);
