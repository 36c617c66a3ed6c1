#include "host/io/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace host {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) {
    std::string quoted = "'";
    quoted += path.string();
    quoted += "'";
    return quoted;
}

// The process id the holder wrote into the lock file, or empty when it cannot be read.
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return {};
    std::string id(text, static_cast<size_t>(n));
    while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
        id.pop_back();
    for (const char c : id) {
        if (c < '0' || c > '9') return {};
    }
    return id;
}

// Leaves this process's id in the file for a game that is refused later. Only informative:
// the lock is what counts, so a failure here is ignored.
void WriteHolder(int fd) {
    const std::string id = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0) return;
    [[maybe_unused]] const ssize_t n = ::pwrite(fd, id.data(), id.size(), 0);
}

}  // namespace

Result<FolderLock> FolderLock::Acquire(const fs::path& folder) {
    const fs::path file = folder / kFileName;
    // No link is followed: the lock file is the folder's own.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return Failure{"cannot lock the data folder " + Quoted(folder) + ": cannot open " +
                       Quoted(file) + ": " + std::strerror(errno)};
    }
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        const std::string holder = error == EWOULDBLOCK ? HolderOf(fd) : std::string();
        ::close(fd);
        if (error != EWOULDBLOCK) {
            return Failure{"cannot lock the data folder " + Quoted(folder) + ": " +
                           std::strerror(error)};
        }
        return Failure{"the data folder " + Quoted(folder) + " is in use by another running game" +
                       (holder.empty() ? std::string() : " (process " + holder + ")") +
                       "; one data folder serves one game at a time"};
    }
    WriteHolder(fd);
    return FolderLock(folder, fd);
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : folder_(std::move(other.folder_)), fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this == &other) return *this;
    if (fd_ >= 0) ::close(fd_);
    folder_ = std::move(other.folder_);
    fd_ = std::exchange(other.fd_, -1);
    return *this;
}

FolderLock::~FolderLock() {
    // Closing the last descriptor of the open file releases the lock.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace host
