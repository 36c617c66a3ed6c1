// The persistent data folder and the file operations the game uses inside it. Every path is
// checked to lie inside the data folder, and whole-file writes are atomic.
#pragma once

#include <string>
#include <string_view>

#include "host/core/result.h"

namespace host {

// Points in a whole-file write where a test can make the write fail as if the OS had refused.
// FolderSync fails the folder sync that follows the rename of a new file, which is reported as a
// warning while the write itself succeeds.
enum class FileFailPoint { None, Open, Write, Sync, Rename, FolderSync };

class Files {
  public:
    // Paths given to the operations below are either relative to the data folder, or absolute
    // and inside it (so `DataFolder() + "/PlayerData.save"` works). A path that leads outside
    // the folder (through "..", an absolute path elsewhere, or a symbolic link) is refused with
    // an error; so is the data folder itself, and every path while no folder is set.

    // The backend sets the default folder at start-up; --data-dir overrides it. The folder need
    // not exist yet: the first write creates it.
    static void SetDataFolder(std::string_view folder);
    // The folder as it was set, or empty when none is.
    static const std::string& DataFolder();

    // True for an existing file or folder; false for a refused path.
    static bool Exists(std::string_view path);
    static Result<std::string> ReadAllText(std::string_view path);

    // Replaces the file with `text` atomically: the text goes to a temporary file in the same
    // folder, is flushed and synced, and then renamed over the target. Missing parent folders
    // are created. On failure the earlier file stays exactly as it was, no temporary file is
    // left, and the error names the path and the OS reason. A file that already holds exactly
    // `text` is left untouched (nothing is written, nothing can fail).
    //
    // Durability: when the write creates the file, the folder is synced after the rename, so
    // the new name itself survives a power loss. When it replaces an existing file the folder
    // is not synced: the name already exists on disk and the rename swaps whole, synced files,
    // so a power loss right after the write leaves either the new text or the earlier one,
    // never a torn or missing file (the file system commits the swap within its journal
    // interval, or with the next sync). That saves one disk flush on every periodic save.
    static Result<void> WriteAllText(std::string_view path, std::string_view text);

    // Removes a file. A file that is already absent is not an error.
    static Result<void> Delete(std::string_view path);

    // Keeps a file that cannot be used (a corrupt save, say) by renaming it to the first free
    // sibling name "<name>.<tag>-<n>", n = 1, 2, ... ("PlayerData.save.corrupt-1"), and returns
    // the new file's absolute path. `tag` is a plain name: letters, digits, '-' and '_'.
    static Result<std::string> MoveAside(std::string_view path, std::string_view tag);

    // Makes the next whole-file writes fail at `point` (None turns it off again); for tests.
    static void SetFailPointForTests(FileFailPoint point);
};

}  // namespace host
