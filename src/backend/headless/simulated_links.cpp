/*
 * Appends each link to a list in call order, then emits it to the trace.
 */
#include "backend/headless/simulated_links.h"

#include "host/core/trace.h"

namespace headless {

void SimulatedLinks::Launch(const std::string& url) {
    opened_.push_back(url);
    host::Trace::Current().Emit("link", {{"url", url}});
}

}  // namespace headless
