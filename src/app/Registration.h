// Registers every component type of the engine and the game with the registry.
#pragma once

namespace app {
void RegisterAll();
}
