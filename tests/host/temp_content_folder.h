// A fresh content folder for one test: made unique under the system temp folder, installed as
// the engine's content folder, and removed with everything in it at the end.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/core/engine.h"

namespace host_test {

class TempContentFolder {
  public:
    explicit TempContentFolder(host::Engine& engine)
        : engine_(engine), previous_(engine.contentFolder()) {
        static int counter = 0;
        path_ =
            std::filesystem::temp_directory_path() /
            ("viralrush-content-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_ / "scenes");
        std::filesystem::create_directories(path_ / "prefabs");
        engine_.SetContentFolder(path_);
    }
    ~TempContentFolder() {
        engine_.SetContentFolder(previous_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempContentFolder(const TempContentFolder&) = delete;
    TempContentFolder& operator=(const TempContentFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes a file below the folder, e.g. Write("scenes/a.json", "{...}").
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(path_ / relative, std::ios::binary) << text;
    }
    void WriteScene(const std::string& name, const std::string& text) const {
        Write("scenes/" + name + ".json", text);
    }

  private:
    host::Engine& engine_;
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace host_test
