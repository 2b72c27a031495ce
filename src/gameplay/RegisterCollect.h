// Registers the camera, pickup and checkpoint component types with the component registry.
#pragma once

void RegisterCollectComponents();
