// The cost of the per-frame dispatch: one frame of a scene whose every component does almost
// nothing in Update, so what is measured is the engine's walk, not the game's work.
#include <benchmark/benchmark.h>

#include <chrono>

#include "host/core/engine.h"

namespace {

class Counter : public host::Component {
  public:
    int updates = 0;
    void Update() override { ++updates; }
};

constexpr int kObjects = 1000;
constexpr int kComponentsPerObject = 2;

void BM_ComponentUpdate(benchmark::State& state) {
    host::Engine engine;
    for (int i = 0; i < kObjects; ++i) {
        host::SceneObject* o = engine.scene().CreateObject("o");
        for (int c = 0; c < kComponentsPerObject; ++c)
            o->AddComponent<Counter>();
    }
    engine.Frame(1.0 / 60.0);  // Start runs in the first frame; keep it out of the figure

    double totalNs = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        engine.Frame(1.0 / 60.0);
        const auto end = std::chrono::steady_clock::now();
        const double ns = std::chrono::duration<double, std::nano>(end - begin).count();
        totalNs += ns;
        state.SetIterationTime(ns * 1e-9);
    }
    const double updates =
        static_cast<double>(state.iterations()) * kObjects * kComponentsPerObject;
    state.counters["ns_per_update"] = totalNs / updates;
    benchmark::DoNotOptimize(engine.scene().FindObjectOfType<Counter>()->updates);
}
BENCHMARK(BM_ComponentUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
