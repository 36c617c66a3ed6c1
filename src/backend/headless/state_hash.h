// One 64-bit hash of the state that matters at the end of a run, the same for the same run on
// every machine and in every build: a changed number means the game played differently.
//
// It is FNV-1a over a canonical byte stream of, in this order:
// - every active object of the scene in hierarchy order: its name, tag and layer, its world
//   position, rotation and scale, and each of its components: the registered type name, whether
//   it is enabled, and every registered field's name and value (as scene data writes it; numbers
//   in their shortest exact form, so a double's every bit counts; the data folder's own path,
//   where a text holds it, as a marker);
// - the number of active objects;
// - the state of the global random generator (two draws of a copy of it);
// - every file at the top of the data folder (the save record, the preferences and their
//   backups), by name and content, in name order; the folder's lock file is left out.
// Floats and doubles go in as their bits, texts with their lengths, so two different streams
// cannot run together into one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "host/core/engine.h"

namespace headless {

class StateHash {
  public:
    void Bytes(const void* data, size_t size);
    void Text(std::string_view text);
    void Number(std::uint64_t value);
    void Float(float value);

    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 14695981039346656037ull;  // the FNV-1a 64 offset basis
};

// The hash of the engine's scene, the global random generator and the data folder.
std::uint64_t HashRunState(host::Engine& engine, const std::filesystem::path& dataFolder);

// 16 lower-case hexadecimal digits.
std::string HashText(std::uint64_t hash);

}  // namespace headless
