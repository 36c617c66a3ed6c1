/*
 * Makes, recognises and removes the hidden temporary names that whole-file writes use. Create and
 * Link both draw names from NextPath, which takes a new number from one process-wide counter per
 * attempt, and go on past names already taken. IsTempName parses the same form back, and
 * RemoveStale relies on it to pick what to unlink, so the format in NextPath and the parser must
 * change together.
 */
#include "host/io/temp_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMarker = ".tmp-";

// Counts attempts across the whole process: the I/O thread and the main thread both create.
std::atomic<unsigned long long>& Counter() {
    static std::atomic<unsigned long long> counter{0};
    return counter;
}

// For "data/prefs.json" in process 412, the first call gives "data/.prefs.json.tmp-412-1". Staying
// in the file's folder keeps the name on the same filesystem, which hard links and atomic renames
// need.
fs::path NextPath(const fs::path& file) {
    std::string name = ".";
    name += file.filename().string();
    name += kMarker;
    name += std::to_string(::getpid());
    name += "-";
    name += std::to_string(++Counter());
    return file.parent_path() / name;
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

int TempFiles::Create(const fs::path& file, fs::path& path) {
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        path = NextPath(file);
        // O_EXCL makes the existence check and the creation one step, so a taken name fails with
        // EEXIST instead of opening someone's file.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // Only a taken name is worth another try; other errors, such as a missing folder, would
        // repeat, so they return at once with errno intact.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool TempFiles::Link(const fs::path& target, const fs::path& file, fs::path& path) {
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        path = NextPath(file);
        // link() never replaces an existing name, so it needs no separate check before it.
        if (::link(target.c_str(), path.c_str()) == 0) return true;
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

bool TempFiles::IsTempName(std::string_view name) {
    if (name.size() < 2 || name.front() != '.') return false;
    // The last marker counts, since the file's own name may contain one: ".a.tmp-b.tmp-12-3"
    // splits before "12-3".
    const size_t marker = name.rfind(kMarker);
    // At least one character of the file's own name lies between the dot and the marker.
    if (marker == std::string_view::npos || marker < 2) return false;
    const std::string_view ids = name.substr(marker + kMarker.size());
    const size_t dash = ids.find('-');
    if (dash == std::string_view::npos) return false;
    // Both parts must be non-empty digits. A second dash lands in the latter part and fails, so
    // ".a.tmp-1-2-3" is refused.
    return AllDigits(ids.substr(0, dash)) && AllDigits(ids.substr(dash + 1));
}

TempFiles::Cleanup TempFiles::RemoveStale(const fs::path& folder) {
    Cleanup cleanup;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Only plain files: a folder or a link that happens to carry such a name is not ours.
        if (!IsTempName(name) || !it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        if (::unlink(it->path().c_str()) == 0) {
            ++cleanup.removed;
        } else if (cleanup.error.empty()) {
            // Only the first failure is kept, and the loop goes on to remove what it still can.
            cleanup.error = "cannot remove '" + it->path().string() + "': " + std::strerror(errno);
        }
    }
    if (ec && cleanup.error.empty()) {
        cleanup.error = "cannot list '" + folder.string() + "': " + ec.message();
    }
    return cleanup;
}

}  // namespace host
