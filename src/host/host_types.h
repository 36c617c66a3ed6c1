// Registers the engine layer's own component types and enumerations with the registry (colliders,
// UI and render models, eases, ...). Call once before loading content; calling again is harmless.
#pragma once

namespace host {

void RegisterHostTypes();

}  // namespace host
