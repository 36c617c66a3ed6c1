// Checks a whole content folder the way the game would load it: every scene in scenes/, every
// prefab under prefabs/ and every script in scripts/, reporting each problem with its file and
// place, without running anything.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace headless {

struct ContentReport {
    int filesChecked = 0;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// The component types must be registered before the check.
ContentReport CheckContent(const std::filesystem::path& folder);

}  // namespace headless
