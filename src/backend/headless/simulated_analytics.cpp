/*
 * Counts initialisations without tracing them, and stores each progression event in call order
 * before emitting it, with the status as its name.
 */
#include "backend/headless/simulated_analytics.h"

#include "host/core/trace.h"

namespace headless {

void SimulatedAnalytics::Initialize() {
    ++initializeCount_;
}

void SimulatedAnalytics::ProgressionEvent(host::ProgressionStatus status, const std::string& text) {
    events_.push_back({status, text});
    host::Trace::Current().Emit("analytics",
                                {{"status", host::ProgressionStatusName(status)}, {"level", text}});
}

}  // namespace headless
