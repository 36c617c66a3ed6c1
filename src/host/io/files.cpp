#include "host/io/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/io/file_writer.h"
#include "host/io/folder_lock.h"
#include "host/io/temp_files.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// What a write reads on either thread: the fault a test asked for.
struct WriteControls {
    std::atomic<FileFailPoint> failPoint{FileFailPoint::None};
    std::atomic<bool> stop{false};
    std::atomic<size_t> bytesBefore{0};
};

// One write (or probe) on whichever thread runs it.
struct WriteRun {
    const WriteControls& controls;
    // Set once a test's stop fault ended the write: from there on it counts as killed, so it
    // removes nothing.
    bool stopped = false;
};

WriteOutcome AtomicWrite(const WriteControls& controls, const fs::path& file, std::string_view text,
                         Backup backup);

}  // namespace

// Everything but the controls and the writer is main-thread state.
struct Files::State {
    // First, so that it outlives the I/O thread, which reads it.
    WriteControls controls;
    std::string folder;
    // The canonical folder, worked out when the folder is set, or why there is none.
    Result<fs::path> base = Failure{"the data folder is not set"};
    WriteDelivery delivery = WriteDelivery::AfterFixedFrames;
    // Every queued request not yet answered, by request id (ids grow with the requests).
    struct Waiting {
        Files::WriteDone done;
        fs::path file;
        long long dueFrame = 0;  // AfterFixedFrames: the frame whose start answers it
    };
    std::map<uint64_t, Waiting> waiting;
    // Outcomes taken from the writer and not yet handed over, by request id. The warning of a
    // write that carried several requests goes with the first of them only.
    std::map<uint64_t, WriteOutcome> answered;
    // Requests refused before they reached the writer, answered at the next delivery.
    std::vector<std::pair<Files::WriteDone, Result<void>>> refused;
    // Held from PrepareDataFolder until the folder is set again.
    std::optional<FolderLock> lock;
    // Read attempts still to fail, by file (FailReadsForTests).
    std::map<fs::path, int> failingReads;
    // Last, so it is destroyed first: its thread finishes the queue and ends before the rest.
    FileWriter writer{[this](const fs::path& file, const std::string& text, Backup backup) {
        return AtomicWrite(controls, file, text, backup);
    }};

    // The absolute, canonical path of a file in the data folder, or why there is none.
    Result<fs::path> Resolve(std::string_view path) const;
    // Moves the outcomes the writer has finished into `answered`.
    void CollectFinished();
    // Runs the `done` of the requests that `answer` selects (below).
    enum class Answer { All, Ready, Due };
    void Deliver(Answer answer);
    // The start-up half of PrepareDataFolder once the folder takes files.
    Result<void> HoldAndClean();
    // One attempt at reading `file` (below).
    Result<std::string> ReadOnce(const fs::path& file, bool& again);
    // Stands in for a read the disk fails, when a test asked for one for this file.
    bool ReadFailsForTests(const fs::path& file);
};

namespace {

// Delivers outcomes at the points of the frame the WriteDelivery rule names. Made in the running
// engine by the first queued write.
class WriteDeliveryService : public EngineService {
  public:
    explicit WriteDeliveryService(Engine& /*engine*/) {}
    ~WriteDeliveryService() override { Files::Current().FinishWrites(); }

    static void MakeInRunningEngine() {
        if (Engine::HasCurrent()) Engine::Current().Service<WriteDeliveryService>();
    }

    void OnPhase(FramePhase phase) override {
        Files& files = Files::Current();
        if (phase == FramePhase::FrameStart) files.DeliverWrites();
        // The next scene reads what the old one saved, and the trace shows the save first.
        if (phase == FramePhase::SceneUnloading || phase == FramePhase::Quit) files.FinishWrites();
    }
};

// Built by appending: g++ 12 at -O2 misreads `"'" + text` as an overlapping copy.
std::string Quoted(const fs::path& path) {
    std::string quoted = "'";
    quoted += path.string();
    quoted += "'";
    return quoted;
}

std::string OsReason(int error) {
    return std::strerror(error);
}

// Stands in for a refusal by the OS at `point`, or for the process dying just before it, when
// a test asked for one.
bool FailsAt(WriteRun& run, FileFailPoint point, int error) {
    if (run.controls.failPoint.load() != point) return false;
    run.stopped = run.controls.stop.load();
    errno = run.stopped ? ECANCELED : error;
    return true;
}

// True when `inner` lies strictly below `outer`; both are absolute and canonical.
bool LiesInside(const fs::path& inner, const fs::path& outer) {
    const fs::path relative = inner.lexically_relative(outer);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

// The absolute, canonical path of a file in the data folder, or why there is none.
Result<fs::path> Canonical(const std::string& folder) {
    std::error_code ec;
    fs::path base = fs::weakly_canonical(fs::path(folder), ec);
    if (ec) return Failure{"cannot use the data folder '" + folder + "': " + ec.message()};
    return base;
}

}  // namespace

Result<fs::path> Files::State::Resolve(std::string_view path) const {
    const State& s = *this;
    if (s.folder.empty()) {
        return Failure{"cannot use '" + std::string(path) + "': the data folder is not set"};
    }
    if (path.empty()) return Failure{"refused '': an empty path names no file in the data folder"};
    if (!s.base.ok()) return Failure{s.base.error()};
    const fs::path& base = s.base.value();
    std::error_code ec;
    const fs::path given(path);
    const fs::path joined = given.is_absolute() ? given : base / given;
    const fs::path target = fs::weakly_canonical(joined, ec);
    if (ec) return Failure{"cannot use " + Quoted(given) + ": " + ec.message()};
    if (!LiesInside(target, base)) {
        return Failure{"refused " + Quoted(given) + ": it lies outside the data folder " +
                       Quoted(base)};
    }
    return target;
}

namespace {

bool WriteFully(WriteRun& run, int fd, std::string_view text) {
    // A test's fault at Write lets the first bytes through, as a short write would.
    const bool faulty = run.controls.failPoint.load() == FileFailPoint::Write;
    if (faulty) text = text.substr(0, std::min(run.controls.bytesBefore.load(), text.size()));
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return !FailsAt(run, FileFailPoint::Write, ENOSPC);
}

// Makes a new name inside `folder` durable. The new file is already in place when this runs,
// so a failure here is only a warning (returned, since this may run on the I/O thread, which
// does not log), not a failed write.
std::string SyncFolder(WriteRun& run, const fs::path& folder) {
    const int fd = FailsAt(run, FileFailPoint::FolderSync, EIO)
                       ? -1
                       : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && ::fsync(fd) == 0) {
        ::close(fd);
        return {};
    }
    const int error = errno;
    if (fd >= 0) ::close(fd);
    return "could not sync the folder " + Quoted(folder) + ": " + OsReason(error);
}

Failure WriteFailure(const fs::path& file, int error) {
    return Failure{"cannot write " + Quoted(file) + ": " + OsReason(error)};
}

// Removes a temporary file that will not be renamed into place (unless a test stopped the
// write, which then counts as killed).
Failure Abandon(const WriteRun& run, const fs::path& temp, const fs::path& file, int error) {
    if (!run.stopped) ::unlink(temp.c_str());
    return WriteFailure(file, error);
}

// Writes `text` to a new temporary file next to `file` and syncs it; returns its path, or the
// failure with the temporary file already removed.
Result<fs::path> WriteTemp(WriteRun& run, const fs::path& file, std::string_view text) {
    fs::path temp;
    const int fd = FailsAt(run, FileFailPoint::Open, EACCES) ? -1 : TempFiles::Create(file, temp);
    if (fd < 0) return WriteFailure(file, errno);
    if (!WriteFully(run, fd, text) || FailsAt(run, FileFailPoint::Sync, EIO) || ::fsync(fd) != 0 ||
        FailsAt(run, FileFailPoint::Close, EIO)) {
        const int error = errno;
        ::close(fd);
        return Abandon(run, temp, file, error);
    }
    if (::close(fd) != 0) return Abandon(run, temp, file, errno);
    return temp;
}

fs::path BackupPathOf(const fs::path& file) {
    fs::path backup = file;
    backup += ".bak";
    return backup;
}

// Keeps `file`, which a write is about to replace, as its backup. The backup is replaced
// atomically, through a second name for the file renamed over it; no data is copied. Returns a
// warning when that fails (the caller's write still goes ahead, and the earlier backup stays).
std::string KeepBackup(const fs::path& file) {
    const fs::path backup = BackupPathOf(file);
    fs::path link;
    if (TempFiles::Link(file, backup, link)) {
        if (::rename(link.c_str(), backup.c_str()) == 0) return {};
        const int error = errno;
        ::unlink(link.c_str());
        errno = error;
    }
    return "could not keep " + Quoted(file) + " as the backup " + Quoted(backup) + ": " +
           OsReason(errno);
}

// What a write finds at its target before it starts.
enum class Existing { None, Other, Same };

// Whether `file` exists and already holds exactly `text`. The size is compared first, so a
// changed save of another length costs one open and no read.
Existing Compare(const fs::path& file, std::string_view text) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? Existing::None : Existing::Other;
    struct stat info {};
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                static_cast<size_t>(info.st_size) == text.size();
    char buffer[4096];
    while (same && !text.empty()) {
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, text.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || std::memcmp(buffer, text.data(), static_cast<size_t>(n)) != 0) {
            same = false;
            break;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
    ::close(fd);
    return same ? Existing::Same : Existing::Other;
}

// The whole write of `text` over `file`, on whichever thread runs it; touches only the file
// system and the write controls.
WriteOutcome AtomicWrite(const WriteControls& controls, const fs::path& file, std::string_view text,
                         Backup backup) {
    WriteRun run{controls};
    const fs::path folder = file.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        return {
            Failure{"cannot write " + Quoted(file) + ": cannot create its folder: " + ec.message()},
            {}};
    }
    // A file that already holds the text is left as it is, which spares the disk flush.
    const Existing existing = Compare(file, text);
    if (existing == Existing::Same) return {};
    const Result<fs::path> temp = WriteTemp(run, file, text);
    if (!temp.ok()) return {Failure{temp.error()}, {}};
    // Only a name the folder did not hold yet needs the folder synced after the rename.
    const bool replaces = existing == Existing::Other;
    const std::string backupWarning =
        replaces && backup == Backup::KeepPrevious ? KeepBackup(file) : std::string();
    if (FailsAt(run, FileFailPoint::Rename, EIO) ||
        ::rename(temp.value().c_str(), file.c_str()) != 0) {
        return {Abandon(run, temp.value(), file, errno), backupWarning};
    }
    if (replaces) return {{}, backupWarning};
    return {{}, SyncFolder(run, folder)};
}

long long CurrentFrame() {
    return Engine::HasCurrent() ? Engine::Current().clock().frameCount() : 0;
}

bool IsPlainName(std::string_view tag) {
    if (tag.empty()) return false;
    for (const char c : tag) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!plain) return false;
    }
    return true;
}

}  // namespace

void Files::State::CollectFinished() {
    State& s = *this;
    for (FileWriter::Finished& finished : s.writer.TakeFinished()) {
        bool first = true;
        for (const uint64_t id : finished.requests) {
            WriteOutcome outcome{finished.outcome.result, first ? finished.outcome.warning : ""};
            s.answered.emplace(id, std::move(outcome));
            first = false;
        }
    }
}

// Oldest request first. A `Due` request whose write is still running is waited for, so that it
// is answered on its frame whatever the disk's speed. Each is taken out before it runs, so a
// `done` may queue or flush writes itself.
void Files::State::Deliver(Answer answer) {
    State& s = *this;
    for (auto& [done, result] : std::exchange(s.refused, {})) {
        if (done) done(result);
    }
    if (answer == Answer::All) s.writer.WaitIdle();
    s.CollectFinished();
    const long long frame = CurrentFrame();
    std::vector<uint64_t> ids;
    for (const auto& [id, request] : s.waiting) {
        if (answer == Answer::Due && request.dueFrame > frame) continue;
        if (answer == Answer::Ready && !s.answered.contains(id)) continue;
        ids.push_back(id);
    }
    for (const uint64_t id : ids) {
        auto it = s.waiting.find(id);
        if (it == s.waiting.end()) continue;
        if (!s.answered.contains(id)) {
            s.writer.WaitFor(it->second.file);
            s.CollectFinished();
        }
        // Never answered without an outcome of its own (it cannot be missing after the wait).
        if (!s.answered.contains(id)) continue;
        const WriteOutcome outcome = std::move(s.answered[id]);
        s.answered.erase(id);
        const Files::WriteDone done = std::move(it->second.done);
        s.waiting.erase(it);
        if (!outcome.warning.empty()) Log::Warning(outcome.warning);
        if (done) done(outcome.result);
    }
}

// The folder's lock, then the temporary files of dead processes, which only the lock's holder may
// remove (another game could be writing them).
Result<void> Files::State::HoldAndClean() {
    State& s = *this;
    if (!s.lock) {
        Result<FolderLock> lock = FolderLock::Acquire(fs::path(s.folder));
        if (!lock.ok()) return Failure{lock.error()};
        s.lock = std::move(lock).value();
    }
    // Writes of this process leave nothing behind once finished.
    s.writer.WaitIdle();
    const TempFiles::Cleanup cleanup = TempFiles::RemoveStale(fs::path(s.folder));
    if (cleanup.removed > 0) {
        Log::Info("removed " + std::to_string(cleanup.removed) +
                  " temporary file(s) that earlier runs left in the data folder " +
                  Quoted(fs::path(s.folder)));
    }
    if (!cleanup.error.empty()) Log::Warning(cleanup.error);
    return {};
}

Files& Files::Current() {
    static Files files;
    return files;
}

Files::Files() : state_(std::make_unique<State>()) {}
Files::~Files() = default;

void Files::SetDataFolder(std::string_view folder) {
    State& s = *state_;
    // A queued write belongs to the folder it was asked for (which a test may be about to remove).
    s.writer.WaitIdle();
    // The folder in use changes, so the game no longer holds the earlier one.
    s.lock.reset();
    if (folder.empty()) {
        s.folder.clear();
        s.base = Failure{"the data folder is not set"};
        return;
    }
    // Kept absolute so that DataFolder() + "/name" is an absolute path inside it.
    std::error_code ec;
    fs::path absolute = fs::absolute(fs::path(folder), ec);
    if (ec) absolute = fs::path(folder);
    std::string text = absolute.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    s.folder = text;
    s.base = Canonical(text);
}

const std::string& Files::DataFolder() const {
    return state_->folder;
}

Result<void> Files::PrepareDataFolder() {
    State& s = *state_;
    if (s.folder.empty()) return Failure{"no data folder is set"};
    const fs::path folder(s.folder);
    std::error_code ec;
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
        return Failure{"the data folder " + Quoted(folder) + " is a file, not a folder"};
    }
    fs::create_directories(folder, ec);
    if (ec) return Failure{"cannot create the data folder " + Quoted(folder) + ": " + ec.message()};
    // Worked out again now that the folder exists, in case a link on the way was made since.
    s.base = Canonical(s.folder);
    if (!s.base.ok()) return Failure{s.base.error()};
    // Proven by doing: only a new file shows that the folder takes files (permissions, a
    // read-only mount, no space left all show here, root or not).
    fs::path probe;
    WriteRun run{s.controls};
    const int fd = FailsAt(run, FileFailPoint::Open, EACCES)
                       ? -1
                       : TempFiles::Create(folder / "write-probe", probe);
    if (fd < 0) {
        return Failure{"cannot write in the data folder " + Quoted(folder) + ": " +
                       OsReason(errno)};
    }
    const bool written = WriteFully(run, fd, "x");
    const int error = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!written) {
        return Failure{"cannot write in the data folder " + Quoted(folder) + ": " +
                       OsReason(error)};
    }
    return s.HoldAndClean();
}

bool Files::Exists(std::string_view path) const {
    const Result<fs::path> target = state_->Resolve(path);
    if (!target.ok()) return false;
    if (state_->writer.PendingText(target.value())) return true;
    std::error_code ec;
    return fs::exists(target.value(), ec);
}

bool Files::State::ReadFailsForTests(const fs::path& file) {
    auto& failing = failingReads;
    const auto it = failing.find(file);
    if (it == failing.end()) return false;
    if (--it->second <= 0) failing.erase(it);
    errno = EIO;
    return true;
}

// `again` is set when another attempt may succeed: the OS failed the open or a read, for another
// reason than the file being absent.
Result<std::string> Files::State::ReadOnce(const fs::path& file, bool& again) {
    again = false;
    // Opened without blocking, so that a FIFO in the file's place cannot hang the game; only a
    // regular file is read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        again = errno != ENOENT && errno != ENOTDIR;
        return Failure{"cannot read " + Quoted(file) + ": " + OsReason(errno)};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        return Failure{"cannot read " + Quoted(file) + ": " +
                       (folder ? "it is a folder" : "it is not a regular file")};
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ReadFailsForTests(file) ? -1 : ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            again = true;
            return Failure{"cannot read " + Quoted(file) + ": " + OsReason(error)};
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

Result<std::string> Files::ReadAllText(std::string_view path) {
    const Result<fs::path> target = state_->Resolve(path);
    if (!target.ok()) return Failure{target.error()};
    const fs::path& file = target.value();
    if (std::optional<std::string> pending = state_->writer.PendingText(file)) {
        return std::move(*pending);
    }
    // A failing disk sector or a busy network mount often reads on a later try; a save must not
    // be taken for lost on one error.
    constexpr std::chrono::milliseconds kPause{10};
    bool again = false;
    Result<std::string> text = state_->ReadOnce(file, again);
    for (int attempt = 1; !text.ok() && again && attempt < kReadAttempts; ++attempt) {
        std::this_thread::sleep_for(kPause);
        text = state_->ReadOnce(file, again);
    }
    return text;
}

std::string Files::BackupOf(std::string_view path) const {
    return std::string(path) + ".bak";
}

Result<void> Files::WriteAllText(std::string_view path, std::string_view text, Backup backup) {
    const Result<fs::path> target = state_->Resolve(path);
    if (!target.ok()) return Failure{target.error()};
    state_->writer.WaitFor(target.value());
    const WriteOutcome outcome = AtomicWrite(state_->controls, target.value(), text, backup);
    if (!outcome.warning.empty()) Log::Warning(outcome.warning);
    return outcome.result;
}

Result<void> Files::WriteFileAtomically(const std::filesystem::path& file, std::string_view text) {
    const WriteOutcome outcome = AtomicWrite(state_->controls, file, text, Backup::None);
    if (!outcome.warning.empty()) Log::Warning(outcome.warning);
    return outcome.result;
}

void Files::WriteAllTextLater(std::string_view path, std::string text, WriteDone done,
                              Backup backup) {
    State& s = *state_;
    WriteDeliveryService::MakeInRunningEngine();
    Result<fs::path> target = s.Resolve(path);
    if (!target.ok()) {
        s.refused.emplace_back(std::move(done), Failure{target.error()});
        return;
    }
    fs::path file = target.value();
    const uint64_t id = s.writer.Submit(std::move(target).value(), std::move(text), backup);
    s.waiting.emplace(
        id, State::Waiting{std::move(done), std::move(file), CurrentFrame() + kAnswerAfterFrames});
}

void Files::FinishWrites() {
    state_->Deliver(State::Answer::All);
}

void Files::DeliverWrites() {
    state_->Deliver(state_->delivery == WriteDelivery::AfterFixedFrames ? State::Answer::Due
                                                                        : State::Answer::Ready);
}

void Files::SetWriteDelivery(WriteDelivery delivery) {
    state_->delivery = delivery;
}

Result<void> Files::Delete(std::string_view path) {
    const Result<fs::path> target = state_->Resolve(path);
    if (!target.ok()) return Failure{target.error()};
    state_->writer.WaitFor(target.value());
    if (::unlink(target.value().c_str()) == 0 || errno == ENOENT) return {};
    return Failure{"cannot delete " + Quoted(target.value()) + ": " + OsReason(errno)};
}

Result<std::string> Files::MoveAside(std::string_view path, std::string_view tag) {
    if (!IsPlainName(tag)) {
        return Failure{"cannot move '" + std::string(path) + "' aside: the tag '" +
                       std::string(tag) + "' is not a plain name"};
    }
    const Result<fs::path> target = state_->Resolve(path);
    if (!target.ok()) return Failure{target.error()};
    const fs::path& file = target.value();
    state_->writer.WaitFor(file);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) {
        return Failure{"cannot move " + Quoted(file) + " aside: " + OsReason(ENOENT)};
    }
    constexpr int kMaxSiblings = 10000;
    const std::string stem = file.filename().string() + "." + std::string(tag) + "-";
    for (int n = 1; n <= kMaxSiblings; ++n) {
        const fs::path aside = file.parent_path() / (stem + std::to_string(n));
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        WriteRun run{state_->controls};
        if (FailsAt(run, FileFailPoint::MoveAside, EACCES) ||
            ::rename(file.c_str(), aside.c_str()) != 0) {
            return Failure{"cannot move " + Quoted(file) + " aside: " + OsReason(errno)};
        }
        return aside.string();
    }
    return Failure{"cannot move " + Quoted(file) + " aside: every name up to " + stem +
                   std::to_string(kMaxSiblings) + " is taken"};
}

void Files::SetFailPointForTests(FileFailPoint point) {
    SetFaultForTests({point});
}

void Files::SetFaultForTests(const FileFault& fault) {
    WriteControls& controls = state_->controls;
    controls.stop.store(fault.stop);
    controls.bytesBefore.store(fault.bytesBefore);
    controls.failPoint.store(fault.point);
}

void Files::FailReadsForTests(std::string_view path, int attempts) {
    const Result<fs::path> target = state_->Resolve(path);
    if (!target.ok()) return;
    if (attempts > 0) {
        state_->failingReads[target.value()] = attempts;
    } else {
        state_->failingReads.erase(target.value());
    }
}

}  // namespace host
