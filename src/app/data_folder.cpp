/*
 * Builds the save folder's path from the environment and the run's options without creating the
 * folder.
 */
#include "app/data_folder.h"

#include <cstdlib>

namespace app {

std::filesystem::path UserDataFolder() {
    // A variable set but empty counts as unset, since it would otherwise give a path relative to
    // the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "viralrush";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "viralrush";
    }
    return std::filesystem::temp_directory_path() / "viralrush";
}

std::filesystem::path ChooseDataFolder(const std::string& dataDir, bool headless) {
    if (!dataDir.empty()) return dataDir;
    const std::filesystem::path user = UserDataFolder();
    return headless ? user / "headless" : user;
}

}  // namespace app
