/*
 * Puts TouchManager and SwipeInput into the global registry by name; SwipeInput also hands over
 * its Describe step.
 */
#include "game/player/input_types.h"

#include "game/player/swipe_input.h"
#include "game/player/touch_manager.h"
#include "host/core/registry.h"

void RegisterInputTypes() {
    host::Registry& r = host::Registry::Global();
    r.Register<TouchManager>("TouchManager");
    r.Register<SwipeInput>("SwipeInput", &SwipeInput::Describe);
}
