#include "host/io/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <thread>

#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/io/folder_lock.h"
#include "host/io/temp_files.h"
#include "host/temp_data_folder.h"

namespace {

namespace fs = std::filesystem;
using host::FileFailPoint;
using host::Files;
using host_test::TempDataFolder;
using Names = std::vector<std::string>;

class FilesTest : public ::testing::Test {
  protected:
    void TearDown() override {
        Files::Current().FinishWrites();
        Files::Current().SetFailPointForTests(FileFailPoint::None);
    }

    TempDataFolder folder;
};

TEST_F(FilesTest, WrittenTextReadsBackByteForByte) {
    const std::string texts[] = {"", "hello", std::string("a\0b\n\r\xff", 6),
                                 std::string(1 << 20, 'x')};
    for (const std::string& text : texts) {
        ASSERT_TRUE(Files::Current().WriteAllText("PlayerData.save", text).ok());
        const auto read = Files::Current().ReadAllText("PlayerData.save");
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(read.value(), text);
    }
    EXPECT_TRUE(Files::Current().Exists("PlayerData.save"));
    EXPECT_EQ(folder.Names(), Names{"PlayerData.save"});
}

// A FIFO or a folder where a file should be is refused at once: reading it must never wait for
// a writer that will not come. The read runs beside the test, so a fault shows as a failure
// (the FIFO is then opened for writing, which lets the read go on) instead of a hung suite.
TEST_F(FilesTest, AFifoOrAFolderInTheFilesPlaceIsRefusedAtOnce) {
    const fs::path fifo = folder.path() / "PlayerData.save";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    auto read = std::async(std::launch::async,
                           [] { return Files::Current().ReadAllText("PlayerData.save"); });
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        const int unblock = ::open(fifo.c_str(), O_WRONLY);
        ::close(unblock);
        FAIL() << "reading a FIFO waited for a writer";
    }
    const auto fromFifo = read.get();
    ASSERT_FALSE(fromFifo.ok());
    EXPECT_NE(fromFifo.error().find("not a regular file"), std::string::npos) << fromFifo.error();

    fs::create_directories(folder.path() / "prefs.json");
    const auto fromFolder = Files::Current().ReadAllText("prefs.json");
    ASSERT_FALSE(fromFolder.ok());
    EXPECT_NE(fromFolder.error().find("it is a folder"), std::string::npos) << fromFolder.error();
}

TEST_F(FilesTest, ReplacingWithShorterTextLeavesNothingOfTheOld) {
    ASSERT_TRUE(Files::Current().WriteAllText("a.txt", "a long first text").ok());
    ASSERT_TRUE(Files::Current().WriteAllText("a.txt", "short").ok());
    EXPECT_EQ(folder.Read("a.txt"), "short");
}

TEST_F(FilesTest, AbsolutePathInsideTheFolderWorksLikeARelativeOne) {
    const std::string absolute = Files::Current().DataFolder() + "/PlayerData.save";
    ASSERT_TRUE(Files::Current().WriteAllText(absolute, "abc").ok());
    EXPECT_EQ(Files::Current().ReadAllText("PlayerData.save").value(), "abc");
    EXPECT_TRUE(Files::Current().Exists(absolute));
}

TEST_F(FilesTest, FirstWriteCreatesTheFolderAndSubfolders) {
    Files::Current().SetDataFolder((folder.path() / "not" / "yet").string());
    ASSERT_TRUE(Files::Current().WriteAllText("sub/file.txt", "x").ok());
    EXPECT_EQ(folder.Read("not/yet/sub/file.txt"), "x");
}

TEST_F(FilesTest, DataFolderIsKeptAbsoluteAndWithoutTrailingSlash) {
    const fs::path previous = fs::current_path();
    fs::current_path(folder.path());
    Files::Current().SetDataFolder("data/");
    fs::current_path(previous);
    EXPECT_EQ(Files::Current().DataFolder(), (folder.path() / "data").string());
}

TEST_F(FilesTest, PathsLeavingTheDataFolderAreRefused) {
    // The data folder is "inner"; everything else in the test folder lies outside it.
    const fs::path inner = folder.path() / "inner";
    fs::create_directories(inner);
    fs::create_directories(folder.path() / "outside");
    fs::create_symlink(folder.path() / "outside", inner / "link");
    folder.Write("victim.txt", "keep me");
    Files::Current().SetDataFolder(inner.string());

    const std::string refused[] = {
        "../victim.txt",
        "a/../../victim.txt",
        (folder.path() / "victim.txt").string(),
        folder.path().string() + "/inner-sibling/x",  // shares the folder's name as a prefix
        "/etc/passwd",
        "link/x",  // a link inside that leads outside
        ".",
        "",
    };
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        const auto write = Files::Current().WriteAllText(path, "overwritten");
        ASSERT_FALSE(write.ok());
        EXPECT_NE(write.error().find("'" + path + "'"), std::string::npos) << write.error();
        EXPECT_FALSE(Files::Current().ReadAllText(path).ok());
        EXPECT_FALSE(Files::Current().Exists(path));
        EXPECT_FALSE(Files::Current().Delete(path).ok());
        EXPECT_FALSE(Files::Current().MoveAside(path, "corrupt").ok());
    }
    EXPECT_EQ(folder.Read("victim.txt"), "keep me");
    EXPECT_TRUE(fs::is_empty(folder.path() / "outside"));
    EXPECT_EQ(folder.Names(), (Names{"inner", "outside", "victim.txt"}));
}

TEST_F(FilesTest, DotDotThatStaysInsideIsAllowed) {
    ASSERT_TRUE(Files::Current().WriteAllText("a/../b.txt", "x").ok());
    EXPECT_EQ(folder.Read("b.txt"), "x");
}

TEST_F(FilesTest, FailedWriteKeepsTheEarlierFileAndLeavesNoTemporaryFile) {
    const struct {
        FileFailPoint point;
        int error;
    } cases[] = {{FileFailPoint::Open, EACCES},
                 {FileFailPoint::Write, ENOSPC},
                 {FileFailPoint::Sync, EIO},
                 {FileFailPoint::Close, EIO},
                 {FileFailPoint::Rename, EIO}};
    ASSERT_TRUE(Files::Current().WriteAllText("PlayerData.save", "earlier").ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.point));
        Files::Current().SetFailPointForTests(c.point);
        const auto write = Files::Current().WriteAllText("PlayerData.save", "later");
        Files::Current().SetFailPointForTests(FileFailPoint::None);
        ASSERT_FALSE(write.ok());
        EXPECT_NE(write.error().find((folder.path() / "PlayerData.save").string()),
                  std::string::npos)
            << write.error();
        EXPECT_NE(write.error().find(std::strerror(c.error)), std::string::npos) << write.error();
        EXPECT_EQ(folder.Read("PlayerData.save"), "earlier");
        EXPECT_EQ(folder.Names(), Names{"PlayerData.save"});
    }
}

ino_t InodeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Identical text leaves the very file in place (no new inode, no flush that could fail); text
// that differs in one byte, or only in length, is written as usual.
TEST_F(FilesTest, WritingTheTextAFileAlreadyHoldsLeavesItUntouched) {
    const fs::path file = folder.path() / "PlayerData.save";
    const std::string text(10000, 'a');
    ASSERT_TRUE(Files::Current().WriteAllText("PlayerData.save", text).ok());
    const ino_t first = InodeOf(file);
    Files::Current().SetFailPointForTests(FileFailPoint::Sync);
    EXPECT_TRUE(Files::Current().WriteAllText("PlayerData.save", text).ok());
    EXPECT_EQ(InodeOf(file), first);
    std::string oneByte = text;
    oneByte[9999] = 'b';
    for (const std::string& changed : {oneByte, text + "a", text.substr(1)}) {
        // Freed inode numbers come back, so compare with the file just before this write.
        const ino_t before = InodeOf(file);
        Files::Current().SetFailPointForTests(FileFailPoint::Sync);
        EXPECT_FALSE(Files::Current().WriteAllText("PlayerData.save", changed).ok());
        Files::Current().SetFailPointForTests(FileFailPoint::None);
        ASSERT_TRUE(Files::Current().WriteAllText("PlayerData.save", changed).ok());
        EXPECT_EQ(folder.Read("PlayerData.save"), changed);
        EXPECT_NE(InodeOf(file), before);
    }
    EXPECT_EQ(folder.Names(), Names{"PlayerData.save"});
}

// The folder is synced (here: made to fail, which only warns) when a write adds a new name to
// it, also after the file was deleted, and not when a write replaces an existing file.
TEST_F(FilesTest, OnlyAWriteThatCreatesTheFileSyncsTheFolder) {
    const struct {
        const char* step;
        bool remove;
        bool syncs;
    } steps[] = {{"create", false, true},
                 {"replace", false, false},
                 {"replace again", false, false},
                 {"create after delete", true, true}};
    Files::Current().SetFailPointForTests(FileFailPoint::FolderSync);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        if (s.remove) {
            ASSERT_TRUE(Files::Current().Delete("PlayerData.save").ok());
        }
        host::LogCapture log;
        ASSERT_TRUE(Files::Current().WriteAllText("PlayerData.save", s.step).ok());
        EXPECT_EQ(log.Contains("could not sync the folder"), s.syncs);
        EXPECT_EQ(folder.Read("PlayerData.save"), s.step);
        EXPECT_EQ(folder.Names(), Names{"PlayerData.save"});
    }
}

TEST_F(FilesTest, WriteOverAFolderFailsWithTheOsReason) {
    fs::create_directories(folder.path() / "PlayerData.save" / "inside");
    const auto write = Files::Current().WriteAllText("PlayerData.save", "x");
    ASSERT_FALSE(write.ok());
    EXPECT_NE(write.error().find("PlayerData.save"), std::string::npos);
    EXPECT_NE(write.error().find(std::strerror(EISDIR)), std::string::npos) << write.error();
    EXPECT_TRUE(fs::is_directory(folder.path() / "PlayerData.save" / "inside"));
    EXPECT_EQ(folder.Names(), Names{"PlayerData.save"});
}

TEST_F(FilesTest, ReadingAMissingFileNamesItAndTheReason) {
    const auto read = Files::Current().ReadAllText("missing.save");
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("missing.save"), std::string::npos);
    EXPECT_NE(read.error().find(std::strerror(ENOENT)), std::string::npos) << read.error();
    EXPECT_FALSE(Files::Current().Exists("missing.save"));
}

// One failing read is not a lost file: it is tried again, and only a read that keeps failing
// is reported, with the OS reason; the file stays as it was either way.
TEST_F(FilesTest, AFailedReadIsTriedAgainBeforeItIsReported) {
    folder.Write("PlayerData.save", "progress");
    for (int failures = 1; failures <= Files::kReadAttempts; ++failures) {
        SCOPED_TRACE(failures);
        Files::Current().FailReadsForTests("PlayerData.save", failures);
        const auto read = Files::Current().ReadAllText("PlayerData.save");
        if (failures < Files::kReadAttempts) {
            ASSERT_TRUE(read.ok()) << read.error();
            EXPECT_EQ(read.value(), "progress");
        } else {
            ASSERT_FALSE(read.ok());
            EXPECT_NE(read.error().find(std::strerror(EIO)), std::string::npos) << read.error();
        }
        EXPECT_EQ(folder.Read("PlayerData.save"), "progress");
    }
    EXPECT_EQ(Files::Current().ReadAllText("PlayerData.save").value(), "progress");
    EXPECT_EQ(folder.Names(), Names{"PlayerData.save"});
}

// Each write that replaces the file keeps the file it replaces as the backup; a write that
// creates the file, or finds it already holding the text, leaves the backup as it was.
TEST_F(FilesTest, KeepingTheBackupKeepsTheReplacedFile) {
    const struct {
        const char* text;
        host::Backup backup;
        const char* kept;  // the backup after the write; "" for none
    } steps[] = {{"first", host::Backup::KeepPrevious, ""},
                 {"second", host::Backup::KeepPrevious, "first"},
                 {"second", host::Backup::KeepPrevious, "first"},
                 {"third", host::Backup::None, "first"},
                 {"fourth", host::Backup::KeepPrevious, "third"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        ASSERT_TRUE(Files::Current().WriteAllText("PlayerData.save", step.text, step.backup).ok());
        EXPECT_EQ(folder.Read("PlayerData.save"), step.text);
        if (*step.kept == '\0') {
            EXPECT_EQ(folder.Names(), Names{"PlayerData.save"});
        } else {
            EXPECT_EQ(folder.Read("PlayerData.save.bak"), step.kept);
            EXPECT_EQ(folder.Names(), (Names{"PlayerData.save", "PlayerData.save.bak"}));
        }
    }
    EXPECT_EQ(Files::Current().BackupOf(Files::Current().DataFolder() + "/PlayerData.save"),
              (folder.path() / "PlayerData.save.bak").string());

    // A queued write keeps it alike.
    Files::Current().WriteAllTextLater("PlayerData.save", "fifth", {}, host::Backup::KeepPrevious);
    Files::Current().FinishWrites();
    EXPECT_EQ(folder.Read("PlayerData.save"), "fifth");
    EXPECT_EQ(folder.Read("PlayerData.save.bak"), "fourth");
}

TEST_F(FilesTest, DeleteRemovesAndToleratesAnAbsentFile) {
    ASSERT_TRUE(Files::Current().WriteAllText("a.txt", "x").ok());
    ASSERT_TRUE(Files::Current().Delete("a.txt").ok());
    EXPECT_FALSE(Files::Current().Exists("a.txt"));
    EXPECT_TRUE(Files::Current().Delete("a.txt").ok());
}

TEST_F(FilesTest, MoveAsideTakesTheFirstFreeNameAndKeepsTheContent) {
    folder.Write("PlayerData.save", "first");
    const auto first = Files::Current().MoveAside("PlayerData.save", "corrupt");
    ASSERT_TRUE(first.ok()) << first.error();
    EXPECT_EQ(first.value(), (folder.path() / "PlayerData.save.corrupt-1").string());

    folder.Write("PlayerData.save", "second");
    const auto second = Files::Current().MoveAside("PlayerData.save", "corrupt");
    ASSERT_TRUE(second.ok()) << second.error();
    EXPECT_EQ(second.value(), (folder.path() / "PlayerData.save.corrupt-2").string());

    EXPECT_EQ(folder.Names(), (Names{"PlayerData.save.corrupt-1", "PlayerData.save.corrupt-2"}));
    EXPECT_EQ(folder.Read("PlayerData.save.corrupt-1"), "first");
    EXPECT_EQ(Files::Current().ReadAllText(second.value()).value(), "second");
}

TEST_F(FilesTest, MoveAsideRefusesAMissingFileAndATagThatIsNoPlainName) {
    EXPECT_FALSE(Files::Current().MoveAside("missing.save", "corrupt").ok());
    folder.Write("a.save", "x");
    for (const char* tag : {"", "../up", "a/b", "a.b"}) {
        SCOPED_TRACE(tag);
        EXPECT_FALSE(Files::Current().MoveAside("a.save", tag).ok());
    }
    EXPECT_EQ(folder.Names(), Names{"a.save"});
}

TEST_F(FilesTest, NothingWorksWithoutADataFolder) {
    Files::Current().SetDataFolder("");
    const auto write = Files::Current().WriteAllText("a.txt", "x");
    ASSERT_FALSE(write.ok());
    EXPECT_NE(write.error().find("not set"), std::string::npos);
    EXPECT_FALSE(Files::Current().ReadAllText("a.txt").ok());
    EXPECT_FALSE(Files::Current().Exists("a.txt"));
}

// --- writes on the I/O thread ---------------------------------------------------------------

// The outcomes a test's `done` callbacks received, with whether they ran on the test's thread.
struct Answers {
    std::vector<std::string> got;  // "ok" or the error
    bool allOnThisThread = true;

    Files::WriteDone Done() {
        const std::thread::id self = std::this_thread::get_id();
        return [this, self](const host::Result<void>& r) {
            got.push_back(r.ok() ? "ok" : r.error());
            if (std::this_thread::get_id() != self) allOnThisThread = false;
        };
    }
};

TEST_F(FilesTest, AQueuedWriteIsSeenAtOnceAndAnsweredOnlyWhenDelivered) {
    ASSERT_TRUE(Files::Current().WriteAllText("PlayerData.save", "earlier").ok());
    Answers answers;
    Files::Current().WriteAllTextLater("PlayerData.save", "later", answers.Done());
    Files::Current().WriteAllTextLater("new.save", "fresh", answers.Done());
    EXPECT_EQ(Files::Current().ReadAllText("PlayerData.save").value(), "later");
    EXPECT_TRUE(Files::Current().Exists("new.save"));
    EXPECT_EQ(Files::Current().ReadAllText("new.save").value(), "fresh");
    EXPECT_TRUE(answers.got.empty());

    Files::Current().FinishWrites();
    EXPECT_EQ(answers.got, (Names{"ok", "ok"}));
    EXPECT_TRUE(answers.allOnThisThread);
    EXPECT_EQ(folder.Read("PlayerData.save"), "later");
    EXPECT_EQ(folder.Read("new.save"), "fresh");
    EXPECT_EQ(folder.Names(), (Names{"PlayerData.save", "new.save"}));
}

// The crash guarantee holds on the I/O thread too: the earlier file stays whole, no temporary
// file is left, and the failure names the file and the OS reason.
TEST_F(FilesTest, AQueuedWriteThatFailsKeepsTheEarlierFile) {
    ASSERT_TRUE(Files::Current().WriteAllText("PlayerData.save", "earlier").ok());
    for (const auto point : {FileFailPoint::Open, FileFailPoint::Write, FileFailPoint::Sync,
                             FileFailPoint::Close, FileFailPoint::Rename}) {
        SCOPED_TRACE(static_cast<int>(point));
        Files::Current().SetFailPointForTests(point);
        Answers answers;
        Files::Current().WriteAllTextLater("PlayerData.save", "later", answers.Done());
        Files::Current().FinishWrites();
        Files::Current().SetFailPointForTests(FileFailPoint::None);
        ASSERT_EQ(answers.got.size(), 1u);
        EXPECT_NE(answers.got[0].find((folder.path() / "PlayerData.save").string()),
                  std::string::npos)
            << answers.got[0];
        EXPECT_EQ(folder.Read("PlayerData.save"), "earlier");
        EXPECT_EQ(folder.Names(), Names{"PlayerData.save"});
    }
}

TEST_F(FilesTest, ARefusedQueuedWriteIsAnsweredAtDeliveryLikeTheOthers) {
    Answers answers;
    Files::Current().WriteAllTextLater("../outside.save", "x", answers.Done());
    EXPECT_TRUE(answers.got.empty());
    Files::Current().FinishWrites();
    ASSERT_EQ(answers.got.size(), 1u);
    EXPECT_NE(answers.got[0].find("outside the data folder"), std::string::npos);
}

// Every later request of a file replaces a write that has not started; each request is
// answered, and the file ends with the last text.
TEST_F(FilesTest, TheLatestQueuedTextOfAFileWinsAndEveryRequestIsAnswered) {
    Answers answers;
    for (int i = 0; i < 50; ++i)
        Files::Current().WriteAllTextLater("PlayerData.save", "text " + std::to_string(i),
                                           answers.Done());
    EXPECT_EQ(Files::Current().ReadAllText("PlayerData.save").value(), "text 49");
    Files::Current().FinishWrites();
    EXPECT_EQ(answers.got, Names(50, "ok"));
    EXPECT_EQ(folder.Read("PlayerData.save"), "text 49");
    EXPECT_EQ(folder.Names(), Names{"PlayerData.save"});
}

TEST_F(FilesTest, DeleteAndSyncWriteComeAfterAQueuedWriteOfTheFile) {
    Files::Current().WriteAllTextLater("a.save", "queued", {});
    ASSERT_TRUE(Files::Current().Delete("a.save").ok());
    EXPECT_FALSE(Files::Current().Exists("a.save"));
    Files::Current().WriteAllTextLater("b.save", "queued", {});
    ASSERT_TRUE(Files::Current().WriteAllText("b.save", "direct").ok());
    Files::Current().FinishWrites();
    EXPECT_EQ(folder.Names(), Names{"b.save"});
    EXPECT_EQ(folder.Read("b.save"), "direct");
}

// With the default delivery, the outcome of a write arrives at the start of the frame a fixed
// number of frames after the request, never earlier or later, however fast the disk is; quitting
// delivers what is left.
TEST_F(FilesTest, OutcomesReachTheEngineAFixedNumberOfFramesLaterAndAtQuit) {
    host::Engine engine;
    Answers answers;
    engine.Frame(1.0 / 60);
    Files::Current().WriteAllTextLater("PlayerData.save", "x", answers.Done());
    for (long long i = 1; i < Files::kAnswerAfterFrames; ++i)
        engine.Frame(1.0 / 60);
    EXPECT_TRUE(answers.got.empty());
    engine.Frame(1.0 / 60);
    EXPECT_EQ(answers.got, Names{"ok"});

    Files::Current().WriteAllTextLater("PlayerData.save", "y", answers.Done());
    engine.Quit();
    EXPECT_EQ(answers.got, (Names{"ok", "ok"}));
    EXPECT_EQ(folder.Read("PlayerData.save"), "y");
}

// When the window's rule delivers whatever is ready, a finished write is answered at the next
// frame start.
TEST_F(FilesTest, WhenReadyDeliversAFinishedWriteAtTheNextFrameStart) {
    host::Engine engine;
    Files::Current().SetWriteDelivery(host::WriteDelivery::WhenReady);
    Answers answers;
    Files::Current().WriteAllTextLater("PlayerData.save", "x", answers.Done());
    Files::Current().FinishWrites();
    EXPECT_EQ(answers.got, Names{"ok"});
    Files::Current().WriteAllTextLater("PlayerData.save", "y", answers.Done());
    for (int i = 0; i < 1000 && answers.got.size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine.Frame(1.0 / 60);
    }
    Files::Current().SetWriteDelivery(host::WriteDelivery::AfterFixedFrames);
    EXPECT_EQ(answers.got, (Names{"ok", "ok"}));
}

// A folder-sync warning from the I/O thread is logged on the main thread, at delivery.
TEST_F(FilesTest, AQueuedWriteLogsItsFolderSyncWarningAtDelivery) {
    Files::Current().SetFailPointForTests(FileFailPoint::FolderSync);
    host::LogCapture log;
    Answers answers;
    Files::Current().WriteAllTextLater("PlayerData.save", "x", answers.Done());
    Files::Current().FinishWrites();
    EXPECT_EQ(answers.got, Names{"ok"});
    EXPECT_TRUE(log.Contains("could not sync the folder"));
}

// A backup that cannot be made only warns: the save itself matters more, and the earlier
// backup (here: a folder in its place) is left alone. No second name is left behind.
TEST_F(FilesTest, ABackupThatCannotBeMadeWarnsAndTheWriteGoesAhead) {
    ASSERT_TRUE(Files::Current().WriteAllText("PlayerData.save", "first").ok());
    fs::create_directories(folder.path() / "PlayerData.save.bak" / "inside");
    host::LogCapture log;
    Answers answers;
    Files::Current().WriteAllTextLater("PlayerData.save", "second", answers.Done(),
                                       host::Backup::KeepPrevious);
    Files::Current().FinishWrites();
    EXPECT_EQ(answers.got, Names{"ok"});
    EXPECT_TRUE(log.Contains("could not keep")) << log.lines().size();
    EXPECT_EQ(folder.Read("PlayerData.save"), "second");
    EXPECT_TRUE(fs::is_directory(folder.path() / "PlayerData.save.bak" / "inside"));
    EXPECT_EQ(folder.Names(), (Names{"PlayerData.save", "PlayerData.save.bak"}));
}

// --- the data folder check at start-up ------------------------------------------------------

TEST_F(FilesTest, PrepareDataFolderCreatesMissingParentsAndLeavesNoProbe) {
    const fs::path data = folder.path() / "not" / "yet";
    Files::Current().SetDataFolder(data.string());
    const auto ready = Files::Current().PrepareDataFolder();
    ASSERT_TRUE(ready.ok()) << ready.error();
    EXPECT_TRUE(fs::is_directory(data));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, Names{host::FolderLock::kFileName});
}

// Another running game, as far as the lock is concerned: an open file of its own, locked.
class OtherGame {
  public:
    explicit OtherGame(const fs::path& folder, const std::string& id = "4242")
        : fd_(::open((folder / host::FolderLock::kFileName).c_str(), O_RDWR | O_CREAT, 0600)) {
        EXPECT_GE(fd_, 0) << std::strerror(errno);
        locked_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
        if (locked_ && ::ftruncate(fd_, 0) == 0) {
            EXPECT_EQ(::pwrite(fd_, id.data(), id.size(), 0), static_cast<ssize_t>(id.size()));
        }
    }
    ~OtherGame() { ::close(fd_); }
    OtherGame(const OtherGame&) = delete;
    OtherGame& operator=(const OtherGame&) = delete;

    // Whether it got the lock, that is: nobody else held it.
    bool locked() const { return locked_; }

  private:
    int fd_;
    bool locked_ = false;
};

// One data folder serves one game: a second one is refused in one line naming the folder and
// the holder, and gets in once the first has let go (as the kernel does when it dies). The
// lock goes with the folder: setting another one frees it.
TEST_F(FilesTest, PrepareDataFolderHoldsTheFolderForOneGameAtATime) {
    {
        OtherGame other(folder.path());
        ASSERT_TRUE(other.locked());
        const auto refused = Files::Current().PrepareDataFolder();
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error(), "the data folder '" + folder.path().string() +
                                       "' is in use by another running game (process 4242); "
                                       "one data folder serves one game at a time");
    }
    const auto ready = Files::Current().PrepareDataFolder();
    ASSERT_TRUE(ready.ok()) << ready.error();
    EXPECT_FALSE(OtherGame(folder.path()).locked());
    EXPECT_EQ(folder.Read(host::FolderLock::kFileName), std::to_string(::getpid()) + "\n");
    EXPECT_TRUE(Files::Current().PrepareDataFolder().ok());  // the holder may check again

    const host_test::UniqueTempFolder elsewhere;
    Files::Current().SetDataFolder(elsewhere.path().string());
    EXPECT_TRUE(OtherGame(folder.path()).locked());
    Files::Current().SetDataFolder(folder.path().string());
}

// A process that died in a write left its temporary file; once process ids wrap around, this
// process has that id, and its own next names are taken. The write moves on to a free name and
// leaves the leftovers to the clean-up at start.
TEST_F(FilesTest, AWriteMovesOnFromTemporaryNamesThatAreTaken) {
    fs::path peek;
    const int fd = host::TempFiles::Create(folder.path() / "PlayerData.save", peek);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ::close(fd);
    fs::remove(peek);
    // ".PlayerData.save.tmp-<pid>-<n>": the attempts after the peek are n + 1, n + 2, ...
    const std::string name = peek.filename().string();
    const std::string stem = name.substr(0, name.rfind('-') + 1);
    const unsigned long long n = std::stoull(name.substr(name.rfind('-') + 1));
    Names leftovers;
    for (unsigned long long i = n + 1; i <= n + 20; ++i) {
        leftovers.push_back(stem + std::to_string(i));
        folder.Write(leftovers.back(), "left by a dead process");
    }
    for (const char* text : {"first", "second"}) {
        const auto write = Files::Current().WriteAllText("PlayerData.save", text);
        ASSERT_TRUE(write.ok()) << write.error();
        EXPECT_EQ(folder.Read("PlayerData.save"), text);
    }
    Names expected = leftovers;
    expected.push_back("PlayerData.save");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Names(), expected);
}

// At start, with the lock held, the temporary files of dead processes go: those of any file,
// process and attempt directly in the folder, and nothing else, not even a look-alike. While
// another game holds the folder, they are its own writes under way, and stay.
TEST_F(FilesTest, PrepareDataFolderRemovesTheTemporaryFilesThatDeadProcessesLeft) {
    const Names stale = {".PlayerData.save.tmp-99999-3", ".prefs.json.tmp-1-8581",
                         ".write-probe.tmp-5-1"};
    const Names kept = {"PlayerData.save",
                        ".PlayerData.save.tmp-12",
                        "PlayerData.save.tmp-1-2",
                        ".x.tmp-1-2a",
                        ".tmp-1-2",
                        ".x.tmp--2",
                        "notes.tmp-1-2.txt",
                        "PlayerData.save.corrupt-1"};
    for (const std::string& name : stale)
        folder.Write(name, "half a save");
    for (const std::string& name : kept)
        folder.Write(name, "keep");
    fs::create_directories(folder.path() / ".folder.tmp-1-1");
    fs::create_directories(folder.path() / "sub");
    folder.Write("sub/.a.tmp-1-1", "below the folder");
    folder.Write("outside", "a link's target");
    fs::create_symlink(folder.path() / "outside", folder.path() / ".link.tmp-1-1");

    Names everything = stale;
    everything.insert(everything.end(), kept.begin(), kept.end());
    for (const char* name : {".folder.tmp-1-1", "sub", "outside", ".link.tmp-1-1"})
        everything.push_back(name);
    std::sort(everything.begin(), everything.end());
    {
        OtherGame other(folder.path());
        ASSERT_FALSE(Files::Current().PrepareDataFolder().ok());
        Names withLock = everything;
        withLock.push_back(host::FolderLock::kFileName);
        std::sort(withLock.begin(), withLock.end());
        EXPECT_EQ(folder.Names(), withLock);
    }

    host::LogCapture log;
    const auto ready = Files::Current().PrepareDataFolder();
    ASSERT_TRUE(ready.ok()) << ready.error();
    EXPECT_TRUE(log.Contains("removed 3 temporary file(s)"));
    Names left = everything;
    std::erase_if(left, [&stale](const std::string& name) {
        return std::find(stale.begin(), stale.end(), name) != stale.end();
    });
    left.push_back(host::FolderLock::kFileName);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(folder.Names(), left);
    EXPECT_EQ(folder.Read("sub/.a.tmp-1-1"), "below the folder");
}

TEST_F(FilesTest, PrepareDataFolderRefusesAFolderThatCannotTakeFiles) {
    folder.Write("file", "x");
    const struct {
        const char* what;
        fs::path data;
        FileFailPoint point;
        std::string reason;
    } cases[] = {
        {"a file", folder.path() / "file", FileFailPoint::None, "is a file"},
        {"under a file", folder.path() / "file" / "data", FileFailPoint::None,
         "cannot create the data folder"},
        // Stands in for a read-only folder, which root could still write to.
        {"refusing new files", folder.path() / "data", FileFailPoint::Open,
         std::string("cannot write in the data folder '") + (folder.path() / "data").string() +
             "': " + std::strerror(EACCES)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Files::Current().SetDataFolder(c.data.string());
        Files::Current().SetFailPointForTests(c.point);
        const auto ready = Files::Current().PrepareDataFolder();
        Files::Current().SetFailPointForTests(FileFailPoint::None);
        ASSERT_FALSE(ready.ok());
        EXPECT_NE(ready.error().find(c.reason), std::string::npos) << ready.error();
        EXPECT_NE(ready.error().find(c.data.string()), std::string::npos) << ready.error();
        EXPECT_EQ(ready.error().find('\n'), std::string::npos);
    }
    Files::Current().SetDataFolder("");
    EXPECT_FALSE(Files::Current().PrepareDataFolder().ok());
}

TEST_F(FilesTest, PrepareDataFolderRefusesAReadOnlyFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const fs::path data = folder.path() / "data";
    fs::create_directories(data);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    Files::Current().SetDataFolder(data.string());
    const auto ready = Files::Current().PrepareDataFolder();
    fs::permissions(data, fs::perms::owner_all);
    ASSERT_FALSE(ready.ok());
    EXPECT_NE(ready.error().find(std::strerror(EACCES)), std::string::npos) << ready.error();
}

}  // namespace
