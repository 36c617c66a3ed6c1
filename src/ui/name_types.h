// Registration of the name source and the haptic components with the registry, so scene data
// can place and configure them.
#pragma once

// Registers NameGenerator and Vibrator. Safe to call again.
void RegisterNameTypes();
