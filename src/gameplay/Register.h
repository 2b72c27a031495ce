// Registers every component type of the gameplay layer with the component registry.
#pragma once

/// Also installs the gameplay hooks the foundation calls (gameplay::InstallFoundationHooks).
void RegisterGameplayComponents();
