// Checks a whole content folder the way the game would load it: every scene in scenes/, every
// prefab under prefabs/, every animation controller in animations/ (and that each Animator of a
// scene or prefab names one that loads, whose curves find their nodes), every script in scripts/,
// the references the game scene leaves empty (empty_reference_report.h), the bot profile
// (bot.json), the files that layers above this one read (the names file, through
// ContentFileCheck) and each level template's layout (level_checker.h), reporting each problem with
// its file and place, without running anything. A file that cannot be checked at all is a problem
// of its own; the check goes on with the next file.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace headless {

struct ContentReport {
    int filesChecked = 0;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// A file of the content folder read by the game layer, checked by the reader the game uses; it
// returns each problem as a line that names the file.
struct ContentFileCheck {
    std::string file;  // relative to the content folder; a file that is not there is not checked
    std::function<std::vector<std::string>(const std::filesystem::path&)> check;
};

// The component types must be registered before the check.
ContentReport CheckContent(const std::filesystem::path& folder,
                           const std::vector<ContentFileCheck>& more = {});

}  // namespace headless
