#include "game/economy/game_save_helper.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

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
    host::Trace::Current().Emit(ev, {{"ok", true}});
}

void TraceError(const char* ev, const std::string& error) {
    host::Trace::Current().Emit(ev, {{"ok", false}, {"error", error}});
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

// Save files known to hold a good record: read good, or written by this process. Only such a
// file is kept as the backup when a save replaces it.
std::set<std::string>& KnownGood() {
    static std::set<std::string> paths;
    return paths;
}

// Files (a save file or its backup) found unusable but still in their place, with the tag they
// are kept aside under before anything may replace them: "unreadable" (the disk failed every
// read) or "corrupt" (damaged, and moving it aside failed).
std::map<std::string, std::string>& LeftInPlace() {
    static std::map<std::string, std::string> files;
    return files;
}

// The file no longer holds a record this process wrote (deleted, moved aside, a failed write).
void Forget(const std::string& path) {
    LastWritten().erase(path);
}

// What reading one save file found.
struct FileRead {
    enum class Kind { Missing, Unreadable, Damaged, Good };
    Kind kind = Kind::Missing;
    SavedData record;
    std::string problem;  // why the file cannot be used; empty when Good
};

FileRead ReadSaveFile(const std::string& path) {
    using Kind = FileRead::Kind;
    if (!host::Files::Current().Exists(path)) return {Kind::Missing, {}, "there is no file"};
    // Files retries a failed read; what still fails is not known to be damaged.
    const host::Result<std::string> text = host::Files::Current().ReadAllText(path);
    if (!text.ok()) return {Kind::Unreadable, {}, text.error()};
    host::Log::Debug("Encrypted:   " + text.value() + " \n");

    const host::Result<std::string> json = EncryptorClass::Decrypt(text.value());
    if (!json.ok()) return {Kind::Damaged, {}, "it does not decrypt: " + json.error()};
    host::Log::Debug("Decrypted:   " + json.value() + " \n");

    // A wrong key can pass the padding check; the parse and the shape check catch it here.
    host::Result<SavedData> parsed = SavedData::FromJsonText(json.value());
    if (!parsed.ok()) return {Kind::Damaged, {}, "it is not a save record: " + parsed.error()};
    return {Kind::Good, std::move(parsed).value(), {}};
}

// Keeps an unusable file from being replaced, and says how, for the report. A damaged file is
// moved aside at once; an unreadable one stays where it is (a later start may read it) until a
// save would replace it.
std::string KeepUnusable(const std::string& path, const FileRead& read) {
    Forget(path);
    KnownGood().erase(path);
    if (read.kind == FileRead::Kind::Unreadable) {
        LeftInPlace()[path] = "unreadable";
        return "; it is left in place, to be kept aside as " + path +
               ".unreadable-<n> before the next save";
    }
    const host::Result<std::string> aside = host::Files::Current().MoveAside(path, "corrupt");
    if (aside.ok()) {
        LeftInPlace().erase(path);
        return "; kept as " + aside.value();
    }
    LeftInPlace()[path] = "corrupt";
    return "; " + aside.error();
}

// Moves a file left in place aside before a save may replace it; false when it is still there.
bool ClearLeftInPlace(const std::string& path, std::string& error) {
    const auto it = LeftInPlace().find(path);
    if (it == LeftInPlace().end()) return true;
    if (!host::Files::Current().Exists(path)) {
        LeftInPlace().erase(it);
        return true;
    }
    const host::Result<std::string> aside = host::Files::Current().MoveAside(path, it->second);
    if (!aside.ok()) {
        error = aside.error();
        return false;
    }
    host::Log::Warning("the unusable file " + path + " is kept as " + aside.value());
    LeftInPlace().erase(it);
    return true;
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

    _FilePath = host::Files::Current().DataFolder() + _SaveFileName;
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
        host::Trace::Current().Emit("save", {{"ok", true}, {"skipped", true}});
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

    // A file that could not be used is never replaced: it is kept aside first, or the save waits.
    std::string asideError;
    if (!ClearLeftInPlace(_FilePath, asideError)) {
        const std::string error = "the save was not written: " + asideError +
                                  "; the file is left untouched, as it could not be read";
        host::Log::Error(error);
        TraceError("save", error);
        return false;
    }
    // Likewise its backup, which a save with a backup replaces: without one, it stays.
    const bool backupFree =
        ClearLeftInPlace(host::Files::Current().BackupOf(_FilePath), asideError);
    if (!backupFree) host::Log::Warning("the backup is not refreshed: " + asideError);
    const host::Backup backup = backupFree && KnownGood().contains(_FilePath)
                                    ? host::Backup::KeepPrevious
                                    : host::Backup::None;

    LastWritten().insert_or_assign(_FilePath, _SavedData);
    KnownGood().insert(_FilePath);
    host::Files::Current().WriteAllTextLater(
        _FilePath, std::move(encrypted).value(),
        [path = _FilePath](const host::Result<void>& written) { ReportWrite(path, written); },
        backup);
    OnSaveFileLoaded.Invoke(_SavedData);
    return true;
}

bool GameSaveHelper::RetrieveData() {
    const std::string backupPath = host::Files::Current().BackupOf(_FilePath);
    // A first start: the record in use is written, then read back like any save.
    if (!host::Files::Current().Exists(_FilePath) && !host::Files::Current().Exists(backupPath))
        SaveData();

    const FileRead file = ReadSaveFile(_FilePath);
    if (file.kind == FileRead::Kind::Good) {
        LeftInPlace().erase(_FilePath);
        KnownGood().insert(_FilePath);
        TraceOk("load");
        Use(file.record);
        return true;
    }
    std::string problem = file.problem;
    if (file.kind != FileRead::Kind::Missing) problem += KeepUnusable(_FilePath, file);

    // The backup is the save before the last one: a little progress lost, not all of it.
    const FileRead backup = ReadSaveFile(backupPath);
    if (backup.kind == FileRead::Kind::Good) {
        LeftInPlace().erase(backupPath);
        const std::string error = "the save file " + _FilePath + " was not loaded: " + problem;
        host::Log::Warning(error + "; its backup " + backupPath + " is loaded instead");
        host::Trace::Current().Emit("load", {{"ok", true}, {"from", "backup"}, {"error", error}});
        Use(backup.record);
        return true;
    }
    if (backup.kind == FileRead::Kind::Missing) return FailLoad(problem);
    return FailLoad(problem + "; nor its backup: " + backup.problem +
                    KeepUnusable(backupPath, backup));
}

void GameSaveHelper::Use(const SavedData& record) {
    _SavedData = record;
    if (_SavedData._LevelsCompleted > 0)
        host::Prefs::Current().SetInt(DataStrings::_TapTutorial, 1);
    if (_SavedData._CompleteLevels.empty())
        _SavedData._CompleteLevels.resize(SavedData::kDefaultLevelCount);
    OnSaveFileLoaded.Invoke(_SavedData);
}

void GameSaveHelper::DeleteData() {
    Forget(_FilePath);
    KnownGood().erase(_FilePath);
    // The backup goes too: a fresh start must not bring the deleted progress back.
    for (const std::string& path : {_FilePath, host::Files::Current().BackupOf(_FilePath)}) {
        LeftInPlace().erase(path);
        if (!host::Files::Current().Exists(path)) continue;
        const host::Result<void> deleted = host::Files::Current().Delete(path);
        if (!deleted.ok()) host::Log::Error("the save file was not deleted: " + deleted.error());
    }
}

bool GameSaveHelper::FailLoad(const std::string& reason) {
    const std::string error = "the save file " + _FilePath + " was not loaded: " + reason;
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
