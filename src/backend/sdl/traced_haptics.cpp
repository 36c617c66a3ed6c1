/*
 * Forwards the haptic type to the current trace as given.
 */
#include "backend/sdl/traced_haptics.h"

#include "host/core/trace.h"

namespace sdl {

void TracedHaptics::PlayHaptic(int hapticType) {
    host::Trace::Current().Emit("haptic", {{"type", hapticType}});
}

}  // namespace sdl
