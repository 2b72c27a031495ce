// A full-screen message shown when a scene file could not be loaded, so a broken level
// tells the player (and the level author) what is wrong instead of showing nothing.
#pragma once
#include "platform/core/Scene.h"

namespace app {
void ShowErrorOverlay(engine::Scene& scene);
}
