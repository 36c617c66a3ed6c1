// A fresh, empty data folder for one test: a folder of its own under the system temp folder,
// installed as the data folder while the object lives, then removed with everything in it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/io/files.h"
#include "host/unique_temp_folder.h"

namespace host_test {

class TempDataFolder {
  public:
    TempDataFolder() : previous_(host::Files::Current().DataFolder()) {
        host::Files::Current().SetDataFolder(folder_.path().string());
    }
    ~TempDataFolder() { host::Files::Current().SetDataFolder(previous_); }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& path() const { return folder_.path(); }

    // Direct access to the folder's content, past the code under test.
    std::string Read(const std::string& name) const {
        std::ifstream in(folder_.path() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(folder_.path() / name, std::ios::binary) << text;
    }
    // The names in the folder (not below it), sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::string previous_;
    UniqueTempFolder folder_{"viralrush-test-"};
};

}  // namespace host_test
