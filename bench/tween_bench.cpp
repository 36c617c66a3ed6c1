// Tween costs: advancing many running float tweens, and heap allocations per tween start once
// the pool is warm (counted by replacing the global allocation functions in this program).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "host/core/engine.h"
#include "host/core/node.h"
#include "host/core/scene_object.h"
#include "host/tween/tweens.h"

namespace {

long long g_allocations = 0;

}  // namespace

// Replacement allocation functions built on malloc/free, as the language allows. AddressSanitizer
// brings its own, which must not be replaced, so a sanitized build does not count allocations.
#if !defined(__SANITIZE_ADDRESS__)
// GCC pairs the free below with the call sites' `new` and calls them mismatched, which here
// they are not.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace {

constexpr int kRunning = 64000;

void BM_TweenAdvanceFloat(benchmark::State& state) {
    host::Engine engine;
    auto& tweens = host::Tweens::Current();
    host::SceneObject* target = engine.scene().CreateObject("target", nullptr);
    std::vector<float> values(kRunning, 0.0f);
    for (int i = 0; i < kRunning; ++i) {
        float* v = &values[i];
        // Long and looping, so every tween keeps running for the whole measurement.
        tweens
            .ToFloat(
                *target, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1000.0f)
            .SetLoops(-1);
    }
    for (auto _ : state) {
        tweens.Advance(1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["ns_per_tween"] = benchmark::Counter(
        static_cast<double>(kRunning) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * kRunning);
}
BENCHMARK(BM_TweenAdvanceFloat)->Unit(benchmark::kMicrosecond);

// Starts a batch of the usual kinds: a property tween with callbacks, a node move, a punch and
// a two-step sequence with a callback. Returns the number of tweens started.
int StartBatch(host::Tweens& tweens, host::SceneObject& target, float& value, int& hits) {
    host::Node& node = target.node();
    tweens
        .ToFloat(
            target, [&value] { return value; }, [&value](float x) { value = x; }, 1.0f, 0.5f)
        .SetEase(host::Ease::InCirc)
        .OnUpdate([&hits] { ++hits; })
        .OnComplete([&hits] { ++hits; });
    tweens.Move(node, {1, 2, 3}, 0.5f);
    tweens.PunchScale(node, {0.5f, 0.5f, 0.5f}, 0.5f, 3, 1);
    host::Sequence s = tweens.MakeSequence();
    s.Append(tweens.RotateLocal(node, {0, 0, 10}, 0.25f));
    s.Append(tweens.RotateLocal(node, {0, 0, -10}, 0.25f));
    s.AppendCallback([&hits] { ++hits; });
    return 6;  // four free-running (sequence included) plus two steps
}

void BM_TweenStartAllocations(benchmark::State& state) {
#if defined(__SANITIZE_ADDRESS__)
    state.SkipWithError("allocations are not counted in a sanitized build");
    return;
#endif
    host::Engine engine;
    auto& tweens = host::Tweens::Current();
    host::SceneObject* target = engine.scene().CreateObject("target", nullptr);
    float value = 0;
    int hits = 0;
    constexpr int kBatches = 200;
    // Warm-up: fill the pool to the working size once, then let everything end.
    for (int i = 0; i < kBatches; ++i)
        StartBatch(tweens, *target, value, hits);
    for (int i = 0; i < 40; ++i)
        tweens.Advance(0.05f);

    long long allocations = 0;
    long long starts = 0;
    for (auto _ : state) {
        const long long before = g_allocations;
        for (int i = 0; i < kBatches; ++i)
            starts += StartBatch(tweens, *target, value, hits);
        allocations += g_allocations - before;
        state.PauseTiming();
        for (int i = 0; i < 40; ++i)
            tweens.Advance(0.05f);
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(hits);
    state.counters["allocs_per_start"] =
        starts ? static_cast<double>(allocations) / static_cast<double>(starts) : 0.0;
}
BENCHMARK(BM_TweenStartAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
