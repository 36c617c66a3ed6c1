// The fuzz targets: each takes arbitrary bytes as the content of one file the program reads and
// must answer with an error or a value, never crash, leak or break an invariant (it aborts then).
// The same functions are built twice: into the libFuzzer programs (fuzz/main/, clang, preset
// "fuzz") and into the test suite, which replays every kept input (tests/fuzz/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace fuzz {

// The save file: Base64, decryption and the record's JSON, as the game reads it back.
int FuzzSaveRecord(const uint8_t* data, size_t size);
// The preference store's file ("prefs.json" in the data folder).
int FuzzPrefs(const uint8_t* data, size_t size);
// A scene file, or a prefab file when the document has a "root".
int FuzzSceneLoader(const uint8_t* data, size_t size);
// A script file for headless runs.
int FuzzScript(const uint8_t* data, size_t size);
// The bot profile (content/bot.json).
int FuzzBotProfile(const uint8_t* data, size_t size);
// The names file (content/names.json).
int FuzzNameList(const uint8_t* data, size_t size);

// The repository's content folder, which fuzzed scenes may take prefabs from.
std::filesystem::path SourceContentFolder();

}  // namespace fuzz
