// Making every procedural clip from nothing (the effects and the music loop), as the game does
// at start-up the first time scene data names them. Goal: a few ms at most for all of them.
#include <benchmark/benchmark.h>

#include <string>

#include "audio/procedural_sounds.h"

namespace {

void BM_ProceduralSoundsAll(benchmark::State& state) {
    for (auto _ : state) {
        size_t samples = 0;
        for (const std::string& name : ProceduralSounds::Names())
            samples += ProceduralSounds::Make(name)->samples.size();
        benchmark::DoNotOptimize(samples);
    }
}
BENCHMARK(BM_ProceduralSoundsAll)->Unit(benchmark::kMillisecond);

void BM_ProceduralMusicLoop(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ProceduralSounds::Make("music/loop"));
}
BENCHMARK(BM_ProceduralMusicLoop)->Unit(benchmark::kMillisecond);

}  // namespace
