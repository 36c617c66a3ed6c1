// The persistent data folder and the file operations the game uses inside it. Every path is
// checked to lie inside the data folder, and whole-file writes are atomic. Writes can also be
// handed to the engine's one I/O thread, so that no frame waits on the disk.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/core/result.h"

namespace host {

// When the outcome of a write queued with WriteAllTextLater reaches the main thread. Outcomes
// are always delivered on the main thread: in the FrameStart phase of the engine that was running
// when the write was asked for, and whenever FinishWrites runs, which that engine does at a scene
// load (before the old scene goes), at quit (after OnApplicationQuit) and when it is destroyed.
// Without a running engine, outcomes wait for the next DeliverWrites or FinishWrites.
enum class WriteDelivery {
    // The outcome of a write requested in frame N is delivered at the start of frame
    // N + Files::kAnswerAfterFrames (or at an earlier FinishWrites), never at another frame: a
    // write still running then is waited for. Traces stay identical run to run, and a disk
    // flush, which takes far less than that many frames even in a headless run at thousands of
    // times real time, is almost never waited for. The default: the headless backend and the
    // tests run with it.
    AfterFixedFrames,
    // A frame start delivers the outcomes that are ready and waits for nothing, so no frame
    // waits on the disk; the frame an outcome arrives in depends on the disk. For a window.
    WhenReady,
};

// Points in a whole-file write where a test can make the write fail as if the OS had refused.
// FolderSync fails the folder sync that follows the rename of a new file, which is reported as a
// warning while the write itself succeeds. MoveAside fails Files::MoveAside's rename.
enum class FileFailPoint { None, Open, Write, Sync, Close, Rename, FolderSync, MoveAside };

// What a test makes happen at a FileFailPoint.
struct FileFault {
    FileFailPoint point = FileFailPoint::None;
    // False: the step fails as if the OS had refused it; the write cleans up and reports the
    // error. True: the write stops just before the step as a process killed there would:
    // neither the step nor any clean-up runs (what it left on disk stays as it is), and the
    // write reports "Operation canceled". The disk then shows what a crash at that step leaves.
    bool stop = false;
    // With Write: this many bytes of the text (at most all of it) reach the temporary file
    // first, as a short write does, so that a write can be cut at every length.
    size_t bytesBefore = 0;
};

// What a whole-file write does with the file it replaces.
enum class Backup {
    None,
    // The replaced file is first kept beside it as its backup, "<name>.bak" (Files::BackupOf).
    // Only a caller that knows the file to be good asks for it (it read or wrote that file), so
    // the backup is always a good copy: one save older than the file. The backup itself is
    // replaced atomically (a second name for the file is made and renamed over the backup), so it
    // is at every moment either the earlier backup or the replaced file, whole. A backup that
    // cannot be made is a warning: the write goes ahead and the earlier backup stays. A write that
    // creates the file, or leaves it untouched, keeps no backup.
    KeepPrevious,
};

class Files {
  public:
    // Frames between a queued write and its outcome under WriteDelivery::AfterFixedFrames: five
    // seconds at the headless 60 Hz step (the game's periodic save interval), about a
    // millisecond of a headless run at 5,000 times real time, which a flush rarely outlasts.
    static constexpr long long kAnswerAfterFrames = 300;

    // The one data folder of the process and its writes.
    static Files& Current();

    // Paths given to the operations below are either relative to the data folder, or absolute
    // and inside it (so `DataFolder() + "/PlayerData.save"` works). A path that leads outside
    // the folder (through "..", an absolute path elsewhere, or a symbolic link) is refused with
    // an error; so is the data folder itself, and every path while no folder is set.

    // The backend sets the default folder at start-up; --data-dir overrides it. The folder need
    // not exist yet: the first write creates it (PrepareDataFolder checks it up front). Its
    // canonical form is worked out here once, not at every file operation. Writes still queued
    // for the earlier folder are finished first (their outcomes are delivered as usual).
    void SetDataFolder(std::string_view folder);
    // The folder as it was set, or empty when none is.
    const std::string& DataFolder() const;

    // Makes sure the game can keep its progress, at start-up: creates the folder (and missing
    // parents), proves it writable by creating and removing a probe file, and takes the
    // folder's lock (FolderLock, "viralrush.lock" in it), held until the data folder is set
    // again or the process ends, so that one folder serves one running game at a time. Then,
    // with the lock held and no write of this process under way, it removes the temporary
    // files that writes of dead processes left in the folder (TempFiles; not below it). Fails,
    // with one line naming the folder and the reason, when no folder is set, the path is a file
    // or lies under one, a parent cannot be made, the folder refuses new files (read-only,
    // full, no permission), or another running game holds its lock. Calling it again for the
    // same folder keeps the lock and cleans up again.
    Result<void> PrepareDataFolder();

    // True for an existing file or folder, or one a queued write is about to create; false for
    // a refused path.
    bool Exists(std::string_view path) const;
    // The file's text; while a write of it is queued or running, the text that write leaves.
    // A read the OS fails (EIO, say) is tried again, kReadAttempts times in all with a short
    // pause between, before the error is returned; a missing file or one that is not a regular
    // file fails at once. A failed read changes nothing on disk.
    Result<std::string> ReadAllText(std::string_view path);
    static constexpr int kReadAttempts = 3;

    // The path of the backup that Backup::KeepPrevious keeps of `path`: "<path>.bak".
    std::string BackupOf(std::string_view path) const;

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
    // It runs on the calling thread, after any queued write of the same file.
    Result<void> WriteAllText(std::string_view path, std::string_view text,
                              Backup backup = Backup::None);

    // The same atomic replacement for a file outside the data folder, for tools that rewrite
    // content files (the authoring mode): `file` is taken as it is, unchecked, so the caller
    // decides which paths are allowed. No backup is kept.
    Result<void> WriteFileAtomically(const std::filesystem::path& file, std::string_view text);

    // The result of a write queued with WriteAllTextLater; runs on the main thread.
    using WriteDone = std::function<void(const Result<void>&)>;

    // WriteAllText on the engine's I/O thread: returns at once, and `done` (which may be empty)
    // is called with the outcome on the main thread, when WriteDelivery says. A path that is
    // refused is reported the same way, never at once, so every request is answered alike.
    // The latest text wins: a queued write of the same file that has not started yet is
    // replaced, and its `done` receives the outcome of the write that replaced it. From the
    // request on, Exists and ReadAllText see the new text; WriteAllText, Delete and MoveAside
    // of that file first wait for it. A folder-sync or backup warning is logged at delivery.
    void WriteAllTextLater(std::string_view path, std::string text, WriteDone done,
                           Backup backup = Backup::None);
    // Waits until the I/O thread has written everything queued, then delivers every outcome.
    // Main thread only. Quitting and scene loads run it; tests and tools call it to flush.
    void FinishWrites();
    // Delivers outcomes as a frame start does under the current WriteDelivery.
    void DeliverWrites();
    void SetWriteDelivery(WriteDelivery delivery);

    // Removes a file. A file that is already absent is not an error.
    Result<void> Delete(std::string_view path);

    // Keeps a file that cannot be used (a corrupt save, say) by renaming it to the first free
    // sibling name "<name>.<tag>-<n>", n = 1, 2, ... ("PlayerData.save.corrupt-1"), and returns
    // the new file's absolute path. `tag` is a plain name: letters, digits, '-' and '_'.
    Result<std::string> MoveAside(std::string_view path, std::string_view tag);

    // Makes the next whole-file writes, and the probe of PrepareDataFolder, fail at `point`
    // (None turns it off again); for tests. Queued writes read it when they run, so a test
    // flushes with FinishWrites before it changes the point.
    void SetFailPointForTests(FileFailPoint point);
    // The same with a stop or a short write (FileFault); SetFailPointForTests(p) is
    // SetFaultForTests({p}).
    void SetFaultForTests(const FileFault& fault);
    // Makes the next `attempts` reads of the file at `path` fail as if the disk had returned EIO
    // (0 turns it off); for tests. Every attempt counts, so kReadAttempts of them fail one whole
    // ReadAllText.
    void FailReadsForTests(std::string_view path, int attempts);

  private:
    struct State;

    Files();
    ~Files();
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    std::unique_ptr<State> state_;
};

}  // namespace host
