// The save component: holds the record in use, loads it from the encrypted save file when it is
// created, writes it back on request, and tells the game after every load and save.
#pragma once

#include <string>

#include "game/economy/saved_data.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/object.h"
#include "host/core/registry.h"

// Place it on a root object, after the objects whose components subscribe to OnSaveFileLoaded
// (components are created in hierarchy order, and this one loads at creation).
//
// At creation: the first one becomes Instance and survives scene loads; a later one (each scene
// reload makes one from the scene) reads the file into its own record, raises the notification
// with it and removes its object at the end of the frame, so the first one's record (with any
// money added since the last save) stays the one in use.
//
// Every save that replaces a file this process read or wrote good first keeps that file as its
// backup, "<file>.bak" (host::Backup::KeepPrevious): the backup is the save before the last one.
// A file that cannot be used is never replaced. A damaged one (cut short, another key, not
// Base64, a plain text with a byte outside printable ASCII, not JSON, fields of the wrong form,
// values the game never writes) is kept aside at once as "<file>.corrupt-<n>". One the disk fails
// to read (after the retries of host::Files) is left where it is, so a later start may still read
// it, and the next save keeps it aside as "<file>.unreadable-<n>" before it writes (a save that
// cannot keep it aside is not written). Either way the backup is loaded instead, with a warning
// and the trace event "load" {ok: true, from: "backup", error: why the file was not used}. Only
// when the backup cannot be used either (it is kept aside the same way) does the load fail: the
// record stays as it was and nothing is raised. A missing file with a backup loads the backup;
// only when neither exists is the record written first. Saves are atomic: a failed or interrupted
// write leaves the earlier file as it was. Both report through the log and the trace events
// "save" and "load" ({ok, error}).
//
// Saves do not wait for the disk. SaveData serialises and encrypts the record on the main thread
// and hands the text to the engine's file writer; the file is written beside the following
// frames, and the outcome (trace "save", and a log error on failure) arrives at a later frame
// start (with the headless backend and in tests: always the next one). Until then a load reads
// the text that is being written, and a scene load or quit waits for the write. A save whose
// record equals, field by field, the one last handed to the writer for this file writes nothing
// at all and is traced at once as {ok: true, skipped: true}. A deleted, moved-aside or failed
// file is forgotten, so the next save writes again.
class GameSaveHelper : public host::Component {
  public:
    // Raised after every successful load and save with the record of the component that raised
    // it; listeners read the record in use through Instance->_SavedData.
    static host::Event<const SavedData&> OnSaveFileLoaded;
    // The live save component (the first one created).
    static host::Ref<GameSaveHelper> Instance;

    // ---- tuning ----
    // Maintenance switch: when set, the save file is deleted on the next frame and the switch
    // cleared. The record in memory is kept, and the next save writes the file again.
    bool _DeleteDataFile = false;
    // Appended as it stands (leading slash included) to the persistent data folder.
    std::string _SaveFileName = "/PlayerData.save";

    // ---- state every part reads ----
    // The full path, built at creation.
    std::string _FilePath;
    // The record in use. Its first content is scene data, else a new record.
    SavedData _SavedData;

    void Awake() override;
    void Update() override;

    // Queues the record (as encrypted JSON) to replace the whole file, or sees that the file
    // already gets this record, and raises OnSaveFileLoaded either way. False, with the file
    // untouched and no notification, when the record cannot be written at all (money that is not
    // a finite number, encryption failing). A write that fails later (the disk refusing it)
    // cannot take the notification back: it is reported as an error in the log and the trace,
    // the earlier file stays whole, and the next save writes the record again.
    bool SaveData();
    // Reads the file (or, when it cannot be used, its backup) into _SavedData and raises
    // OnSaveFileLoaded; when neither exists, the file is first written from the current record
    // (which raises the notification once more). After a load,
    // _LevelsCompleted above 0 sets the preference "TapTutorial" to 1, and an empty level list
    // gets 100 new entries (in memory, until the next save). False when the load fails.
    bool RetrieveData();
    // Deletes the file and its backup, if there are any (the backup would bring the progress back
    // at the next start).
    void DeleteData();

    static void Describe(host::TypeBuilder<GameSaveHelper>& t);

  private:
    // Takes a record read from a file as the one in use, and notifies.
    void Use(const SavedData& record);
    bool FailLoad(const std::string& reason);
};
