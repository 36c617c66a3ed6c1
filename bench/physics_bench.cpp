// One trigger-detection step over many moving colliders spread along a track, and the growth
// exponent of the step time (log-log slope from the smallest to each larger size).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <vector>

#include "host/core/engine.h"
#include "host/physics/box_collider.h"
#include "host/physics/physics.h"
#include "host/physics/rigidbody.h"
#include "util/random.h"

namespace {

struct Mover {
    host::Node* node;
    float dz;
};

// Mean seconds per step by collider count, filled as the sizes run (smallest first).
std::map<int, double>& StepSeconds() {
    static std::map<int, double> seconds;
    return seconds;
}

void BM_PhysicsStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    host::Engine engine;
    util::Random random(2024);
    std::vector<Mover> movers;
    movers.reserve(count);
    for (int i = 0; i < count; ++i) {
        host::SceneObject* o = engine.scene().CreateObject("c");
        o->node().SetPosition({random.Range(-5.f, 5.f), 0, random.Range(0.f, count * 0.5f)});
        auto* box = o->AddComponent<host::BoxCollider>();
        box->size = {0.5f, 0.5f, 0.5f};
        box->isTrigger = i % 10 == 0;
        o->AddComponent<host::Rigidbody>();
        movers.push_back({&o->node(), random.Range(-0.05f, 0.05f)});
    }
    host::Physics& physics = engine.Service<host::Physics>();
    physics.Step();  // the first step sorts from scratch; measure the steady state

    double total = 0;
    int64_t steps = 0;
    int64_t sign = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // Everyone moves a little each step, back and forth so the spread stays the same.
        sign = -sign;
        for (const Mover& m : movers)
            m.node->Translate({0, 0, m.dz * static_cast<float>(sign)});
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        physics.Step();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++steps;
    }
    const double perStep = total / static_cast<double>(steps);
    StepSeconds()[count] = perStep;
    state.counters["us_per_step"] = perStep * 1e6;
    state.counters["overlaps"] = physics.overlapCount();
    const auto smallest = StepSeconds().begin();
    if (smallest->first < count) {
        state.counters["exponent"] = std::log(perStep / smallest->second) /
                                     std::log(static_cast<double>(count) / smallest->first);
    }
    state.SetComplexityN(count);
}

BENCHMARK(BM_PhysicsStep)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace
