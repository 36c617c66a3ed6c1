/*
 * Appends each haptic type to a list in call order, then emits it to the trace.
 */
#include "backend/headless/simulated_haptics.h"

#include "host/core/trace.h"

namespace headless {

void SimulatedHaptics::PlayHaptic(int hapticType) {
    played_.push_back(hapticType);
    host::Trace::Current().Emit("haptic", {{"type", hapticType}});
}

}  // namespace headless
