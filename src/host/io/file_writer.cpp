/*
 * Passes whole-file writes from the submitting thread to one worker through a queue. A job moves
 * from queue_ to running_, and its outcome then goes to finished_; each move happens under the
 * mutex, while the write itself runs without it. Two condition variables wake the worker for new
 * jobs and the waiters after each write.
 */
#include "host/io/file_writer.h"

#include <algorithm>
#include <utility>

namespace host {

FileWriter::FileWriter(WriteFn write) : write_(std::move(write)) {}

FileWriter::~FileWriter() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex, so the worker cannot miss it between testing its condition and
        // falling asleep.
        stopping_ = true;
    }
    workAdded_.notify_all();
    if (thread_.joinable()) thread_.join();
}

uint64_t FileWriter::Submit(std::filesystem::path file, std::string text, Backup backup) {
    uint64_t id = 0;
    {
        const std::lock_guard lock(mutex_);
        id = nextRequest_++;
        // Only the queue is searched: a write already running gets a second job behind it. A
        // replaced job keeps its place in the queue.
        const auto queued = std::find_if(queue_.begin(), queue_.end(),
                                         [&](const Job& job) { return job.file == file; });
        if (queued != queue_.end()) {
            queued->text = std::move(text);
            queued->requests.push_back(id);
            queued->backup = backup;
        } else {
            queue_.push_back({std::move(file), std::move(text), {id}, backup});
        }
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    workAdded_.notify_one();
    return id;
}

std::optional<std::string> FileWriter::PendingText(const std::filesystem::path& file) const {
    const std::lock_guard lock(mutex_);
    // At most one queued job per file, and it is newer than the running one.
    for (const Job& job : queue_) {
        if (job.file == file) return job.text;
    }
    if (running_ && running_->file == file) return running_->text;
    return std::nullopt;
}

// The caller must hold mutex_; the wait in WaitFor calls this with it locked, so locking here
// would deadlock.
bool FileWriter::Outstanding(const std::filesystem::path& file) const {
    if (running_ && running_->file == file) return true;
    return std::any_of(queue_.begin(), queue_.end(),
                       [&](const Job& job) { return job.file == file; });
}

void FileWriter::WaitFor(const std::filesystem::path& file) {
    std::unique_lock lock(mutex_);
    workDone_.wait(lock, [&] { return !Outstanding(file); });
}

void FileWriter::WaitIdle() {
    std::unique_lock lock(mutex_);
    workDone_.wait(lock, [&] { return queue_.empty() && !running_; });
}

std::vector<FileWriter::Finished> FileWriter::TakeFinished() {
    const std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
}

void FileWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        workAdded_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // Queued writes are finished before the thread ends, so quitting loses none.
        if (queue_.empty()) return;
        running_ = std::move(queue_.front());
        queue_.pop_front();
        // The main thread only reads the running job (under the lock), so it is written from
        // without holding the lock.
        const Job& job = *running_;
        lock.unlock();
        WriteOutcome outcome = write_(job.file, job.text, job.backup);
        lock.lock();
        // Recorded before running_ is cleared, because job refers into it. Both happen under one
        // lock, so whoever returns from WaitFor finds the outcome in TakeFinished, unless it was
        // already taken.
        finished_.push_back({job.file, job.requests, std::move(outcome)});
        running_.reset();
        // Wakes all, since waiters may be waiting for different files.
        workDone_.notify_all();
    }
}

}  // namespace host
