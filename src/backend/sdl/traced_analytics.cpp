/*
 * Forwards each progression event to the current trace, writing the status by name and the text
 * unchanged.
 */
#include "backend/sdl/traced_analytics.h"

#include "host/core/trace.h"

namespace sdl {

void TracedAnalytics::ProgressionEvent(host::ProgressionStatus status, const std::string& text) {
    host::Trace::Current().Emit("analytics",
                                {{"status", host::ProgressionStatusName(status)}, {"level", text}});
}

}  // namespace sdl
