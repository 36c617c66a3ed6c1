// A small seedable pseudo-random generator (PCG32, XSH-RR) and the two uniform draws every
// random choice of the game goes through. The same seed always gives the same sequence.
#pragma once

#include <cstdint>

namespace util {

class Random {
  public:
    // The seed a generator starts with when none is given; the global generator starts with it
    // too, so a run is reproducible until someone (the app's start-up or `--seed`) reseeds it.
    static constexpr std::uint32_t kDefaultSeed = 0x5EED1234u;

    explicit Random(std::uint64_t seed = kDefaultSeed) { Seed(seed); }

    // Restarts the sequence; two generators seeded alike produce identical draws. Every 64-bit
    // seed starts from a state of its own (a seed below 2^32 from the one it always had).
    void Seed(std::uint64_t seed);

    // The next raw 32-bit output; every draw below is built on it.
    std::uint32_t NextU32();

    // A uniform float in [0, 1], both ends included.
    float Value();

    // A uniform float between a and b, both ends included. Works for b < a as well (the result
    // then lies in [b, a]); a == b gives a.
    float Range(float a, float b);

    // A uniform integer from a included to b excluded; a itself when a == b. When b < a the
    // draw is mirrored: a uniform integer in (b, a], so a can come out and b never does.
    // Every width up to the full 32-bit span is drawn without bias.
    int Range(int a, int b);

    // The process-wide generator behind the value ranges and every "global" draw. One main
    // thread uses it; nothing locks it.
    static Random& Global();
    static void SeedGlobal(std::uint64_t seed) { Global().Seed(seed); }

  private:
    // A uniform integer in [0, bound); bound must be positive.
    std::uint32_t Below(std::uint32_t bound);

    std::uint64_t state = 0;
};

}  // namespace util
