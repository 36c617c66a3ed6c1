/*
 * Checks the queue of a background file writer: how a newer text merges with one still waiting for
 * the same path, how long a text counts as pending, and that waiting and destruction drain the
 * queue. No real file is touched, since HeldDisk supplies the write function and blocks it until
 * Release. The order matters: submit, AwaitWrites so that the first write is known to be running,
 * queue more behind it, then Release before any wait for completion.
 */
#include "host/io/file_writer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

using host::FileWriter;
using host::WriteOutcome;
using Ids = std::vector<uint64_t>;

// A write function that records what it was asked to write and, while held, blocks the I/O
// thread inside the first write so a test can queue more behind it.
class HeldDisk {
  public:
    // The returned function captures this, so the disk must outlive the writer; the tests declare
    // the disk first, which destroys it last.
    FileWriter::WriteFn Fn() {
        return [this](const std::filesystem::path& file, const std::string& text,
                      host::Backup backup) {
            std::unique_lock lock(mutex_);
            const bool keep = backup == host::Backup::KeepPrevious;
            writes_.push_back(file.string() + "=" + text + (keep ? " (backup kept)" : ""));
            changed_.notify_all();
            // The write is recorded before this wait, so AwaitWrites can see it begin. Waiting
            // gives up the mutex, which lets the test thread read the list and call Release. Once
            // held_ is false, later writes pass straight through.
            changed_.wait(lock, [this] { return !held_; });
            return text == "bad" ? WriteOutcome{host::Failure{"refused"}, {}} : WriteOutcome{};
        };
    }
    void Release() {
        {
            const std::lock_guard lock(mutex_);
            held_ = false;
        }
        changed_.notify_all();
    }
    // Blocks until `n` writes have begun.
    void AwaitWrites(size_t n) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return writes_.size() >= n; });
    }
    std::vector<std::string> writes() {
        const std::lock_guard lock(mutex_);
        return writes_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = true;
    std::vector<std::string> writes_;
};

TEST(FileWriterTest, ANewerTextReplacesAQueuedWriteButNotARunningOne) {
    HeldDisk disk;
    FileWriter writer(disk.Fn());
    const uint64_t first = writer.Submit("/d/save", "1");
    disk.AwaitWrites(1);  // "1" is being written now
    const uint64_t second = writer.Submit("/d/save", "2");
    const uint64_t other = writer.Submit("/d/prefs", "p");
    // The newer request's choice of backup goes with its text.
    const uint64_t third = writer.Submit("/d/save", "3", host::Backup::KeepPrevious);
    EXPECT_EQ(writer.PendingText("/d/save"), "3");
    EXPECT_EQ(writer.PendingText("/d/prefs"), "p");
    EXPECT_EQ(writer.PendingText("/d/other"), std::nullopt);

    disk.Release();
    writer.WaitIdle();
    // "3" took over the queued place of "2", so it is written before the prefs text although it
    // was submitted after it. "2" never reaches the disk.
    EXPECT_EQ(disk.writes(),
              (std::vector<std::string>{"/d/save=1", "/d/save=3 (backup kept)", "/d/prefs=p"}));
    const std::vector<FileWriter::Finished> finished = writer.TakeFinished();
    ASSERT_EQ(finished.size(), 3u);
    EXPECT_EQ(finished[0].requests, Ids{first});
    // One write answers both requests: the replaced one is reported along with the one that
    // replaced it.
    EXPECT_EQ(finished[1].requests, (Ids{second, third}));
    EXPECT_EQ(finished[2].requests, Ids{other});
    EXPECT_EQ(writer.PendingText("/d/save"), std::nullopt);
    EXPECT_TRUE(writer.TakeFinished().empty());
}

TEST(FileWriterTest, TheRunningTextIsPendingUntilItsWriteEnds) {
    HeldDisk disk;
    FileWriter writer(disk.Fn());
    writer.Submit("/d/save", "bad");
    disk.AwaitWrites(1);
    EXPECT_EQ(writer.PendingText("/d/save"), "bad");
    disk.Release();
    writer.WaitFor("/d/save");
    EXPECT_EQ(writer.PendingText("/d/save"), std::nullopt);
    const auto finished = writer.TakeFinished();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_FALSE(finished[0].outcome.result.ok());
    EXPECT_EQ(finished[0].outcome.result.error(), "refused");
}

TEST(FileWriterTest, DestroyingTheWriterFinishesEveryQueuedWrite) {
    HeldDisk disk;
    {
        FileWriter writer(disk.Fn());
        writer.Submit("/d/a", "1");
        disk.AwaitWrites(1);
        writer.Submit("/d/b", "2");
        writer.Submit("/d/c", "3");
        // Must come before the scope ends: the destructor finishes the queue, and a held write
        // would keep it waiting forever.
        disk.Release();
    }
    EXPECT_EQ(disk.writes(), (std::vector<std::string>{"/d/a=1", "/d/b=2", "/d/c=3"}));
}

TEST(FileWriterTest, WaitingWithNothingQueuedReturnsAtOnce) {
    HeldDisk disk;  // held: any write would block the test forever
    FileWriter writer(disk.Fn());
    writer.WaitIdle();
    writer.WaitFor("/d/save");
    EXPECT_TRUE(writer.TakeFinished().empty());
    EXPECT_TRUE(disk.writes().empty());
}

}  // namespace
