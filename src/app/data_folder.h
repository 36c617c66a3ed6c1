// Where the game keeps its save file and preferences. This is the one place that decides it, for
// the window and for headless runs alike.
#pragma once

#include <filesystem>
#include <string>

namespace app {

// The per-user data folder of the platform: $XDG_DATA_HOME/viralrush, else
// ~/.local/share/viralrush, else (no home at all) a folder under the system's temporary folder.
std::filesystem::path UserDataFolder();

// The folder a run uses: `dataDir` when given; otherwise the user data folder for the window,
// and its `headless` subfolder for headless runs, so that a headless demo or bot run never
// touches the progress a person plays in the window.
std::filesystem::path ChooseDataFolder(const std::string& dataDir, bool headless);

}  // namespace app
