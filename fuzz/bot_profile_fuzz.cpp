// The bot profile, read and checked as --bot does before a run.
#include <cstdlib>

#include "backend/headless/bot.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"

namespace fuzz {

int FuzzBotProfile(const uint8_t* data, size_t size) {
    nlohmann::json doc;
    if (!ParseJson(data, size, doc)) return 0;
    headless::Bot bot;
    const bool ok = bot.LoadJson(doc, "bot.json");
    if (ok != bot.errors().empty()) std::abort();
    return 0;
}

}  // namespace fuzz
