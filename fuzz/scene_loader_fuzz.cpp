// Feeds arbitrary bytes to the scene loader as a scene file. Bad content must come back as load
// errors, never as a crash, a leak or a change to the running scene.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/game_types.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/scene_loader.h"
#include "host/host_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        host::Log::SetConsoleEnabled(false);
        host::RegisterHostTypes();
        RegisterGameTypes();
        return true;
    }();
    (void)registered;
    const nlohmann::json doc =
        nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return 0;
    host::Engine engine;
    host::Scene staging(engine, false);
    host::SceneLoader loader(engine, staging, "fuzz.json");
    loader.LoadScene(doc);
    if (engine.scene().objectCount() != 0) std::abort();
    return 0;
}
