#include "audio/procedural_sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "host/core/asset.h"

namespace {

using Samples = std::vector<float>;

constexpr double kTwoPi = 6.283185307179586;
constexpr int kTableSize = 4096;
constexpr float kRate = static_cast<float>(ProceduralSounds::kFrequency);
// Every note ends with this linear release, so no note stops with a click.
constexpr float kRelease = 0.01f;

// One sine period; a lookup with linear interpolation costs far less than std::sin per sample.
const std::array<float, kTableSize + 1>& SineTable() {
    static const std::array<float, kTableSize + 1> table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i)
            t[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kTableSize));
        return t;
    }();
    return table;
}

// Sine of a phase given in cycles, 0 <= phase < 1.
float Sine(double phase) {
    const auto& table = SineTable();
    const double x = phase * kTableSize;
    const int i = std::clamp(static_cast<int>(x), 0, kTableSize - 1);
    const float frac = static_cast<float>(x - i);
    const float a = table[static_cast<size_t>(i)];
    return a + (table[static_cast<size_t>(i) + 1] - a) * frac;
}

// A fixed-seed generator for noise, so every run makes the same samples.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed != 0 ? seed : 1) {}
    // -1..1
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 4294967295.0f * 2.0f - 1.0f;
    }
    // 0..1
    float Unit() { return (Next() + 1.0f) * 0.5f; }

  private:
    uint32_t state_;
};

// Attack ramp, exponential decay and a short release at the end, advanced one sample at a time.
class Envelope {
  public:
    Envelope(float attack, float decay, size_t length)
        : attackLength_(std::max<size_t>(1, static_cast<size_t>(attack * kRate))),
          factor_(decay > 0 ? std::exp(-1.0f / (decay * kRate)) : 1.0f),
          length_(length),
          releaseLength_(std::min(length, static_cast<size_t>(kRelease * kRate))) {}

    float Next() {
        float v = level_;
        if (index_ < attackLength_) {
            v *= static_cast<float>(index_ + 1) / static_cast<float>(attackLength_);
        } else {
            level_ *= factor_;
        }
        const size_t left = length_ - index_;
        if (left < releaseLength_) {
            v *= static_cast<float>(left) / static_cast<float>(releaseLength_);
        }
        ++index_;
        return v;
    }

  private:
    size_t attackLength_;
    float factor_;
    size_t length_;
    size_t releaseLength_;
    float level_ = 1;
    size_t index_ = 0;
};

size_t SampleAt(float seconds) {
    return static_cast<size_t>(std::max(0.0f, seconds) * kRate + 0.5f);
}

Samples Blank(float seconds) {
    return Samples(SampleAt(seconds), 0.0f);
}

// The span [start, start + duration) clipped to the buffer, as sample indices.
struct Span {
    size_t begin;
    size_t end;
};

Span SpanOf(const Samples& out, float start, float duration) {
    const size_t begin = std::min(SampleAt(start), out.size());
    const size_t end = std::min(SampleAt(start + duration), out.size());
    return {begin, std::max(begin, end)};
}

struct Tone {
    float frequency;
    float amplitude;
    float attack;
    float decay;
    // Strength of the second and third harmonics, for a brighter tone than a bare sine.
    float second = 0;
    float third = 0;
};

void AddTone(Samples& out, float start, float duration, const Tone& tone) {
    const Span span = SpanOf(out, start, duration);
    Envelope env(tone.attack, tone.decay, span.end - span.begin);
    // A fixed frequency turns a unit phasor by the same angle each sample: a few multiplications
    // where a sine per sample would cost far more. The harmonics follow from the same sine and
    // cosine: sin 2x = 2 sin x cos x, sin 3x = 3 sin x - 4 sin^3 x.
    const double angle = kTwoPi * tone.frequency / kRate;
    const double turnCos = std::cos(angle);
    const double turnSin = std::sin(angle);
    double c = 1;
    double s = 0;
    for (size_t i = span.begin; i < span.end; ++i) {
        const auto sinX = static_cast<float>(s);
        const auto cosX = static_cast<float>(c);
        const float v =
            sinX + tone.second * 2 * sinX * cosX + tone.third * (3 * sinX - 4 * sinX * sinX * sinX);
        out[i] += tone.amplitude * env.Next() * v;
        const double nextC = c * turnCos - s * turnSin;
        s = c * turnSin + s * turnCos;
        c = nextC;
    }
}

// A sine whose frequency glides exponentially from `from` to `to` over the duration.
void AddSweep(Samples& out, float start, float duration, float from, float to, float amplitude,
              float decay) {
    const Span span = SpanOf(out, start, duration);
    const size_t n = span.end - span.begin;
    Envelope env(0.002f, decay, n);
    const double ratio = std::pow(static_cast<double>(to) / from, 1.0 / std::max<size_t>(1, n));
    double frequency = from;
    double phase = 0;
    for (size_t i = span.begin; i < span.end; ++i) {
        out[i] += amplitude * env.Next() * Sine(phase);
        phase += frequency / kRate;
        phase -= std::floor(phase);
        frequency *= ratio;
    }
}

// Noise through a one-pole low-pass; `smoothing` 0 leaves it bright, towards 1 makes it dull.
void AddNoise(Samples& out, float start, float duration, float amplitude, float decay,
              float smoothing, Noise& noise) {
    const Span span = SpanOf(out, start, duration);
    Envelope env(0.001f, decay, span.end - span.begin);
    float filtered = 0;
    for (size_t i = span.begin; i < span.end; ++i) {
        filtered += (1.0f - smoothing) * (noise.Next() - filtered);
        out[i] += amplitude * env.Next() * filtered;
    }
}

Samples Pop() {
    Samples out = Blank(0.09f);
    AddSweep(out, 0, 0.09f, 700, 220, 1, 0.03f);
    return out;
}

Samples Coin() {
    Samples out = Blank(0.2f);
    AddTone(out, 0, 0.07f, {987.77f, 0.8f, 0.002f, 0.05f, 0, 0.3f});
    AddTone(out, 0.06f, 0.14f, {1318.51f, 1, 0.002f, 0.06f, 0, 0.3f});
    return out;
}

Samples Hit() {
    Samples out = Blank(0.14f);
    Noise noise(0x51AB);
    AddNoise(out, 0, 0.06f, 0.7f, 0.02f, 0.3f, noise);
    AddSweep(out, 0, 0.14f, 160, 55, 1, 0.05f);
    return out;
}

Samples Ally() {
    Samples out = Blank(0.14f);
    AddSweep(out, 0, 0.14f, 440, 880, 1, 0.08f);
    return out;
}

Samples Blip() {
    Samples out = Blank(0.05f);
    AddTone(out, 0, 0.05f, {1200, 1, 0.002f, 0.02f});
    return out;
}

Samples Clash() {
    Samples out = Blank(0.25f);
    Noise noise(0xC1A5);
    AddNoise(out, 0, 0.01f, 0.6f, 0.004f, 0, noise);
    AddTone(out, 0, 0.25f, {523.0f, 1, 0.001f, 0.12f});
    AddTone(out, 0, 0.25f, {1187.0f, 0.6f, 0.001f, 0.08f});
    AddTone(out, 0, 0.25f, {1911.0f, 0.4f, 0.001f, 0.06f});
    AddTone(out, 0, 0.25f, {2733.0f, 0.25f, 0.001f, 0.04f});
    return out;
}

Samples Break() {
    Samples out = Blank(0.35f);
    Noise noise(0xB4EA);
    AddNoise(out, 0, 0.35f, 1, 0.09f, 0.75f, noise);
    for (const float at : {0.04f, 0.1f, 0.19f})
        AddNoise(out, at, 0.03f, 0.5f, 0.008f, 0.1f, noise);
    AddSweep(out, 0, 0.2f, 120, 50, 0.6f, 0.06f);
    return out;
}

Samples Complete() {
    Samples out = Blank(0.9f);
    const float notes[] = {523.25f, 659.25f, 783.99f};
    for (int i = 0; i < 3; ++i)
        AddTone(out, 0.12f * i, 0.3f, {notes[i], 0.7f, 0.005f, 0.15f, 0.3f});
    AddTone(out, 0.36f, 0.54f, {1046.5f, 0.8f, 0.005f, 0.25f, 0.3f});
    return out;
}

Samples Applause() {
    constexpr float kLength = 1.6f;
    Samples out = Blank(kLength);
    Noise noise(0xA991);
    for (int clap = 0; clap < 70; ++clap) {
        const float at = noise.Unit() * (kLength - 0.25f);
        AddNoise(out, at, 0.05f, 0.3f + 0.3f * noise.Unit(), 0.012f, 0.2f, noise);
    }
    // The crowd swells in and dies away.
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        out[i] *= std::min({1.0f, t / 0.15f, (kLength - t) / 0.6f});
    }
    return out;
}

// Four bars at 120 beats a minute over C, A minor, F and G: bass on the beats, a soft chord
// pad, a plucked arpeggio in eighths, a kick on beats one and three and a hat between beats.
// Every note ends inside the loop, so it repeats without a seam.
Samples MusicLoop() {
    constexpr float kBeat = 0.5f;
    constexpr int kBars = 4;
    Samples out = Blank(kBeat * 4 * kBars);
    struct Chord {
        float bass;
        std::array<float, 3> notes;
    };
    const std::array<Chord, kBars> chords = {{
        {130.81f, {261.63f, 329.63f, 392.00f}},
        {110.00f, {220.00f, 261.63f, 329.63f}},
        {87.31f, {174.61f, 220.00f, 261.63f}},
        {98.00f, {196.00f, 246.94f, 293.66f}},
    }};
    const std::array<int, 8> arpeggio = {0, 1, 2, 1, 0, 2, 1, 2};
    Noise noise(0x3051C);
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = chords[static_cast<size_t>(bar)];
        const float barStart = bar * 4 * kBeat;
        for (const float note : chord.notes)
            AddTone(out, barStart, 4 * kBeat, {note, 0.1f, 0.08f, 1.5f});
        for (int beat = 0; beat < 4; ++beat) {
            const float at = barStart + beat * kBeat;
            AddTone(out, at, kBeat, {chord.bass, 0.35f, 0.005f, 0.15f, 0.4f, 0.2f});
            if (beat % 2 == 0) AddSweep(out, at, 0.15f, 120, 45, 0.5f, 0.06f);
            AddNoise(out, at + kBeat / 2, 0.05f, 0.1f, 0.012f, 0, noise);
        }
        for (int eighth = 0; eighth < 8; ++eighth) {
            const float note = chord.notes[static_cast<size_t>(arpeggio[eighth])] * 2;
            AddTone(out, barStart + eighth * kBeat / 2, kBeat / 2,
                    {note, 0.15f, 0.003f, 0.08f, 0.25f});
        }
    }
    return out;
}

void Normalize(Samples& samples) {
    float peak = 0;
    for (const float s : samples)
        peak = std::max(peak, std::fabs(s));
    if (peak <= 0) return;
    const float scale = ProceduralSounds::kPeak / peak;
    for (float& s : samples)
        s *= scale;
}

struct Recipe {
    const char* name;
    Samples (*make)();
};

const std::array<Recipe, 10>& Recipes() {
    static const std::array<Recipe, 10> recipes = {{
        {"sfx/pop", &Pop},
        {"sfx/coin", &Coin},
        {"sfx/hit", &Hit},
        {"sfx/ally", &Ally},
        {"sfx/blip", &Blip},
        {"sfx/clash", &Clash},
        {"sfx/break", &Break},
        {"sfx/complete", &Complete},
        {"sfx/applause", &Applause},
        {"music/loop", &MusicLoop},
    }};
    return recipes;
}

}  // namespace

const std::vector<std::string>& ProceduralSounds::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Recipe& r : Recipes())
            all.emplace_back(r.name);
        return all;
    }();
    return names;
}

std::shared_ptr<host::AudioClip> ProceduralSounds::Make(std::string_view name) {
    for (const Recipe& r : Recipes()) {
        if (name != r.name) continue;
        auto clip = std::make_shared<host::AudioClip>();
        clip->name = r.name;
        clip->frequency = kFrequency;
        clip->samples = r.make();
        Normalize(clip->samples);
        clip->length = static_cast<float>(clip->samples.size()) / kRate;
        return clip;
    }
    return nullptr;
}

void ProceduralSounds::Install() {
    host::AssetStore::Global().SetMaker(typeid(host::AudioClip), [](std::string_view name) {
        return std::shared_ptr<host::Asset>(Make(name));
    });
}
