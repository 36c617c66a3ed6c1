/*
 * Exercises an integer key-value store kept in prefs.json, from in-memory changes through
 * background writes to the file and back. The store and the file layer are process-wide
 * singletons, so the fixture clears their state around each test and gives each one its own
 * temporary data folder. A typical test sets values, waits for the queued writes, makes the store
 * forget its memory and reads again, so that the answers come from disk. Other tests damage the
 * file or inject failures, then check what is logged, what stays in the folder and whether the
 * values survive.
 */
#include "host/io/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host/core/log.h"
#include "host/io/files.h"
#include "host/temp_data_folder.h"

namespace {

using host::Files;
using host::LogCapture;
using host::LogLevel;
using host::Prefs;
using host_test::TempDataFolder;
using Names = std::vector<std::string>;

class PrefsTest : public ::testing::Test {
  protected:
    // Drops values an earlier test left in memory. The folder member already exists here, so the
    // next access reads from the new folder.
    void SetUp() override { Prefs::Current().Reload(); }
    void TearDown() override {
        // Waiting comes before the fail point is cleared, so a write queued under a failure still
        // meets that failure. It also ends before the folder member is destroyed.
        Files::Current().FinishWrites();
        Files::Current().SetFailPointForTests(host::FileFailPoint::None);
        Prefs::Current().Reload();
    }

    // What a fresh start of the game would read: quitting waited for the writes.
    static void Restart() {
        // Without this wait the reload could be followed by a read of a file that does not hold
        // the last changes yet.
        Files::Current().FinishWrites();
        Prefs::Current().Reload();
    }

    TempDataFolder folder;
};

TEST_F(PrefsTest, MissingFileReadsAsEmptyAndReadingWritesNothing) {
    LogCapture log;
    EXPECT_EQ(Prefs::Current().GetInt("MusicVolume", 1), 1);
    // A second default shows that the first one was returned but not stored: a remembered 1 would
    // come back here.
    EXPECT_EQ(Prefs::Current().GetInt("MusicVolume", 0), 0);
    EXPECT_FALSE(Prefs::Current().HasKey("MusicVolume"));
    EXPECT_TRUE(folder.Names().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(PrefsTest, SetValuesReadBackAndSurviveARestart) {
    Prefs::Current().SetInt("MusicVolume", 0);
    Prefs::Current().SetInt("TapTutorial", 1);
    Prefs::Current().SetInt("TapTutorial", 2);
    // The smallest int is spelled as a difference because 2147483648 does not fit an int before
    // the minus is applied.
    Prefs::Current().SetInt("Rank", -2147483647 - 1);
    Prefs::Current().SetInt("", 5);
    Restart();
    EXPECT_EQ(Prefs::Current().GetInt("MusicVolume", 1), 0);
    EXPECT_EQ(Prefs::Current().GetInt("TapTutorial", 0), 2);
    EXPECT_EQ(Prefs::Current().GetInt("Rank", 0), -2147483647 - 1);
    EXPECT_EQ(Prefs::Current().GetInt("", 0), 5);
    EXPECT_TRUE(Prefs::Current().HasKey("MusicVolume"));
    // The exact listing also proves that writing leaves no helper file behind.
    EXPECT_EQ(folder.Names(), Names{"prefs.json"});
}

TEST_F(PrefsTest, DeletedKeysStayDeletedAfterARestart) {
    Prefs::Current().SetInt("a", 1);
    Prefs::Current().SetInt("b", 2);
    Prefs::Current().DeleteKey("a");
    // Deleting a key that was not set must leave the other keys as they are.
    Prefs::Current().DeleteKey("never-set");
    Restart();
    EXPECT_FALSE(Prefs::Current().HasKey("a"));
    EXPECT_EQ(Prefs::Current().GetInt("b", 0), 2);

    Prefs::Current().DeleteAll();
    Restart();
    EXPECT_FALSE(Prefs::Current().HasKey("b"));
    EXPECT_EQ(Prefs::Current().GetInt("b", 9), 9);
}

TEST_F(PrefsTest, ReadsAFileWrittenByHand) {
    // The file appears after the reload in SetUp and is still seen, because a reload only forgets
    // and the first access does the reading.
    folder.Write("prefs.json", R"({"SFXVolume": 0, "Max": 2147483647, "Min": -2147483648})");
    EXPECT_EQ(Prefs::Current().GetInt("SFXVolume", 1), 0);
    EXPECT_EQ(Prefs::Current().GetInt("Max", 0), 2147483647);
    EXPECT_EQ(Prefs::Current().GetInt("Min", 0), -2147483647 - 1);
}

TEST_F(PrefsTest, CorruptFileReadsAsEmptyIsKeptAsideAndReported) {
    // One bad value rejects the whole file: with a = 1 and b = 1.5, reading a gives the default
    // 42, not 1. The last two rows lie one step outside the 32-bit range on each side.
    const struct {
        const char* content;
        const char* problem;
    } cases[] = {
        {"{\"a\": 1", "not valid JSON"},
        {"", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {"7", "not a JSON object"},
        {R"({"a": 1, "b": 1.5})", "\"b\" is not a 32-bit integer"},
        {R"({"a": "1"})", "\"a\" is not a 32-bit integer"},
        {R"({"a": true})", "\"a\" is not a 32-bit integer"},
        {R"({"a": null})", "\"a\" is not a 32-bit integer"},
        {R"({"a": {}})", "\"a\" is not a 32-bit integer"},
        {R"({"a": 2147483648})", "\"a\" is not a 32-bit integer"},
        {R"({"a": -2147483649})", "\"a\" is not a 32-bit integer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        // A new folder for each case restarts the numbering of kept files at 1. The reload must
        // follow, since the store still holds a = 3 from the case before.
        TempDataFolder own;
        Prefs::Current().Reload();
        own.Write("prefs.json", c.content);
        LogCapture log;
        EXPECT_FALSE(Prefs::Current().HasKey("a"));
        EXPECT_EQ(Prefs::Current().GetInt("a", 42), 42);
        // Two reads were made above but one warning is expected: the file is judged once and the
        // empty result is kept.
        ASSERT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains((own.path() / "prefs.json").string()));
        EXPECT_TRUE(log.Contains(c.problem)) << log.lines().front().text;
        EXPECT_TRUE(log.Contains("prefs.json.corrupt-1"));
        EXPECT_EQ(own.Names(), Names{"prefs.json.corrupt-1"});
        EXPECT_EQ(own.Read("prefs.json.corrupt-1"), c.content);

        Prefs::Current().SetInt("a", 3);
        Restart();
        EXPECT_EQ(Prefs::Current().GetInt("a", 0), 3);
    }
}

// One read error does not lose the store: the read is tried again. A file that still cannot be
// read is kept aside, so the next change writes a new file beside it instead of over it.
TEST_F(PrefsTest, AReadErrorIsTriedAgainAndAFileThatStaysUnreadableIsKeptAside) {
    const std::string stored = R"({"MusicVolume":0,"Rank":7,"TapTutorial":1})";
    folder.Write("prefs.json", stored);
    // One failure leaves at least one attempt, which must deliver the stored values without moving
    // the file.
    Files::Current().FailReadsForTests("prefs.json", 1);
    EXPECT_EQ(Prefs::Current().GetInt("Rank", 0), 7);
    EXPECT_EQ(folder.Names(), Names{"prefs.json"});

    Prefs::Current().Reload();
    // As many failures as there are attempts, so no attempt of this load succeeds.
    Files::Current().FailReadsForTests("prefs.json", Files::kReadAttempts);
    LogCapture log;
    EXPECT_FALSE(Prefs::Current().HasKey("Rank"));
    EXPECT_TRUE(log.Contains("prefs.json.unreadable-1"));
    EXPECT_EQ(folder.Names(), Names{"prefs.json.unreadable-1"});

    Prefs::Current().SetInt("SFXVolume", 0);
    Restart();
    EXPECT_EQ(Prefs::Current().GetInt("SFXVolume", 1), 0);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(folder.Names(), (Names{"prefs.json", "prefs.json.unreadable-1"}));
    EXPECT_EQ(folder.Read("prefs.json.unreadable-1"), stored);
}

// A file that cannot be kept aside is not replaced by the next change: the change stays in
// memory, and the first write after the file could be kept aside stores it.
TEST_F(PrefsTest, AnUnusableFileThatCannotBeKeptAsideIsNeverReplaced) {
    folder.Write("prefs.json", "{\"Rank\": 7");
    Files::Current().SetFailPointForTests(host::FileFailPoint::MoveAside);
    LogCapture log;
    EXPECT_FALSE(Prefs::Current().HasKey("Rank"));
    EXPECT_TRUE(log.Contains("no change is stored"));
    Prefs::Current().SetInt("SFXVolume", 0);
    EXPECT_FALSE(Prefs::Current().Save().ok());
    Files::Current().FinishWrites();
    // The change and the explicit save both fail to store anything, yet together they log one
    // error.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(folder.Names(), Names{"prefs.json"});
    EXPECT_EQ(folder.Read("prefs.json"), "{\"Rank\": 7");

    Files::Current().SetFailPointForTests(host::FileFailPoint::None);
    // This change triggers the write that first moves the bad file aside, then stores both it and
    // the earlier SFXVolume.
    Prefs::Current().SetInt("MusicVolume", 0);
    Restart();
    EXPECT_EQ(Prefs::Current().GetInt("SFXVolume", 1), 0);
    EXPECT_EQ(Prefs::Current().GetInt("MusicVolume", 1), 0);
    EXPECT_EQ(folder.Names(), (Names{"prefs.json", "prefs.json.corrupt-1"}));
    EXPECT_EQ(folder.Read("prefs.json.corrupt-1"), "{\"Rank\": 7");
}

TEST_F(PrefsTest, ChangingTheDataFolderReadsThatFolder) {
    Prefs::Current().SetInt("a", 1);
    // Constructing this makes it the current data folder. No reload follows, so the store itself
    // has to notice the switch.
    TempDataFolder other;
    EXPECT_FALSE(Prefs::Current().HasKey("a"));
    Prefs::Current().SetInt("a", 2);
    Files::Current().SetDataFolder(folder.path().string());
    EXPECT_EQ(Prefs::Current().GetInt("a", 0), 1);
    Files::Current().SetDataFolder(other.path().string());
    EXPECT_EQ(Prefs::Current().GetInt("a", 0), 2);
}

TEST_F(PrefsTest, FailedWriteIsReportedAndKeepsTheValueForTheNextSave) {
    EXPECT_FALSE(Prefs::Current().HasKey("a"));  // read before the disk starts refusing
    Files::Current().SetFailPointForTests(host::FileFailPoint::Open);
    LogCapture log;
    Prefs::Current().SetInt("a", 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);  // the outcome is not in yet
    // The queued write has to run while opening still fails; clearing the fail point first could
    // let it succeed.
    Files::Current().FinishWrites();
    Files::Current().SetFailPointForTests(host::FileFailPoint::None);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("prefs.json"));
    EXPECT_EQ(Prefs::Current().GetInt("a", 0), 1);
    EXPECT_TRUE(folder.Names().empty());

    // No value is set again, so this save must write the one kept in memory.
    ASSERT_TRUE(Prefs::Current().Save().ok());
    Restart();
    EXPECT_EQ(Prefs::Current().GetInt("a", 0), 1);
}

TEST_F(PrefsTest, KeyThatIsNotUtf8IsRefused) {
    LogCapture log;
    // The byte 0xff cannot occur in UTF-8, which JSON text needs.
    Prefs::Current().SetInt("bad\xff", 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(Prefs::Current().HasKey("bad\xff"));
    Prefs::Current().SetInt("ok", 1);
    Files::Current().FinishWrites();
    // Still one error: the refused key left nothing behind that could spoil the write of a good
    // key.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
