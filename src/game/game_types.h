// Registers every game component type with the registry, so scene data can place them and
// Invoke can call their operations by name. Call once before loading game content.
#pragma once

void RegisterGameTypes();
