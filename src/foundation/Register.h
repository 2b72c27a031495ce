// Registers every component type of the foundation layer with the component registry.
#pragma once

void RegisterFoundationComponents();
