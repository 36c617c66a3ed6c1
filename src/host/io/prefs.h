// The preference store: integers under text keys, kept in "prefs.json" in the data folder.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/core/result.h"

namespace host {

// The file is one JSON object whose members are the keys with integer values, handed to the
// engine's file writer (Files::WriteAllTextLater: atomic, off the main thread, the latest store
// wins) on every change, so no frame waits on the disk; quitting waits for the write, so none is
// lost at quit, and the store read again in the meantime sees the new values. The file is read on
// first use and read again whenever the data folder has changed since. A missing file reads as an
// empty store. A corrupt one (not JSON, not an object, a value that is not a 32-bit integer) reads
// as empty too: it is kept aside as "prefs.json.corrupt-<n>" and a warning names the file and the
// problem. A read that fails is tried again (Files::ReadAllText); a file that still cannot be read
// is kept aside as "prefs.json.unreadable-<n>" and the store starts empty the same way. An unusable
// file is never replaced where it lies: should keeping it aside fail, every change is kept in
// memory only, and each write first tries again to keep the file aside (an error until it can). A
// write that fails is reported as an error when its outcome reaches the main thread; the value
// stays in memory and the next change or Save() writes it.
class Prefs {
  public:
    static constexpr const char* kFileName = "prefs.json";

    // The one store of the process.
    static Prefs& Current();

    // The stored value, or `fallback` when the key is absent.
    int GetInt(std::string_view key, int fallback);
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store to its file now, on the calling thread.
    Result<void> Save();
    // Forgets the store in memory; the next access reads the file again.
    void Reload();

  private:
    struct State;

    Prefs();
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    std::unique_ptr<State> state_;
};

}  // namespace host
