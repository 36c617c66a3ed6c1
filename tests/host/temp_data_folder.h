// A fresh, empty data folder for one test: made unique under the system temp folder, installed
// as the data folder while the object lives, then removed with everything in it.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/io/files.h"

namespace host_test {

class TempDataFolder {
  public:
    TempDataFolder() : previous_(host::Files::DataFolder()) {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("viralrush-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        host::Files::SetDataFolder(path_.string());
    }
    ~TempDataFolder() {
        host::Files::SetDataFolder(previous_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Direct access to the folder's content, past the code under test.
    std::string Read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
    }
    // The names in the folder (not below it), sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::string previous_;
    std::filesystem::path path_;
};

}  // namespace host_test
