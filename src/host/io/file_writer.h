// The engine's one I/O thread: whole-file writes queued by the main thread run here, one after
// the other, so that no frame waits on a disk flush. Files owns the one instance; nothing else
// in the program starts a thread, and game code never sees this one.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/core/result.h"
#include "host/io/files.h"

namespace host {

// What one write did: its result, and a warning that does not fail it (a folder sync that did
// not succeed after the new file was already in place). The warning is empty when there is none.
struct WriteOutcome {
    Result<void> result;
    std::string warning;
};

// Rules, all guarded by one mutex:
// - Writes run in the order they were queued, one at a time, on one thread started by the first
//   Submit and joined by the destructor (which first finishes every queued write).
// - The latest text of a file wins: a Submit for a file whose earlier write is queued but not yet
//   started replaces that write's text; the finished record then names both requests, and both
//   share the one outcome. A write that has started always runs to its end.
// - Finished writes wait in a list until the main thread takes them; nothing runs a callback on
//   this thread, so every outcome is handled on the main thread.
class FileWriter {
  public:
    // Writes `text` as the whole content of `file` and says how it went; runs on the I/O thread,
    // so it must touch no state of the main thread.
    using WriteFn = std::function<WriteOutcome(const std::filesystem::path& file,
                                               const std::string& text, Backup backup)>;

    struct Finished {
        std::filesystem::path file;
        // The ids that Submit returned for the requests this write carried out, oldest first.
        std::vector<uint64_t> requests;
        WriteOutcome outcome;
    };

    explicit FileWriter(WriteFn write);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Queues a write of `text` to `file` (an absolute, canonical path) and returns its request
    // id, unique for this writer and increasing. A queued write that a newer one replaces takes
    // the newer one's `backup` too.
    uint64_t Submit(std::filesystem::path file, std::string text, Backup backup = Backup::None);

    // The text a queued or running write will leave in `file` (the latest one), or nothing when
    // no write of it is outstanding. Reads use it to see what the file is about to hold.
    std::optional<std::string> PendingText(const std::filesystem::path& file) const;

    // Blocks until no write of `file` is queued or running.
    void WaitFor(const std::filesystem::path& file);
    // Blocks until nothing is queued or running.
    void WaitIdle();

    // The writes finished since the last call, in the order they finished.
    std::vector<Finished> TakeFinished();

  private:
    struct Job {
        std::filesystem::path file;
        std::string text;
        std::vector<uint64_t> requests;
        Backup backup = Backup::None;
    };

    void Run();
    bool Outstanding(const std::filesystem::path& file) const;

    const WriteFn write_;
    mutable std::mutex mutex_;
    std::condition_variable workAdded_;
    std::condition_variable workDone_;
    std::deque<Job> queue_;
    // The job being written; only the I/O thread sets or clears it, always under the mutex.
    std::optional<Job> running_;
    std::vector<Finished> finished_;
    uint64_t nextRequest_ = 1;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace host
