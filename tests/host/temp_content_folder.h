// A fresh content folder for one test: a folder of its own under the system temp folder,
// installed as the engine's content folder, and removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "host/core/engine.h"
#include "host/unique_temp_folder.h"

namespace host_test {

class TempContentFolder {
  public:
    explicit TempContentFolder(host::Engine& engine)
        : engine_(engine), previous_(engine.contentFolder()) {
        std::filesystem::create_directories(folder_.path() / "scenes");
        std::filesystem::create_directories(folder_.path() / "prefabs");
        engine_.SetContentFolder(folder_.path());
    }
    ~TempContentFolder() { engine_.SetContentFolder(previous_); }
    TempContentFolder(const TempContentFolder&) = delete;
    TempContentFolder& operator=(const TempContentFolder&) = delete;

    const std::filesystem::path& path() const { return folder_.path(); }

    // Writes a file below the folder, e.g. Write("scenes/a.json", "{...}").
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(folder_.path() / relative, std::ios::binary) << text;
    }
    void WriteScene(const std::string& name, const std::string& text) const {
        Write("scenes/" + name + ".json", text);
    }

  private:
    host::Engine& engine_;
    std::filesystem::path previous_;
    UniqueTempFolder folder_{"viralrush-content-"};
};

}  // namespace host_test
