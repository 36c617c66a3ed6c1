// The game's sounds, made by code: short effects and a music loop as clips with sample data,
// offered to the asset store under their names so scene data can name them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/audio/audio_clip.h"

// Every clip is mono at kFrequency, peaks at kPeak and is the same on every run (any noise comes
// from a fixed seed). The names and what each sounds like are listed in docs/content.md, section
// "Sounds".
class ProceduralSounds {
  public:
    static constexpr int kFrequency = 22050;
    static constexpr float kPeak = 0.9f;

    // Every name Make knows, effects first ("sfx/..."), then music ("music/...").
    static const std::vector<std::string>& Names();
    // A new clip of that name (name, length and samples set), or nullptr for an unknown name.
    static std::shared_ptr<host::AudioClip> Make(std::string_view name);
    // Makes Make the asset store's maker for clips: a clip is built the first time it is asked
    // for and kept in the store from then on.
    static void Install();
};
