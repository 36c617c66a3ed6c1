// Loading a scene whose one root holds many children, and unloading it again: both must grow
// linearly with the number of children (compare /10000 with /100000 in docs/performance.md).
#include <benchmark/benchmark.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "host/core/engine.h"
#include "host/core/scene_loader.h"

namespace {

// The children differ only in x, which equals their index: 3 gives {0,0,0}, {1,0,0} and {2,0,0}.
// The loader meets one parent with a flat list, so no deeper nesting blurs the cost per child.
nlohmann::json WideScene(int children) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < children; ++i)
        list.push_back({{"name", "Child"}, {"position", {i, 0, 0}}});
    return {{"objects", nlohmann::json::array({{{"name", "Parent"}, {"children", list}}})}};
}

// steady_clock does not go backwards, so the difference cannot be negative.
double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// What Engine::LoadScene does once the file is parsed: build into a staging scene, then move the
// objects into the running scene.
void BM_SceneLoadWide(benchmark::State& state) {
    const int children = static_cast<int>(state.range(0));
    const nlohmann::json doc = WideScene(children);
    host::Engine engine;
    double total = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        {
            // The inner braces destroy the loader and the staging scene before the clock is read,
            // so the time includes their teardown as well as the build and the move.
            host::Scene staging(engine, false);
            host::SceneLoader loader(engine, staging, "wide.json");
            if (!loader.LoadScene(doc)) state.SkipWithError("the scene did not load");
            engine.scene().AdoptAll(staging);
        }
        const double seconds = Seconds(begin);
        total += seconds;
        state.SetIterationTime(seconds);
        state.PauseTiming();
        // Empties the running scene, or the next pass would add its objects to those already
        // there. The pass's time is already set, so this stays out of it.
        engine.scene().Unload(true);
        state.ResumeTiming();
    }
    // Average over all passes, not counting the one parent: 0.05 s in total for 10 passes of 10000
    // children gives 500 ns. A level figure across the sizes means linear growth.
    state.counters["ns_per_child"] =
        total * 1e9 / (static_cast<double>(children) * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SceneLoadWide)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Unloading that scene (every object destroyed).
void BM_SceneUnloadWide(benchmark::State& state) {
    const int children = static_cast<int>(state.range(0));
    const nlohmann::json doc = WideScene(children);
    host::Engine engine;
    double total = 0;
    for (auto _ : state) {
        // Each unload uses up the scene, so it is rebuilt here, outside the measured span.
        state.PauseTiming();
        {
            host::Scene staging(engine, false);
            host::SceneLoader loader(engine, staging, "wide.json");
            if (!loader.LoadScene(doc)) state.SkipWithError("the scene did not load");
            engine.scene().AdoptAll(staging);
        }
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        engine.scene().Unload(true);
        const double seconds = Seconds(begin);
        total += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["ns_per_child"] =
        total * 1e9 / (static_cast<double>(children) * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SceneUnloadWide)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
