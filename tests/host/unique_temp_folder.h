// A folder of its own under the system temp folder for one test or benchmark: made by mkdtemp,
// so no other process (another test run, a second benchmark, a folder left from an earlier
// crash) can share it, and removed with everything in it at the end.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace host_test {

class UniqueTempFolder {
  public:
    // The folder's name starts with `prefix`; six random characters follow.
    explicit UniqueTempFolder(const std::string& prefix = "viralrush-") {
        const std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data()) == nullptr) {
            throw std::runtime_error("cannot make a temp folder " + pattern + ": " +
                                     std::strerror(errno));
        }
        path_ = name.data();
    }
    ~UniqueTempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    UniqueTempFolder(const UniqueTempFolder&) = delete;
    UniqueTempFolder& operator=(const UniqueTempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace host_test
