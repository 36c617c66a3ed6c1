// A script file for headless runs, read and checked as --script does before a run.
#include "backend/headless/script_player.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"

namespace fuzz {

int FuzzScript(const uint8_t* data, size_t size) {
    nlohmann::json doc;
    if (!ParseJson(data, size, doc)) return 0;
    headless::ScriptPlayer script;
    script.LoadJson(doc, "fuzz.json");
    return 0;
}

}  // namespace fuzz
