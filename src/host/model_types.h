// Registration of the input-facing, UI, render and audio model components, so scene data can
// place them by type name.
#pragma once

namespace host {

void RegisterModelTypes();

}  // namespace host
