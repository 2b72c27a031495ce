// Registers every component type of the gameplay layer with the component registry.
#pragma once

void RegisterGameplayComponents();
