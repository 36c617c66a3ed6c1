/*
 * Turns raw bytes into JSON without letting parse exceptions out, registers host and game types,
 * and locates the content folder under the configured source tree.
 */
#include "fuzz_support.h"

#include "fuzz_targets.h"
#include "game/game_types.h"
#include "host/host_types.h"

namespace fuzz {

bool ParseJson(const uint8_t* data, size_t size, nlohmann::json& out) {
    try {
        out = nlohmann::json::parse(data, data + size);
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    return true;
}

void SetUpEngineTypes() {
    // The static's initializer runs once, even with concurrent callers.
    static const bool done = [] {
        host::RegisterHostTypes();
        RegisterGameTypes();
        return true;
    }();
    (void)done;
}

std::filesystem::path SourceContentFolder() {
    return std::filesystem::path(VIRALRUSH_SOURCE_DIR) / "content";
}

}  // namespace fuzz
