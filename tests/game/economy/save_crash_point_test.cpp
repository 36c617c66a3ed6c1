// The crash-point suite: a save is made to fail, or to stop as a killed process would, at every
// I/O step of the atomic write; each state a power cut could then leave on disk (the temporary
// file cut at each length, a rename that never reached the disk) is given to a game started
// again, which must load the old record or the new one: never the scene's fresh record (a
// reset), never an unreadable file, and no temporary file may outlive its start.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/economy/encryptor_class.h"
#include "game/economy/game_save_helper.h"
#include "game/economy/save_types.h"
#include "host/core/engine.h"
#include "host/core/scene.h"
#include "host/core/trace.h"
#include "host/io/files.h"
#include "host/io/folder_lock.h"
#include "host/io/temp_files.h"
#include "host/temp_data_folder.h"

namespace {

namespace fs = std::filesystem;
using host::FileFailPoint;
using host::FileFault;
using host::Files;

const char* const kFile = "PlayerData.save";
const char* const kBackup = "PlayerData.save.bak";

// The files of a data folder, by name, with their bytes.
using Disk = std::map<std::string, std::string>;

enum class Expect { Old, New };

SavedData Record(float money, int level) {
    SavedData d;
    d._Money = money;
    d._ExternalLevel = level;
    d._LevelsCompleted = level - 1;
    // A list that is not empty is loaded as it stands, so a loaded record compares whole.
    d._CompleteLevels.resize(2);
    d._CompleteLevels[1]._ContentID = "Level_" + std::to_string(level);
    return d;
}

// What the scene gives a save component: a first start's record, which must never replace
// progress that was saved.
SavedData SceneRecord() {
    return Record(0, 1);
}

std::string FileText(const SavedData& record) {
    return EncryptorClass::Encrypt(record.ToJsonText()).value();
}

Disk Snapshot(const host_test::TempDataFolder& folder) {
    Disk disk;
    for (const std::string& name : folder.Names()) {
        if (name != host::FolderLock::kFileName) disk[name] = folder.Read(name);
    }
    return disk;
}

// The disk without the preferences, which the load of a record with completed levels writes.
Disk SaveFiles(Disk disk) {
    disk.erase("prefs.json");
    return disk;
}

std::string TempNameIn(const Disk& disk) {
    for (const auto& [name, bytes] : disk) {
        if (host::TempFiles::IsTempName(name)) return name;
    }
    return {};
}

// One run of the game in a data folder: the start-up check, then a save component made from
// scene data as a scene load makes it, which loads the file at once.
class GameStart {
  public:
    GameStart() : startUp(Files::Current().PrepareDataFolder()) {
        host::SceneObject* o = engine.scene().CreateObject("Save", nullptr);
        o->SetActive(false);
        save = o->AddComponent<GameSaveHelper>();
        save->_SavedData = SceneRecord();
        o->SetActive(true);
        Files::Current().FinishWrites();
    }

    host::TraceCapture trace;
    host::Engine engine;
    host::Result<void> startUp;
    GameSaveHelper* save = nullptr;
};

class SaveCrashPointTest : public ::testing::Test {
  protected:
    SaveCrashPointTest() { RegisterSaveTypes(); }
    ~SaveCrashPointTest() override {
        Files::Current().SetFailPointForTests(FileFailPoint::None);
        GameSaveHelper::OnSaveFileLoaded.Clear();
    }

    // A game whose folder holds `before` (nothing, for a first start) saves `next` while
    // `fault` strikes; returns what the folder then holds.
    static Disk SaveWith(const FileFault& fault, const std::string& before, const SavedData& next,
                         bool firstStart) {
        host_test::TempDataFolder folder;
        if (!before.empty()) folder.Write(kFile, before);
        if (firstStart) {
            // The first start's own save of the scene's record is the one struck.
            Files::Current().SetFaultForTests(fault);
            GameStart run;
            Files::Current().SetFailPointForTests(FileFailPoint::None);
            return Snapshot(folder);
        }
        GameStart run;
        EXPECT_TRUE(run.startUp.ok()) << run.startUp.error();
        run.save->_SavedData = next;
        Files::Current().SetFaultForTests(fault);
        run.save->SaveData();
        Files::Current().FinishWrites();
        Files::Current().SetFailPointForTests(FileFailPoint::None);
        return Snapshot(folder);
    }

    // Starts the game again on `disk` in a folder of its own (as a new process would find it)
    // and checks that it loads `expected` from a readable file and leaves no temporary file.
    static void StartAgain(const Disk& disk, const SavedData& expected) {
        host_test::TempDataFolder folder;
        for (const auto& [name, bytes] : disk)
            folder.Write(name, bytes);
        GameStart run;
        ASSERT_TRUE(run.startUp.ok()) << run.startUp.error();
        const auto loads = run.trace.Named("load");
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0]["ok"], true) << loads[0].dump();
        EXPECT_EQ(run.save->_SavedData, expected);
        for (const std::string& name : folder.Names()) {
            EXPECT_FALSE(host::TempFiles::IsTempName(name)) << name;
            EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
        }
        EXPECT_EQ(folder.Read(kFile), FileText(expected));
    }
};

// A save that replaces the old record: every step it can fail or stop at, and the damage a
// power cut adds to each stop.
TEST_F(SaveCrashPointTest, AReplacedSaveIsAlwaysTheOldRecordOrTheNewOne) {
    const SavedData old = Record(120.5f, 4);
    const SavedData next = Record(133.25f, 5);
    const std::string oldText = FileText(old);
    const std::string nextText = FileText(next);
    const size_t n = nextText.size();
    int starts = 0;
    const auto check = [&starts](const char* what, const Disk& disk, const SavedData& expected) {
        SCOPED_TRACE(what);
        StartAgain(disk, expected);
        ++starts;
    };

    // Refusals by the OS: the write cleans up after itself, the old file stays.
    for (const FileFailPoint point :
         {FileFailPoint::Open, FileFailPoint::Write, FileFailPoint::Sync, FileFailPoint::Close,
          FileFailPoint::Rename}) {
        SCOPED_TRACE(static_cast<int>(point));
        const Disk disk = SaveWith({point, false, n / 2}, oldText, next, false);
        // By the rename, the file it replaces has been kept as the backup.
        Disk expected{{kFile, oldText}};
        if (point == FileFailPoint::Rename) expected[kBackup] = oldText;
        EXPECT_EQ(SaveFiles(disk), expected);
        check("failed", disk, old);
    }

    // Killed before the temporary file exists, or while it is written (each a short write).
    check("stopped at open", SaveWith({FileFailPoint::Open, true}, oldText, next, false), old);
    for (const size_t written : {size_t{0}, size_t{1}, n / 2, n - 1, n}) {
        SCOPED_TRACE(written);
        const Disk disk = SaveWith({FileFailPoint::Write, true, written}, oldText, next, false);
        ASSERT_EQ(SaveFiles(disk).size(), 2u);
        EXPECT_EQ(disk.at(TempNameIn(disk)), nextText.substr(0, written));
        check("stopped while writing", disk, old);
    }

    // Killed before the sync: what was written may not have reached the disk, so a power cut
    // leaves the temporary file cut at any length.
    const Disk unsynced = SaveWith({FileFailPoint::Sync, true}, oldText, next, false);
    const std::string temp = TempNameIn(unsynced);
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(unsynced.at(temp), nextText);
    for (size_t length = 0; length <= n; ++length) {
        SCOPED_TRACE(length);
        Disk cut = unsynced;
        cut[temp].resize(length);
        check("cut before the sync", cut, old);
    }

    // Killed after the sync: the whole temporary file, never renamed.
    for (const FileFailPoint point : {FileFailPoint::Close, FileFailPoint::Rename}) {
        SCOPED_TRACE(static_cast<int>(point));
        const Disk disk = SaveWith({point, true}, oldText, next, false);
        EXPECT_EQ(disk.at(TempNameIn(disk)), nextText);
        EXPECT_EQ(disk.at(kFile), oldText);
        check("stopped after the sync", disk, old);
    }

    // A replace does not sync the folder: a power cut just after it may undo the rename, which
    // leaves the old file beside the whole new text.
    const Disk done = SaveWith({FileFailPoint::FolderSync, true}, oldText, next, false);
    EXPECT_EQ(SaveFiles(done), (Disk{{kFile, nextText}, {kBackup, oldText}}));
    check("done", done, next);
    check("rename undone", Disk{{kFile, oldText}, {".PlayerData.save.tmp-1-1", nextText}}, old);
    check("rename undone, backup kept",
          Disk{{kFile, oldText}, {kBackup, oldText}, {".PlayerData.save.tmp-1-1", nextText}}, old);

    EXPECT_EQ(starts, 5 + 1 + 5 + static_cast<int>(n + 1) + 2 + 3);
    std::printf("[ figures  ] a save of %zu bytes replaced: %d starts on a crashed disk\n", n,
                starts);
}

// The first start's save, which creates the file: whatever stops it, the next start finds
// either that file or none, and with none writes the scene's record again.
TEST_F(SaveCrashPointTest, AFirstSaveStoppedAnywhereLeavesAGameThatStartsAlike) {
    const SavedData first = SceneRecord();
    const std::string text = FileText(first);
    int starts = 0;
    const FileFault faults[] = {
        {FileFailPoint::Open, false},      {FileFailPoint::Write, false, 10},
        {FileFailPoint::Sync, false},      {FileFailPoint::Close, false},
        {FileFailPoint::Rename, false},    {FileFailPoint::FolderSync, false},
        {FileFailPoint::Open, true},       {FileFailPoint::Write, true, 10},
        {FileFailPoint::Close, true},      {FileFailPoint::Rename, true},
        {FileFailPoint::FolderSync, true},
    };
    for (const FileFault& fault : faults) {
        SCOPED_TRACE(std::to_string(static_cast<int>(fault.point)) + (fault.stop ? " stop" : ""));
        StartAgain(SaveWith(fault, "", first, true), first);
        ++starts;
    }
    const Disk unsynced = SaveWith({FileFailPoint::Sync, true}, "", first, true);
    const std::string temp = TempNameIn(unsynced);
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(SaveFiles(unsynced), (Disk{{temp, text}}));
    for (size_t length = 0; length <= text.size(); ++length) {
        SCOPED_TRACE(length);
        Disk cut = unsynced;
        cut[temp].resize(length);
        StartAgain(cut, first);
        ++starts;
    }
    // The new name is synced into the folder; a power cut before that undoes the rename.
    StartAgain(Disk{{".PlayerData.save.tmp-1-1", text}}, first);
    ++starts;
    std::printf("[ figures  ] a first save of %zu bytes: %d starts on a crashed disk\n",
                text.size(), starts);
}

}  // namespace
