/*
 * Holds just the component macro; the behaviour is inline in the header.
 */
#include "gameplay/camera/CameraManager.h"

#include "platform/data/ComponentRegistry.h"
TWINROLL_COMPONENT(CameraManager);
