// Registers the audio module with the engine: the sound manager's component type, the names of
// the haptic types (so scene data may give them by name), and the procedural clips' maker.
#pragma once

void RegisterAudioTypes();
