// The trigger-detection step on three kinds of scene:
//   - PhysicsStep/N: N colliders spread along a track, every one a body and every one moving a
//     little each step (one in ten a trigger); sizes 1,000 to 20,000 give the growth exponent;
//   - PhysicsTrack: a level-like scene, 10,000 still triggers along 2,000 units of track and 50
//     bodies running along it;
//   - PhysicsStillTrack: the same scene with nothing moving.
// Only Physics::Step() is timed (manual time). Moving the nodes happens outside the timed part;
// its cost (which includes telling the service what moved) is reported as move_us.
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

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Mover {
    host::Node* node;
    float dz;
};

host::SceneObject* AddBox(host::Engine& engine, util::Vec3 at, util::Vec3 size, bool trigger,
                          bool body) {
    host::SceneObject* o = engine.scene().CreateObject("c");
    o->node().SetPosition(at);
    auto* box = o->AddComponent<host::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    if (body) o->AddComponent<host::Rigidbody>();
    return o;
}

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
        const util::Vec3 at{random.Range(-5.f, 5.f), 0, random.Range(0.f, count * 0.5f)};
        host::SceneObject* o = AddBox(engine, at, {0.5f, 0.5f, 0.5f}, i % 10 == 0, true);
        movers.push_back({&o->node(), random.Range(-0.05f, 0.05f)});
    }
    host::Physics& physics = host::Physics::Current();
    physics.Step();  // the first step sorts from scratch; measure the steady state

    double total = 0;
    double moving = 0;
    int64_t steps = 0;
    float sign = 1;
    for (auto _ : state) {
        // Everyone moves a little each step, back and forth so the spread stays the same.
        sign = -sign;
        const auto moveStart = Clock::now();
        for (const Mover& m : movers)
            m.node->Translate({0, 0, m.dz * sign});
        moving += SecondsSince(moveStart);
        const auto start = Clock::now();
        physics.Step();
        const double seconds = SecondsSince(start);
        state.SetIterationTime(seconds);
        total += seconds;
        ++steps;
    }
    const double perStep = total / static_cast<double>(steps);
    StepSeconds()[count] = perStep;
    state.counters["us_per_step"] = perStep * 1e6;
    state.counters["move_us"] = moving / static_cast<double>(steps) * 1e6;
    state.counters["overlaps"] = physics.overlapCount();
    // The slope against the next smaller size measured in this run (log-log).
    const auto here = StepSeconds().find(count);
    if (here != StepSeconds().begin()) {
        const auto below = std::prev(here);
        state.counters["exponent"] =
            std::log(perStep / below->second) / std::log(static_cast<double>(count) / below->first);
    }
    state.SetComplexityN(count);
}

BENCHMARK(BM_PhysicsStep)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A level: track objects that never move (gates, pick-ups, posts: triggers without a body) and a
// few runners with bodies. The runners advance 0.2 a step (10 units a second at 50 steps a
// second) and start again at the beginning when they reach the end.
constexpr int kTrackTriggers = 10000;
constexpr float kTrackLength = 2000;
constexpr int kRunners = 50;
constexpr float kRunnerStep = 0.2f;

struct TrackScene {
    host::Engine engine;
    std::vector<host::Node*> runners;

    TrackScene() {
        util::Random random(7);
        for (int i = 0; i < kTrackTriggers; ++i) {
            const util::Vec3 at{random.Range(-4.f, 4.f), 0.5f, random.Range(0.f, kTrackLength)};
            AddBox(engine, at, {1, 1, 0.5f}, true, false);
        }
        for (int i = 0; i < kRunners; ++i) {
            const util::Vec3 at{random.Range(-4.f, 4.f), 1, random.Range(0.f, kTrackLength)};
            runners.push_back(&AddBox(engine, at, {1, 2, 1}, false, true)->node());
        }
    }

    host::Physics& physics() { return host::Physics::Current(); }

    void Advance() {
        for (host::Node* n : runners) {
            util::Vec3 p = n->position();
            p.z += kRunnerStep;
            if (p.z > kTrackLength) p.z -= kTrackLength;
            n->SetPosition(p);
        }
    }
};

void BM_PhysicsTrack(benchmark::State& state) {
    TrackScene scene;
    host::Physics& physics = scene.physics();
    for (int i = 0; i < 10; ++i) {  // past the first steps, in which everything is new
        scene.Advance();
        physics.Step();
    }
    double total = 0;
    double moving = 0;
    int64_t steps = 0;
    int64_t enters = 0;
    physics.SetEnterObserver([&](host::Collider&, host::Collider&) { ++enters; });
    for (auto _ : state) {
        const auto moveStart = Clock::now();
        scene.Advance();
        moving += SecondsSince(moveStart);
        const auto start = Clock::now();
        physics.Step();
        const double seconds = SecondsSince(start);
        state.SetIterationTime(seconds);
        total += seconds;
        ++steps;
    }
    state.counters["us_per_step"] = total / static_cast<double>(steps) * 1e6;
    state.counters["move_us"] = moving / static_cast<double>(steps) * 1e6;
    state.counters["enters_per_step"] = static_cast<double>(enters) / static_cast<double>(steps);
    state.counters["overlaps"] = physics.overlapCount();
}

BENCHMARK(BM_PhysicsTrack)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PhysicsStillTrack(benchmark::State& state) {
    TrackScene scene;
    host::Physics& physics = scene.physics();
    for (int i = 0; i < 10; ++i)  // the scene appears, then settles
        physics.Step();
    double total = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        physics.Step();
        const double seconds = SecondsSince(start);
        state.SetIterationTime(seconds);
        total += seconds;
        ++steps;
    }
    state.counters["us_per_step"] = total / static_cast<double>(steps) * 1e6;
    state.counters["overlaps"] = physics.overlapCount();
}

BENCHMARK(BM_PhysicsStillTrack)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
