#include "game/economy/game_save_helper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "game/economy/data_strings.h"
#include "game/economy/encryptor_class.h"
#include "game/economy/save_types.h"
#include "host/core/log.h"
#include "host/core/trace.h"
#include "host/engine_fixture.h"
#include "host/io/crypto.h"
#include "host/io/files.h"
#include "host/io/prefs.h"
#include "host/temp_data_folder.h"
#include "host/unique_temp_folder.h"

namespace {

namespace fs = std::filesystem;
using host::Files;
using host::Prefs;
using Names = std::vector<std::string>;

const char* const kFile = "PlayerData.save";

// Listens to the save notification from OnEnable, as the game's listeners do.
class SaveListener : public host::Component {
  public:
    struct Heard {
        float money;
        bool fromInstance;  // the argument is the record in use
        size_t levels;
    };
    std::vector<Heard> heard;

    void OnEnable() override {
        GameSaveHelper::OnSaveFileLoaded.Subscribe(this, [this](const SavedData& d) {
            const GameSaveHelper* live = GameSaveHelper::Instance.get();
            heard.push_back(
                {d._Money, live != nullptr && &live->_SavedData == &d, d._CompleteLevels.size()});
        });
    }
    void OnDisable() override { GameSaveHelper::OnSaveFileLoaded.Unsubscribe(this); }
};

class GameSaveHelperTest : public testing_support::EngineTest {
  protected:
    GameSaveHelperTest() {
        RegisterSaveTypes();
        host::Registry::Global().Register<SaveListener>("SaveListener");
        Prefs::Current().Reload();
    }
    ~GameSaveHelperTest() override {
        Files::Current().FinishWrites();
        Files::Current().SetFailPointForTests(host::FileFailPoint::None);
        GameSaveHelper::OnSaveFileLoaded.Clear();
    }

    // A save component whose record is set before it is created, as scene data would set it.
    GameSaveHelper* MakeSave(const SavedData& initial = {}, const std::string& name = "Save") {
        host::SceneObject* o = Make(name);
        o->SetActive(false);
        auto* save = o->AddComponent<GameSaveHelper>();
        save->_SavedData = initial;
        o->SetActive(true);
        return save;
    }
    SaveListener* MakeListener() { return Make("Listener")->AddComponent<SaveListener>(); }

    // The file's plain text, decrypted with the cipher directly, once the writer is done.
    std::string PlainFile() const {
        Files::Current().FinishWrites();
        const auto plain = host::Crypto::DecryptFromBase64(data.Read(kFile), EncryptorClass::_Key,
                                                           EncryptorClass::_IV);
        EXPECT_TRUE(plain.ok()) << plain.error();
        return plain.ok() ? plain.value() : std::string();
    }
    // Past the save component, which takes the file for one it wrote no more.
    void WritePlain(const std::string& json) const {
        Files::Current().FinishWrites();
        data.Write(kFile, EncryptorClass::Encrypt(json).value());
    }

    host_test::TempDataFolder data;
};

TEST_F(GameSaveHelperTest, FirstStartWritesTheFileReadsItBackAndNotifiesTwice) {
    host::TraceCapture trace;
    SaveListener* listener = MakeListener();
    SavedData initial;
    initial._Money = 7.5f;
    GameSaveHelper* save = MakeSave(initial);

    EXPECT_EQ(GameSaveHelper::Instance.get(), save);
    EXPECT_EQ(save->_FilePath, Files::Current().DataFolder() + "/PlayerData.save");
    ASSERT_EQ(listener->heard.size(), 2u);  // once after the write, once after the read
    EXPECT_EQ(listener->heard[0].levels, 0u);
    EXPECT_EQ(listener->heard[1].levels, 100u);
    EXPECT_TRUE(listener->heard[1].fromInstance);
    EXPECT_EQ(save->_SavedData._Money, 7.5f);
    EXPECT_EQ(save->_SavedData._CompleteLevels, std::vector<SavedData::LevelDetails>(100));
    // The entries are added in memory only; the file keeps the list it was written with.
    // The load read the text the writer was given; the write's outcome came after.
    EXPECT_EQ(trace.Count("save"), 0);
    ASSERT_EQ(trace.Count("load"), 1);
    EXPECT_EQ(trace.Named("load")[0]["ok"], true);
    EXPECT_NE(PlainFile().find(R"("_CompleteLevels":[])"), std::string::npos);
    ASSERT_EQ(trace.Count("save"), 1);
    EXPECT_EQ(trace.Named("save")[0]["ok"], true);
    EXPECT_EQ(host::Engine::Current().clock().targetFrameRate(), 60);
}

TEST_F(GameSaveHelperTest, SavedRecordLoadsBackEqualFieldByField) {
    GameSaveHelper* save = MakeSave();
    SavedData record;
    record._Money = 98765.4321f;
    record._LevelsCompleted = 12;
    record._ExternalLevel = 13;
    record._BonusLevelCompleted = 1;
    record._NumberOfBonusCompleted = 2;
    record._BonusLevelInterval = 6;
    record._IncomeIncrementLevel = 14;
    record._ShootCountIncrementLevel = 15;
    record._PostCountIncrementLevel = 16;
    record._RatePopupState = 0;
    record._LevelPassedSinceLastPopup = 3;
    record._CompleteLevels.resize(100);
    record._CompleteLevels[42] = {LevelState::Completed, "Level_42", 3, true, true, false};
    save->_SavedData = record;
    host::LogCapture log;
    ASSERT_TRUE(save->SaveData());

    save->_SavedData = SavedData{};
    ASSERT_TRUE(save->RetrieveData());
    EXPECT_EQ(save->_SavedData, record);

    // The plain and cipher texts go to the debug level only; the key and IV never.
    const std::string json = record.ToJsonText();
    Files::Current().FinishWrites();
    const std::string cipher = data.Read(kFile);
    const std::vector<std::pair<host::LogLevel, std::string>> expected = {
        {host::LogLevel::Debug, "Original:   " + json + " \n"},
        {host::LogLevel::Debug, "Encrypted:   " + cipher + " \n"},
        {host::LogLevel::Debug, "Encrypted:   " + cipher + " \n"},
        {host::LogLevel::Debug, "Decrypted:   " + json + " \n"},
    };
    std::vector<std::pair<host::LogLevel, std::string>> lines;
    for (const auto& line : log.lines()) {
        lines.emplace_back(line.level, line.text);
        EXPECT_EQ(line.text.find(EncryptorClass::_Key), std::string::npos);
        EXPECT_EQ(line.text.find(EncryptorClass::_IV), std::string::npos);
    }
    EXPECT_EQ(lines, expected);
}

TEST_F(GameSaveHelperTest, FileIsOneBase64LineOfTheCompactJsonUnderTheBuildKey) {
    GameSaveHelper* save = MakeSave();
    save->_SavedData = SavedData{};
    save->_SavedData._CompleteLevels.emplace_back();
    ASSERT_TRUE(save->SaveData());

    EXPECT_EQ(PlainFile(),
              R"({"_Money":0.0,"_LevelsCompleted":0,"_ExternalLevel":1,"_BonusLevelCompleted":0,)"
              R"("_NumberOfBonusCompleted":0,"_BonusLevelInterval":4,"_IncomeIncrementLevel":1,)"
              R"("_ShootCountIncrementLevel":1,"_PostCountIncrementLevel":1,"_RatePopupState":1,)"
              R"("_LevelPassedSinceLastPopup":1,"_CompleteLevels":[{"_UnlockState":0,)"
              R"("_ContentID":"","_StarsAcquired":0,"_IsLevelCompleted":false,)"
              R"("_IsLockedAsPremium":false,"_IsLockedAsVideoAd":false}]})");
    EXPECT_EQ(data.Read(kFile).find_first_of("\r\n"), std::string::npos);
}

TEST_F(GameSaveHelperTest, SaveWithWhiteSpaceAroundOrInsideLoadsTheSameRecord) {
    GameSaveHelper* save = MakeSave();
    SavedData record;
    record._Money = 1234.5f;
    record._ExternalLevel = 17;
    record._LevelsCompleted = 16;
    record._CompleteLevels.resize(100);
    save->_SavedData = record;
    ASSERT_TRUE(save->SaveData());
    Files::Current().FinishWrites();
    const std::string written = data.Read(kFile);
    ASSERT_GT(written.size(), 76u * 2);  // long enough to be wrapped twice

    const auto wrap = [&written](size_t width, const std::string& lineBreak) {
        std::string out;
        for (size_t i = 0; i < written.size(); i += width)
            out += written.substr(i, width) + lineBreak;
        return out;
    };
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"a final line break", written + "\n"},       {"a final CR LF", written + "\r\n"},
        {"blanks around", "  " + written + " \t"},    {"lines of 64", wrap(64, "\n")},
        {"lines of 76 with CR LF", wrap(76, "\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        data.Write(kFile, c.content);
        save->_SavedData = SavedData{};
        EXPECT_TRUE(save->RetrieveData());
        EXPECT_EQ(save->_SavedData, record);
        for (const std::string& name : data.Names())  // nothing was set aside
            EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
    }
}

TEST_F(GameSaveHelperTest, UnreadableFileKeepsTheRecordAndIsKeptAside) {
    const std::string valid =
        EncryptorClass::Encrypt(R"({"_Money":500.0,"_LevelsCompleted":4})").value();
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"cut short", valid.substr(0, valid.size() / 2)},
        {"cut inside a block", valid.substr(0, valid.size() - 8)},
        {"another key", host::Crypto::EncryptToBase64(R"({"_Money":500.0})", std::string(32, 'x'),
                                                      EncryptorClass::_IV)
                            .value()},
        {"not Base64", "this is not a save file\n"},
        {"garbage among the lines", valid.substr(0, 20) + "\n#" + valid.substr(21) + "\n"},
        {"white space only", " \r\n"},
        {"empty", ""},
        {"not JSON", EncryptorClass::Encrypt("{\"_Money\":").value()},
        {"wrong shape", EncryptorClass::Encrypt(R"({"_Money":"a lot"})").value()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host_test::TempDataFolder folder;
        GameSaveHelper* save = MakeSave();
        SaveListener* listener = MakeListener();
        SavedData inUse;
        inUse._Money = 42;
        save->_SavedData = inUse;
        Files::Current().FinishWrites();
        folder.Write(kFile, c.content);

        host::TraceCapture trace;
        host::LogCapture log;
        EXPECT_FALSE(save->RetrieveData());

        EXPECT_EQ(save->_SavedData, inUse);
        EXPECT_TRUE(listener->heard.empty());
        EXPECT_EQ(Prefs::Current().GetInt(DataStrings::_TapTutorial, 0), 0);
        EXPECT_EQ(folder.Names(), Names{"PlayerData.save.corrupt-1"});
        EXPECT_EQ(folder.Read("PlayerData.save.corrupt-1"), c.content);
        ASSERT_EQ(trace.Count("load"), 1);
        EXPECT_EQ(trace.Named("load")[0]["ok"], false);
        EXPECT_TRUE(trace.Named("load")[0].contains("error"));
        EXPECT_EQ(log.Count(host::LogLevel::Error), 1);

        // The next save writes a new file and leaves the kept one alone.
        ASSERT_TRUE(save->SaveData());
        Files::Current().FinishWrites();
        EXPECT_EQ(folder.Names(), (Names{"PlayerData.save", "PlayerData.save.corrupt-1"}));
        save->gameObject().scene().DestroyImmediate(save->gameObject());
        listener->gameObject().scene().DestroyImmediate(listener->gameObject());
    }
}

TEST_F(GameSaveHelperTest, UnreadableFileAtCreationStillLeavesAPersistentInstance) {
    data.Write(kFile, "garbage");
    SavedData initial;
    initial._Money = 3;
    GameSaveHelper* save = MakeSave(initial);
    EXPECT_EQ(GameSaveHelper::Instance.get(), save);
    EXPECT_EQ(save->_SavedData, initial);
    engine.LoadEmptyScene("Next");
    EXPECT_EQ(GameSaveHelper::Instance.get(), save);
}

// --- the backup --------------------------------------------------------------------------

// A save file with a backup: the record of the save before the last one (level 2) and of the
// last one (level 3).
class SaveBackupTest : public GameSaveHelperTest {
  protected:
    SaveBackupTest() {
        save = MakeSave();
        listener = MakeListener();
        older = Saved(2, 150);
        newer = Saved(3, 480);
        Files::Current().FinishWrites();
        lastFile = data.Read(kFile);
        listener->heard.clear();
    }
    SavedData Saved(int level, float money) {
        save->_SavedData._ExternalLevel = level;
        save->_SavedData._LevelsCompleted = level;
        save->_SavedData._Money = money;
        EXPECT_TRUE(save->SaveData());
        Files::Current().FinishWrites();  // written, not merged into the next save's write
        return save->_SavedData;
    }

    // The save's files in the data folder (a load may write the preferences too).
    Names SaveFiles() const {
        Names names;
        for (const std::string& name : data.Names())
            if (name.starts_with(kFile)) names.push_back(name);
        return names;
    }

    GameSaveHelper* save = nullptr;
    SaveListener* listener = nullptr;
    SavedData older, newer;
    std::string lastFile;
    const std::string backupName = kFile + std::string(".bak");
};

TEST_F(SaveBackupTest, EachSaveKeepsTheFileItReplacesAsTheBackup) {
    EXPECT_EQ(SaveFiles(), (Names{kFile, backupName}));
    const auto backup = EncryptorClass::Decrypt(data.Read(backupName));
    ASSERT_TRUE(backup.ok()) << backup.error();
    EXPECT_EQ(backup.value(), older.ToJsonText());
    EXPECT_EQ(PlainFile(), newer.ToJsonText());
}

// Whatever makes the file unusable, the backup is loaded instead and the game goes on from the
// save before the last one: the damaged file is kept aside, and the load says where the record
// came from and why.
TEST_F(SaveBackupTest, AnUnusableSaveIsKeptAsideAndTheBackupIsLoaded) {
    std::string flipped = lastFile;
    flipped[flipped.size() / 2] ^= 0x01;
    const auto encrypt = [](const std::string& plain) {
        return host::Crypto::EncryptToBase64(plain, EncryptorClass::_Key, EncryptorClass::_IV)
            .value();
    };
    const struct {
        const char* what;
        std::string content;
        const char* error;
    } cases[] = {
        {"one bit flipped", flipped, "does not decrypt"},
        {"cut short", lastFile.substr(0, lastFile.size() - 30), "does not decrypt"},
        {"empty", "", "does not decrypt"},
        {"a byte the game never writes", encrypt("{\"_ExternalLevel\":3,\"\x01\":1}"),
         "not printable ASCII"},
        {"a byte above 127", encrypt("{\"_ExternalLevel\":3,\"\xE9\":1}"), "not printable ASCII"},
        {"a level the game never writes", encrypt(R"({"_ExternalLevel":0})"), "_ExternalLevel"},
        {"a folder in its place", "", "it is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool folder = std::string(c.what) == "a folder in its place";
        fs::remove(data.path() / kFile);
        if (folder) {
            fs::create_directories(data.path() / kFile / "inside");
        } else {
            data.Write(kFile, c.content);
        }
        save->_SavedData = SavedData{};
        listener->heard.clear();
        host::TraceCapture trace;
        host::LogCapture log;
        ASSERT_TRUE(save->RetrieveData());

        SavedData expected = older;
        expected._CompleteLevels.resize(SavedData::kDefaultLevelCount);
        EXPECT_EQ(save->_SavedData, expected);
        EXPECT_EQ(listener->heard.size(), 1u);
        ASSERT_EQ(trace.Count("load"), 1);
        const auto load = trace.Named("load")[0];
        EXPECT_EQ(load["ok"], true);
        EXPECT_EQ(load["from"], "backup");
        EXPECT_NE(load["error"].get<std::string>().find(c.error), std::string::npos) << load;
        EXPECT_TRUE(log.Contains("is loaded instead"));
        EXPECT_EQ(log.Count(host::LogLevel::Error), 0);

        // Damage is kept aside at once; an unreadable file stays until the save that replaces
        // it, which keeps it aside first.
        const std::string kept = kFile + std::string(folder ? ".unreadable-1" : ".corrupt-1");
        if (!folder) {
            EXPECT_EQ(data.Read(kept), c.content);
        }
        ASSERT_TRUE(save->SaveData());
        Files::Current().FinishWrites();
        EXPECT_EQ(SaveFiles(), (Names{kFile, backupName, kept}));
        EXPECT_TRUE(folder ? fs::is_directory(data.path() / kept / "inside")
                           : data.Read(kept) == c.content);
        fs::remove_all(data.path() / kept);
        const auto backup = EncryptorClass::Decrypt(data.Read(backupName));
        ASSERT_TRUE(backup.ok());
        EXPECT_EQ(backup.value(), older.ToJsonText());  // the unusable file was never kept
    }
}

// One failing read is tried again and the save loads as usual. A file the disk keeps failing
// is not damaged: it stays where it is, untouched, while the backup is used, and the next save
// keeps it aside under a name that says why before it writes a new file.
TEST_F(SaveBackupTest, AReadErrorIsTriedAgainAndAFileThatStaysUnreadableIsNeverReplaced) {
    Files::Current().FailReadsForTests(kFile, 1);
    ASSERT_TRUE(save->RetrieveData());
    EXPECT_EQ(save->_SavedData._ExternalLevel, 3);
    EXPECT_EQ(SaveFiles(), (Names{kFile, backupName}));

    Files::Current().FailReadsForTests(kFile, Files::kReadAttempts);
    host::TraceCapture trace;
    ASSERT_TRUE(save->RetrieveData());
    EXPECT_EQ(save->_SavedData._ExternalLevel, 2);
    EXPECT_EQ(trace.Named("load")[0]["from"], "backup");
    EXPECT_NE(trace.Named("load")[0]["error"].get<std::string>().find(std::strerror(EIO)),
              std::string::npos);
    EXPECT_EQ(SaveFiles(), (Names{kFile, backupName}));
    EXPECT_EQ(data.Read(kFile), lastFile);

    save->_SavedData._Money = 999;
    ASSERT_TRUE(save->SaveData());
    Files::Current().FinishWrites();
    EXPECT_EQ(SaveFiles(), (Names{kFile, backupName, kFile + std::string(".unreadable-1")}));
    EXPECT_EQ(data.Read(kFile + std::string(".unreadable-1")), lastFile);
    EXPECT_NE(PlainFile().find(R"("_Money":999.0)"), std::string::npos);
    const auto backup = EncryptorClass::Decrypt(data.Read(backupName));
    ASSERT_TRUE(backup.ok());
    EXPECT_EQ(backup.value(), older.ToJsonText());
}

// A damaged file that cannot be moved aside stays known as damaged: no save replaces it, and it
// is never kept as the backup, until a save can move it aside.
TEST_F(SaveBackupTest, ADamagedFileThatCannotBeKeptAsideIsNeitherReplacedNorBackedUp) {
    data.Write(kFile, "garbage");
    Files::Current().SetFailPointForTests(host::FileFailPoint::MoveAside);
    ASSERT_TRUE(save->RetrieveData());
    EXPECT_EQ(save->_SavedData._ExternalLevel, 2);  // the backup's
    host::TraceCapture trace;
    save->_SavedData._Money = 7;
    EXPECT_FALSE(save->SaveData());
    Files::Current().FinishWrites();
    EXPECT_EQ(trace.Named("save")[0]["ok"], false);
    EXPECT_EQ(data.Read(kFile), "garbage");
    EXPECT_EQ(SaveFiles(), (Names{kFile, backupName}));

    Files::Current().SetFailPointForTests(host::FileFailPoint::None);
    ASSERT_TRUE(save->SaveData());
    Files::Current().FinishWrites();
    EXPECT_EQ(data.Read(kFile + std::string(".corrupt-1")), "garbage");
    EXPECT_NE(PlainFile().find(R"("_Money":7.0)"), std::string::npos);
    const auto backup = EncryptorClass::Decrypt(data.Read(backupName));
    ASSERT_TRUE(backup.ok());
    EXPECT_EQ(backup.value(), older.ToJsonText());
}

TEST_F(SaveBackupTest, AMissingSaveLoadsTheBackup) {
    fs::remove(data.path() / kFile);
    host::TraceCapture trace;
    ASSERT_TRUE(save->RetrieveData());
    EXPECT_EQ(save->_SavedData._ExternalLevel, 2);
    EXPECT_EQ(trace.Named("load")[0]["from"], "backup");
    EXPECT_EQ(SaveFiles(), Names{backupName});  // nothing is written for the load
}

// Only when neither can be used does the game start fresh, with an error naming both; both are
// kept aside.
TEST_F(SaveBackupTest, WhenNeitherCanBeUsedTheRecordStaysAndBothAreKeptAside) {
    data.Write(kFile, "garbage");
    data.Write(backupName, lastFile.substr(0, 10));
    SavedData inUse;
    inUse._Money = 42;
    save->_SavedData = inUse;
    host::TraceCapture trace;
    host::LogCapture log;
    EXPECT_FALSE(save->RetrieveData());
    EXPECT_EQ(save->_SavedData, inUse);
    EXPECT_TRUE(listener->heard.empty());
    ASSERT_EQ(trace.Count("load"), 1);
    EXPECT_EQ(trace.Named("load")[0]["ok"], false);
    EXPECT_NE(trace.Named("load")[0]["error"].get<std::string>().find("nor its backup"),
              std::string::npos);
    EXPECT_EQ(log.Count(host::LogLevel::Error), 1);
    EXPECT_EQ(SaveFiles(),
              (Names{kFile + std::string(".bak.corrupt-1"), kFile + std::string(".corrupt-1")}));
}

TEST_F(SaveBackupTest, DeletingTheSaveDeletesItsBackupToo) {
    save->_DeleteDataFile = true;
    Frames(1);
    EXPECT_TRUE(SaveFiles().empty());
}

// The disk refusing a write shows on the I/O thread, after SaveData has returned and the
// notification has gone: the error reaches the log and the trace when the outcome is delivered, the
// earlier file stays whole, and the next save of the very same record writes it again.
TEST_F(GameSaveHelperTest, FailedWriteKeepsTheEarlierFileAndTheNextSaveTriesAgain) {
    GameSaveHelper* save = MakeSave();
    SaveListener* listener = MakeListener();
    Files::Current().FinishWrites();
    const std::string before = data.Read(kFile);
    save->_SavedData._Money = 10;

    host::TraceCapture trace;
    for (const auto point : {host::FileFailPoint::Open, host::FileFailPoint::Write,
                             host::FileFailPoint::Sync, host::FileFailPoint::Rename}) {
        SCOPED_TRACE(static_cast<int>(point));
        Files::Current().SetFailPointForTests(point);
        host::LogCapture log;
        EXPECT_TRUE(save->SaveData());
        EXPECT_EQ(log.Count(host::LogLevel::Error), 0);
        Frames(static_cast<int>(Files::kAnswerAfterFrames));
        Files::Current().SetFailPointForTests(host::FileFailPoint::None);
        EXPECT_EQ(log.Count(host::LogLevel::Error), 1);
        EXPECT_EQ(data.Read(kFile), before);
        // No temporary file is left; a failed rename comes after the backup is kept, which is
        // then a copy of the earlier file.
        for (const std::string& name : data.Names()) {
            EXPECT_TRUE(name == kFile ||
                        (name == kFile + std::string(".bak") && data.Read(name) == before))
                << name;
        }
    }
    EXPECT_EQ(listener->heard.size(), 4u);
    ASSERT_EQ(trace.Count("save"), 4);
    for (const auto& ev : trace.Named("save")) {
        EXPECT_EQ(ev["ok"], false);
        EXPECT_NE(ev["error"].get<std::string>().find("the save was not written"),
                  std::string::npos);
    }

    ASSERT_TRUE(save->SaveData());
    Frames(static_cast<int>(Files::kAnswerAfterFrames));
    EXPECT_EQ(trace.Named("save").back(),
              (nlohmann::ordered_json{{"t", trace.Named("save").back()["t"]},
                                      {"f", trace.Named("save").back()["f"]},
                                      {"ev", "save"},
                                      {"ok", true}}));
    SavedData reread;
    save->_SavedData = reread;
    ASSERT_TRUE(save->RetrieveData());
    EXPECT_EQ(save->_SavedData._Money, 10.0f);
}

// Money that is not a finite number would be written as null, which no load could read: such a
// record is refused before it reaches the writer.
TEST_F(GameSaveHelperTest, RecordThatCannotBeWrittenIsRefusedAtOnceAndRaisesNothing) {
    GameSaveHelper* save = MakeSave();
    SaveListener* listener = MakeListener();
    Files::Current().FinishWrites();
    const std::string before = data.Read(kFile);
    host::TraceCapture trace;
    for (const float money :
         {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        save->_SavedData._Money = money;
        EXPECT_FALSE(save->SaveData());
    }
    EXPECT_TRUE(listener->heard.empty());
    ASSERT_EQ(trace.Count("save"), 2);
    for (const auto& ev : trace.Named("save"))
        EXPECT_EQ(ev["ok"], false);
    Files::Current().FinishWrites();
    EXPECT_EQ(data.Read(kFile), before);
}

TEST_F(GameSaveHelperTest, LoadSetsTheTapTutorialAndFillsAnEmptyLevelList) {
    const struct {
        const char* json;
        bool tutorialSet;
        size_t levels;
    } cases[] = {
        {R"({"_LevelsCompleted":3})", true, 100},
        {R"({"_LevelsCompleted":0,"_CompleteLevels":[{},{}]})", false, 2},
    };
    GameSaveHelper* save = MakeSave();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Prefs::Current().DeleteAll();
        WritePlain(c.json);
        ASSERT_TRUE(save->RetrieveData());
        EXPECT_EQ(Prefs::Current().HasKey(DataStrings::_TapTutorial), c.tutorialSet);
        EXPECT_EQ(Prefs::Current().GetInt(DataStrings::_TapTutorial, 0), c.tutorialSet ? 1 : 0);
        EXPECT_EQ(save->_SavedData._CompleteLevels.size(), c.levels);
    }
}

TEST_F(GameSaveHelperTest, DeleteSwitchDeletesTheFileOnceAndKeepsTheRecord) {
    GameSaveHelper* save = MakeSave();
    save->_SavedData._Money = 9;
    save->_DeleteDataFile = true;
    Frames(1);
    EXPECT_FALSE(save->_DeleteDataFile);
    EXPECT_TRUE(data.Names().empty());
    EXPECT_EQ(save->_SavedData._Money, 9.0f);

    save->_DeleteDataFile = true;  // nothing to delete: no error
    host::LogCapture log;
    Frames(1);
    EXPECT_EQ(log.Count(host::LogLevel::Warning), 0);
    ASSERT_TRUE(save->SaveData());
    Files::Current().FinishWrites();
    EXPECT_EQ(data.Names(), Names{kFile});
}

TEST_F(GameSaveHelperTest, ClearingThePreferencesLeavesTheSavedProgress) {
    GameSaveHelper* save = MakeSave();
    save->_SavedData._ExternalLevel = 5;
    save->_SavedData._Money = 77;
    ASSERT_TRUE(save->SaveData());
    Prefs::Current().DeleteAll();
    const SavedData expected = save->_SavedData;
    ASSERT_TRUE(save->RetrieveData());
    EXPECT_EQ(save->_SavedData, expected);
}

// The events of `trace` in order, as "<ev>" or "<ev>:skipped".
std::vector<std::string> EventNames(const host::TraceCapture& trace) {
    std::vector<std::string> names;
    for (const auto& ev : trace.events())
        names.push_back(ev["ev"].get<std::string>() + (ev.contains("skipped") ? ":skipped" : ""));
    return names;
}

TEST_F(GameSaveHelperTest, UnchangedRecordIsNeitherSerialisedNorWrittenButStillNotifies) {
    GameSaveHelper* save = MakeSave();
    SaveListener* listener = MakeListener();
    save->_SavedData._Money = 3;
    ASSERT_TRUE(save->SaveData());
    Files::Current().FinishWrites();
    const std::string before = data.Read(kFile);

    // Any write would fail now, and any serialising would log its text.
    Files::Current().SetFailPointForTests(host::FileFailPoint::Open);
    host::TraceCapture trace;
    host::LogCapture log;
    ASSERT_TRUE(save->SaveData());
    Frames(1);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(EventNames(trace), Names{"save:skipped"});
    EXPECT_EQ(trace.Named("save")[0]["ok"], true);
    EXPECT_EQ(listener->heard.size(), 2u);
    EXPECT_EQ(data.Read(kFile), before);
}

// Each field, down to one flag of one level entry, makes the next save write the record.
TEST_F(GameSaveHelperTest, EveryFieldChangeIsWritten) {
    using Change = void (*)(SavedData&);
    const struct {
        const char* field;
        Change change;
    } cases[] = {
        {"_Money", [](SavedData& d) { d._Money += 0.25f; }},
        {"_Money to -0", [](SavedData& d) { d._Money = 0.0f; }},
        {"_Money from 0 to -0", [](SavedData& d) { d._Money = -0.0f; }},
        {"_LevelsCompleted", [](SavedData& d) { ++d._LevelsCompleted; }},
        {"_ExternalLevel", [](SavedData& d) { ++d._ExternalLevel; }},
        {"_BonusLevelCompleted", [](SavedData& d) { ++d._BonusLevelCompleted; }},
        {"_NumberOfBonusCompleted", [](SavedData& d) { ++d._NumberOfBonusCompleted; }},
        {"_BonusLevelInterval", [](SavedData& d) { ++d._BonusLevelInterval; }},
        {"_IncomeIncrementLevel", [](SavedData& d) { ++d._IncomeIncrementLevel; }},
        {"_ShootCountIncrementLevel", [](SavedData& d) { ++d._ShootCountIncrementLevel; }},
        {"_PostCountIncrementLevel", [](SavedData& d) { ++d._PostCountIncrementLevel; }},
        {"_RatePopupState", [](SavedData& d) { ++d._RatePopupState; }},
        {"_LevelPassedSinceLastPopup", [](SavedData& d) { ++d._LevelPassedSinceLastPopup; }},
        {"_CompleteLevels (one more)", [](SavedData& d) { d._CompleteLevels.emplace_back(); }},
        {"_UnlockState",
         [](SavedData& d) { d._CompleteLevels[7]._UnlockState = LevelState::Locked; }},
        {"_ContentID", [](SavedData& d) { d._CompleteLevels[7]._ContentID = "Level_7"; }},
        {"_StarsAcquired", [](SavedData& d) { d._CompleteLevels[7]._StarsAcquired = 2; }},
        {"_IsLevelCompleted", [](SavedData& d) { d._CompleteLevels[99]._IsLevelCompleted = true; }},
        {"_IsLockedAsPremium",
         [](SavedData& d) { d._CompleteLevels[0]._IsLockedAsPremium = true; }},
        {"_IsLockedAsVideoAd",
         [](SavedData& d) { d._CompleteLevels[0]._IsLockedAsVideoAd = true; }},
    };
    GameSaveHelper* save = MakeSave();
    ASSERT_EQ(save->_SavedData._CompleteLevels.size(), 100u);
    ASSERT_TRUE(save->SaveData());
    Files::Current().FinishWrites();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        c.change(save->_SavedData);
        host::TraceCapture trace;
        ASSERT_TRUE(save->SaveData());
        EXPECT_EQ(PlainFile(), save->_SavedData.ToJsonText());
        EXPECT_EQ(EventNames(trace), Names{"save"});
    }
}

// The save memory belongs to the file, not to one component: when another component (a scene's
// duplicate, finding no file) writes its own record, the first one's unchanged record is written
// again at its next save.
TEST_F(GameSaveHelperTest, AnotherComponentWritingTheFileMakesTheNextSaveWriteAgain) {
    SavedData progress;
    progress._Money = 500;
    GameSaveHelper* first = MakeSave(progress, "First");
    ASSERT_TRUE(first->SaveData());
    Files::Current().FinishWrites();
    std::filesystem::remove(data.path() / kFile);
    MakeSave(SavedData{}, "Duplicate");  // writes the scene's record
    ASSERT_TRUE(first->SaveData());
    first->_SavedData = SavedData{};
    ASSERT_TRUE(first->RetrieveData());
    EXPECT_EQ(first->_SavedData._Money, 500.0f);
}

// With the default delivery the outcome of a save asked for in a frame is traced a fixed number
// of frames later, whatever the disk: traces are the same run to run.
TEST_F(GameSaveHelperTest, AWriteIsTracedAFixedNumberOfFramesAfterTheRequest) {
    GameSaveHelper* save = MakeSave();
    Frames(3);
    Files::Current().FinishWrites();
    host::TraceCapture trace;
    for (int i = 0; i < 3; ++i) {
        save->_SavedData._Money += 1;
        ASSERT_TRUE(save->SaveData());
        const int requested = engine.clock().frameCount();
        const int delay = static_cast<int>(Files::kAnswerAfterFrames);
        Frames(delay - 1);
        EXPECT_EQ(trace.Count("save"), i);
        Frames(2);
        ASSERT_EQ(trace.Count("save"), i + 1);
        EXPECT_EQ(trace.Named("save")[i]["f"], requested + delay);
    }
}

TEST_F(GameSaveHelperTest, QuitWaitsForTheLastSave) {
    GameSaveHelper* save = MakeSave();
    Files::Current().FinishWrites();
    save->_SavedData._Money = 1234;
    host::TraceCapture trace;
    ASSERT_TRUE(save->SaveData());
    engine.Quit();
    EXPECT_EQ(EventNames(trace), Names{"save"});
    EXPECT_NE(PlainFile().find(R"("_Money":1234.0)"), std::string::npos);
}

// A scene with a listener ahead of the save component, loaded from content files.
class SaveSceneTest : public GameSaveHelperTest {
  protected:
    SaveSceneTest() {
        fs::create_directories(content / "scenes");
        std::ofstream(content / "scenes" / "Game.json") << R"({"objects": [
            {"name": "Listener", "components": [{"type": "SaveListener"}]},
            {"name": "Save", "components": [{"type": "GameSaveHelper",
                "fields": {"_SavedData": {"_Money": 5, "_ExternalLevel": 2}}}]}
        ]})";
        engine.SetContentFolder(content);
    }

    SaveListener* Listener() { return scene().FindObjectOfType<SaveListener>(); }
    int SaveComponents() {
        return static_cast<int>(scene().FindObjectsOfType<GameSaveHelper>(true).size());
    }

    host_test::UniqueTempFolder contentFolder{"viralrush-content-"};
    fs::path content = contentFolder.path();
};

TEST_F(SaveSceneTest, ReloadNotifiesWithTheFileCopyAndKeepsTheFirstRecordInUse) {
    ASSERT_TRUE(engine.LoadScene("Game").empty());
    GameSaveHelper* first = GameSaveHelper::Instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->_SavedData._Money, 5.0f);  // scene data, written at first start
    EXPECT_EQ(first->_SavedData._ExternalLevel, 2);
    ASSERT_EQ(Listener()->heard.size(), 2u);

    first->_SavedData._Money = 40;  // earned since the last save
    engine.RequestSceneLoad("Game");
    Frames(1);

    SaveListener* fresh = Listener();
    ASSERT_EQ(fresh->heard.size(), 1u);
    EXPECT_EQ(fresh->heard[0].money, 5.0f);  // the duplicate's copy, read from the file
    EXPECT_FALSE(fresh->heard[0].fromInstance);
    EXPECT_EQ(GameSaveHelper::Instance.get(), first);
    EXPECT_EQ(first->_SavedData._Money, 40.0f);
    EXPECT_EQ(SaveComponents(), 2);

    Frames(1);
    EXPECT_EQ(SaveComponents(), 1);  // the duplicate is gone, the first one lives on
    EXPECT_EQ(GameSaveHelper::Instance.get(), first);

    // A save just before a reload is written before the old scene goes, so the trace shows the
    // save ahead of the new scene's load of what was saved.
    first->_SavedData._Money = 41;
    ASSERT_TRUE(first->SaveData());
    engine.RequestSceneLoad("Game");
    host::TraceCapture trace;
    Frames(1);
    EXPECT_EQ(EventNames(trace), (Names{"save", "load", "scene"}));
    ASSERT_EQ(Listener()->heard.size(), 1u);
    EXPECT_EQ(Listener()->heard[0].money, 41.0f);
    Frames(1);

    // A second reload behaves the same: no copies pile up.
    engine.RequestSceneLoad("Game");
    Frames(2);
    EXPECT_EQ(SaveComponents(), 1);
    EXPECT_EQ(Listener()->heard.size(), 1u);
}

}  // namespace
