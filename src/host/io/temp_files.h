// The temporary files that whole-file writes go through: ".<name>.tmp-<pid>-<n>" beside the
// file, n counting the attempts of this process. A process that dies in a write leaves its
// temporary file behind, and once process ids wrap around a later process gets the same id and
// would meet those names again; so a name that is taken is never reused (the next n is tried),
// and a game that starts in a data folder removes what earlier processes left there.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace host {

class TempFiles {
  public:
    // Names tried by one Create before it gives up. Taken names only come from dead processes
    // with the same id (the running game holds the folder's lock), so a clash is rare and a
    // long run of them means the folder is full of leftovers nobody removed.
    static constexpr int kMaxAttempts = 1000;

    // Creates a new, empty temporary file for `file` in its folder, open for writing (mode
    // 0600), and sets `path` to its name. Never opens a file that already exists: a taken name
    // moves on to the next one. Returns the descriptor, or -1 with errno set (EEXIST once
    // kMaxAttempts names were all taken).
    static int Create(const std::filesystem::path& file, std::filesystem::path& path);

    // Gives the existing file `target` a second, temporary name beside `file` (a hard link of
    // the form Create gives), moving past taken names the same way, and sets `path` to it.
    // Returns false with errno set.
    static bool Link(const std::filesystem::path& target, const std::filesystem::path& file,
                     std::filesystem::path& path);

    // Whether `name` (a file name, no folder) has the form Create gives, for any file,
    // process and attempt.
    static bool IsTempName(std::string_view name);

    struct Cleanup {
        int removed = 0;
        // The first removal that failed, with the OS reason; empty when none did.
        std::string error;
    };
    // Removes every regular file directly in `folder` whose name IsTempName. Only for a folder
    // no running process writes in: the caller holds its lock and has no write of its own
    // under way.
    static Cleanup RemoveStale(const std::filesystem::path& folder);
};

}  // namespace host
