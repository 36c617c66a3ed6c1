// A scene file, or a prefab file when the document has a "root", built into a staging scene as
// the engine does before a scene goes live. Bad content must come back as load errors, never as
// a crash, a leak or a change to the running scene. Prefabs the document names are taken from
// the repository's content folder, so that real templates are copied and overridden too.
#include <cstdlib>

#include "fuzz_support.h"
#include "fuzz_targets.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/scene_loader.h"

namespace fuzz {

int FuzzSceneLoader(const uint8_t* data, size_t size) {
    SetUpEngineTypes();
    const host::LogCapture quiet;
    nlohmann::json doc;
    if (!ParseJson(data, size, doc)) return 0;
    host::Engine engine;
    engine.SetContentFolder(SourceContentFolder());
    host::Scene staging(engine, false);
    host::SceneLoader loader(engine, staging, "fuzz.json");
    if (doc.is_object() && doc.contains("root")) {
        host::SceneObject* root = loader.LoadPrefab(doc);
        if ((root == nullptr) == loader.errors().empty()) std::abort();
    } else {
        const bool ok = loader.LoadScene(doc);
        if (ok != loader.errors().empty()) std::abort();
    }
    if (engine.scene().objectCount() != 0) std::abort();
    return 0;
}

}  // namespace fuzz
