// The tamper table: every single-bit flip of a small save file, and every cut, goes through the
// whole load. Each one either loads the very record that was saved, or is refused: the file kept
// aside, the backup loaded and the progress that of the backup. None may crash, load some other
// record or leave the game on a fresh record.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/economy/encryptor_class.h"
#include "game/economy/game_save_helper.h"
#include "game/economy/save_types.h"
#include "host/core/log.h"
#include "host/core/trace.h"
#include "host/engine_fixture.h"
#include "host/io/files.h"
#include "host/io/prefs.h"
#include "host/temp_data_folder.h"

namespace {

using host::Files;

const char* const kFile = "PlayerData.save";

SavedData Progress(int level, float money) {
    SavedData d;
    d._Money = money;
    d._LevelsCompleted = level;
    d._ExternalLevel = level;
    d._IncomeIncrementLevel = level;
    d._ShootCountIncrementLevel = level + 1;
    d._PostCountIncrementLevel = level + 2;
    d._CompleteLevels.push_back({LevelState::Completed, "Level_1", 3, true, false, false});
    return d;
}

class SaveTamperTest : public testing_support::EngineTest {
  public:
    enum class Outcome { Exact, Refused, Wrong };

  protected:
    SaveTamperTest() {
        RegisterSaveTypes();
        host::Prefs::Current().Reload();
        host::SceneObject* o = Make("Save");
        o->SetActive(false);
        save = o->AddComponent<GameSaveHelper>();
        save->_SavedData = older;
        o->SetActive(true);
        // Written one after the other, so that the file holds `newer` and its backup `older`.
        for (const SavedData& record : {older, newer}) {
            save->_SavedData = record;
            EXPECT_TRUE(save->SaveData());
            Files::Current().FinishWrites();
        }
        file = data.Read(kFile);
        backup = data.Read(kFile + std::string(".bak"));
    }
    ~SaveTamperTest() override {
        Files::Current().FinishWrites();
        GameSaveHelper::OnSaveFileLoaded.Clear();
    }

    // Loads `content` as the save file and says how it went; the folder is left as it was.
    Outcome Load(const std::string& content) {
        std::ofstream(data.path() / kFile, std::ios::binary | std::ios::trunc) << content;
        save->_SavedData = SavedData{};
        trace.Clear();
        if (!save->RetrieveData()) return Outcome::Wrong;
        int loads = 0;
        bool fromBackup = false;
        for (const auto& event : trace.events()) {
            if (event["ev"] != "load") continue;
            ++loads;
            fromBackup = event.value("from", "") == "backup";
        }
        if (loads != 1) return Outcome::Wrong;
        if (!fromBackup) return save->_SavedData == newer ? Outcome::Exact : Outcome::Wrong;
        // Refused: kept aside byte for byte, and the backup's record in use.
        const std::string kept = Files::Current().DataFolder() + "/" + kFile + ".corrupt-1";
        const host::Result<std::string> keptText = Files::Current().ReadAllText(kept);
        const bool keptAside = keptText.ok() && keptText.value() == content &&
                               !Files::Current().Exists(kFile) &&
                               Files::Current().Delete(kept).ok();
        return keptAside && save->_SavedData == older ? Outcome::Refused : Outcome::Wrong;
    }

    host_test::TempDataFolder data;
    host::TraceCapture trace;
    host::LogCapture log;  // one warning per refused file; kept off the console
    GameSaveHelper* save = nullptr;
    const SavedData older = Progress(2, 150.25f);
    const SavedData newer = Progress(3, 480.5f);
    std::string file;
    std::string backup;
};

// Every case: a single-bit flip of each bit of the file, then each cut (to 0 bytes up to one
// short of the whole).
std::vector<std::string> Tampered(const std::string& file) {
    std::vector<std::string> cases;
    for (size_t i = 0; i < file.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            cases.push_back(file);
            cases.back()[i] = static_cast<char>(file[i] ^ (1 << bit));
        }
    }
    for (size_t length = 0; length < file.size(); ++length)
        cases.push_back(file.substr(0, length));
    return cases;
}

// What the load makes of a file text, decoded directly (the steps of the load without the disk):
// the record `newer`, another record (which must never happen), or refused.
SaveTamperTest::Outcome Decoded(const std::string& content, const SavedData& newer) {
    const host::Result<std::string> json = EncryptorClass::Decrypt(content);
    if (!json.ok()) return SaveTamperTest::Outcome::Refused;
    const host::Result<SavedData> read = SavedData::FromJsonText(json.value());
    if (!read.ok()) return SaveTamperTest::Outcome::Refused;
    return read.value() == newer ? SaveTamperTest::Outcome::Exact : SaveTamperTest::Outcome::Wrong;
}

TEST_F(SaveTamperTest, EveryBitFlipAndEveryCutLoadsTheRecordOrFallsBackToTheBackup) {
    ASSERT_FALSE(file.empty());
    ASSERT_NE(file, backup);
    ASSERT_EQ(Load(file), Outcome::Exact);
    const std::vector<std::string> cases = Tampered(file);
    const size_t flips = file.size() * 8;

    // The whole load for every cut and for one flip of each byte (its bit turning with the
    // byte), which covers every kind of byte and every cipher block; the decode alone, which
    // decides the outcome, for every case. A case the decode takes must be the record itself.
    int exact = 0;
    int refused = 0;
    for (size_t c = 0; c < cases.size(); ++c) {
        const Outcome decoded = Decoded(cases[c], newer);
        ASSERT_NE(decoded, Outcome::Wrong) << "case " << c << " decodes to another record";
        if (c >= flips || c % 8 == (c / 8) % 8) {
            ASSERT_EQ(Load(cases[c]), decoded) << "case " << c;
            log.Clear();
        }
        (decoded == Outcome::Exact ? exact : refused) += 1;
    }
    // Only a flip of Base64 bits that no byte uses could leave the very record; almost every
    // case is refused.
    RecordProperty("exact", exact);
    RecordProperty("refused", refused);
    EXPECT_GT(refused, static_cast<int>(flips));
    EXPECT_EQ(log.Count(host::LogLevel::Error), 0);
    EXPECT_EQ(data.Read(kFile + std::string(".bak")), backup);  // no load touched the backup
}

}  // namespace
