/*
 * Answers a popup request by counting it and emitting a trace event.
 */
#include "backend/headless/simulated_rating.h"

#include "host/core/trace.h"

namespace headless {

void SimulatedRating::ForceShow() {
    ++showCount_;
    host::Trace::Current().Emit("popup", {{"kind", "rating"}});
}

}  // namespace headless
