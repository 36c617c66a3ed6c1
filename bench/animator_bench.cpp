// Animator costs: one frame of N playing animators, with the game's own controllers (the runner
// running: a bob and a sway; a post leg striding at a speed parameter), in an otherwise empty
// scene, so the time a frame is nearly all theirs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "host/core/engine.h"
#include "host/core/scene_object.h"
#include "host/model_types.h"
#include "host/render/animator.h"
#include "host/render/animators.h"

namespace {

void BM_AnimatorFrame(benchmark::State& state) {
    host::RegisterModelTypes();
    host::Engine engine;
    engine.SetContentFolder(std::filesystem::path(VIRALRUSH_SOURCE_DIR) / "content");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        host::SceneObject* o = engine.scene().CreateObject("Animated" + std::to_string(i));
        o->SetActive(false);
        auto* a = o->AddComponent<host::Animator>();
        const bool leg = i % 2 == 1;
        a->controller = leg ? "post_leg" : "runner";
        o->SetActive(true);
        a->SetFloat("RunSpeed", 1.2f);
        a->SetTrigger("Run");
    }
    engine.Frame(1.0 / 60);
    if (host::Animators::Current().playingCount() != n) {
        state.SkipWithError("the game's controllers did not load");
        return;
    }
    for (auto _ : state)
        engine.Frame(1.0 / 60);
    state.counters["ns_per_animator"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatorFrame)->Arg(1)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
