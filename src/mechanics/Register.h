// Registers every component type of the level mechanics with the component registry.
#pragma once

void RegisterMechanicsComponents();
