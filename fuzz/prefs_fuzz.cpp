// The preference file as the store reads it: the bytes are put in "prefs.json" of a data folder
// of the target's own, and the store is read again from it. A corrupt file reads as an empty
// store (and is kept aside, which the target clears away after each input).
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "fuzz_targets.h"
#include "host/core/log.h"
#include "host/io/files.h"
#include "host/io/prefs.h"

namespace fuzz {
namespace {

// Made on first use, removed with the process.
class OwnFolder {
  public:
    OwnFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "viralrush-fuzz-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~OwnFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

const std::filesystem::path& Folder() {
    static const OwnFolder folder;
    return folder.path();
}

void Empty(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace

int FuzzPrefs(const uint8_t* data, size_t size) {
    const host::LogCapture quiet;  // a corrupt file is reported as a warning
    const std::filesystem::path& folder = Folder();
    const std::string previous = host::Files::Current().DataFolder();
    host::Files::Current().SetDataFolder(folder.string());
    {
        std::ofstream out(folder / host::Prefs::kFileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    host::Prefs::Current().Reload();
    // A key the store lacks reads as the fallback.
    if (!host::Prefs::Current().HasKey("TapTutorial") &&
        host::Prefs::Current().GetInt("TapTutorial", -7) != -7)
        std::abort();
    host::Prefs::Current().Reload();
    Empty(folder);
    host::Files::Current().SetDataFolder(previous);
    return 0;
}

}  // namespace fuzz
