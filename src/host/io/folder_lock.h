// Holds a data folder for one running game: an exclusive lock (flock) on the file
// "viralrush.lock" in it, kept while the object lives. The kernel drops the lock when the
// process ends in any way, a kill -9 or a crash included, so a lock is never left behind
// and nothing has to be cleaned up by hand. The file itself stays; it holds the id of the
// process that last took the lock, which a refused game names.
#pragma once

#include <filesystem>
#include <optional>

#include "host/core/result.h"

namespace host {

class FolderLock {
  public:
    static constexpr const char* kFileName = "viralrush.lock";

    // Takes the lock of `folder` (an existing folder) without waiting. Fails, in one line
    // naming the folder, when another process holds it ("... is in use by another running
    // game (process 1234) ...") or the lock file cannot be made or locked.
    static Result<FolderLock> Acquire(const std::filesystem::path& folder);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    const std::filesystem::path& folder() const { return folder_; }

  private:
    FolderLock(std::filesystem::path folder, int fd) : folder_(std::move(folder)), fd_(fd) {}

    std::filesystem::path folder_;
    int fd_ = -1;
};

}  // namespace host
