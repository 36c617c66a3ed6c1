#include "game/economy/game_save_helper.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>

#include "game/economy/data_strings.h"
#include "game/economy/encryptor_class.h"
#include "host/core/log.h"
#include "host/core/scene.h"
#include "host/core/scene_object.h"
#include "host/core/time.h"
#include "host/core/trace.h"
#include "host/io/files.h"
#include "host/io/prefs.h"

host::Event<const SavedData&> GameSaveHelper::OnSaveFileLoaded;
host::Ref<GameSaveHelper> GameSaveHelper::Instance;

namespace {

constexpr int kTargetFrameRate = 60;

void TraceOk(const char* ev) {
    host::Trace::Emit(ev, {{"ok", true}});
}

void TraceError(const char* ev, const std::string& error) {
    host::Trace::Emit(ev, {{"ok", false}, {"error", error}});
}

// The record last handed to the writer for each save file. Kept per file rather than per
// component: a scene's duplicate component may write the same file with its own record.
std::map<std::string, SavedData>& LastWritten() {
    static std::map<std::string, SavedData> records;
    return records;
}

// Equal field by field, _Money by its bits: -0 and 0 are written differently, and a NaN never
// matches, so it always reaches the check that refuses it.
bool SameRecord(const SavedData& a, const SavedData& b) {
    return std::bit_cast<std::uint32_t>(a._Money) == std::bit_cast<std::uint32_t>(b._Money) &&
           a == b;
}

bool AlreadyWritten(const std::string& path, const SavedData& record) {
    const auto it = LastWritten().find(path);
    return it != LastWritten().end() && SameRecord(it->second, record);
}

// The file no longer holds a record this process wrote (deleted, moved aside, a failed write).
void Forget(const std::string& path) {
    LastWritten().erase(path);
}

// Runs on the main thread when the writer is done with a save.
void ReportWrite(const std::string& path, const host::Result<void>& written) {
    if (written.ok()) {
        TraceOk("save");
        return;
    }
    // Whatever the file holds now, the next save writes the record again.
    Forget(path);
    const std::string error = "the save was not written: " + written.error();
    host::Log::Error(error);
    TraceError("save", error);
}

}  // namespace

void GameSaveHelper::Awake() {
    const bool first = !Instance;
    if (first) {
        Instance = this;
    } else {
        gameObject().scene().Destroy(gameObject());
    }

    _FilePath = host::Files::DataFolder() + _SaveFileName;
    host::Log::Debug("File Path : " + _FilePath);
    RetrieveData();

    host::Time::SetTargetFrameRate(kTargetFrameRate);
    // Kept after a failed load too, so the record in use survives the next scene load. A
    // duplicate is not marked: its root would outlive it and gather copies with every reload.
    if (first) gameObject().scene().DontDestroyOnLoad(gameObject());
}

void GameSaveHelper::Update() {
    if (!_DeleteDataFile || gameObject().destroyRequested()) return;
    _DeleteDataFile = false;
    DeleteData();
}

bool GameSaveHelper::SaveData() {
    if (AlreadyWritten(_FilePath, _SavedData)) {
        host::Trace::Emit("save", {{"ok", true}, {"skipped", true}});
        OnSaveFileLoaded.Invoke(_SavedData);
        return true;
    }
    // NaN or infinity would be written as null and make the file unreadable.
    if (!std::isfinite(_SavedData._Money)) {
        const std::string error = "the save was not written: _Money is not a finite number";
        host::Log::Error(error);
        TraceError("save", error);
        return false;
    }
    const std::string json = _SavedData.ToJsonText();
    host::Log::Debug("Original:   " + json + " \n");

    host::Result<std::string> encrypted = EncryptorClass::Encrypt(json);
    if (!encrypted.ok()) {
        const std::string error = "the save was not written: " + encrypted.error();
        host::Log::Error(error);
        TraceError("save", error);
        return false;
    }
    host::Log::Debug("Encrypted:   " + encrypted.value() + " \n");

    LastWritten().insert_or_assign(_FilePath, _SavedData);
    host::Files::WriteAllTextLater(
        _FilePath, std::move(encrypted).value(),
        [path = _FilePath](const host::Result<void>& written) { ReportWrite(path, written); });
    OnSaveFileLoaded.Invoke(_SavedData);
    return true;
}

bool GameSaveHelper::RetrieveData() {
    if (!host::Files::Exists(_FilePath)) SaveData();

    const host::Result<std::string> text = host::Files::ReadAllText(_FilePath);
    if (!text.ok()) return FailLoad(text.error());
    host::Log::Debug("Encrypted:   " + text.value() + " \n");

    const host::Result<std::string> json = EncryptorClass::Decrypt(text.value());
    if (!json.ok()) return FailLoad("it does not decrypt: " + json.error());
    host::Log::Debug("Decrypted:   " + json.value() + " \n");

    // A wrong key can pass the padding check; the parse and the shape check catch it here.
    host::Result<SavedData> parsed = SavedData::FromJsonText(json.value());
    if (!parsed.ok()) return FailLoad("it is not a save record: " + parsed.error());

    _SavedData = std::move(parsed).value();
    if (_SavedData._LevelsCompleted > 0) host::Prefs::SetInt(DataStrings::_TapTutorial, 1);
    if (_SavedData._CompleteLevels.empty())
        _SavedData._CompleteLevels.resize(SavedData::kDefaultLevelCount);

    TraceOk("load");
    OnSaveFileLoaded.Invoke(_SavedData);
    return true;
}

void GameSaveHelper::DeleteData() {
    if (!host::Files::Exists(_FilePath)) return;
    Forget(_FilePath);
    const host::Result<void> deleted = host::Files::Delete(_FilePath);
    if (!deleted.ok()) host::Log::Error("the save file was not deleted: " + deleted.error());
}

bool GameSaveHelper::FailLoad(const std::string& reason) {
    std::string error = "the save file " + _FilePath + " was not loaded: " + reason;
    // Keep the unreadable file, so the next save does not replace the only copy of the progress.
    if (host::Files::Exists(_FilePath)) {
        Forget(_FilePath);
        const host::Result<std::string> aside = host::Files::MoveAside(_FilePath, "corrupt");
        error += aside.ok() ? "; kept as " + aside.value() : "; " + aside.error();
    }
    host::Log::Error(error);
    TraceError("load", error);
    return false;
}

void GameSaveHelper::Describe(host::TypeBuilder<GameSaveHelper>& t) {
    t.Field("_DeleteDataFile", &GameSaveHelper::_DeleteDataFile);
    t.Field("_SaveFileName", &GameSaveHelper::_SaveFileName);
    t.Field("_FilePath", &GameSaveHelper::_FilePath);
    t.Field("_SavedData", &GameSaveHelper::_SavedData);
    t.Operation("SaveData", &GameSaveHelper::SaveData);
    t.Operation("RetrieveData", &GameSaveHelper::RetrieveData);
    t.Operation("DeleteData", &GameSaveHelper::DeleteData);
}
