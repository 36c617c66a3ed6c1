/*
 * Turns the playing effects into one flat list of billboards, rebuilt by each Update. A particle
 * is stored only as its birth time, origin and velocity; Step computes its place, size and fade
 * from its age each time instead of moving it frame by frame. The states_ map carries the emission
 * count and live particles of an effect from one Update to the next.
 */
#include "backend/sdl/particle_system.h"

#include <algorithm>
#include <cmath>

#include "host/core/node.h"

namespace sdl {

namespace {

// A long-running emitter never holds more than this many particles.
constexpr int kMaxAlive = 512;

// A well-mixed 32-bit hash, so neighbouring indices give unrelated values.
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// The n-th random value of particle k, in [0, 1).
float Random(uint32_t seed, int k, uint32_t n) {
    // Each particle owns four consecutive inputs, so n must stay within 0 to 3 or it would repeat
    // a neighbour's value. Keeping 24 bits makes the float exact, so the result can't round up to
    // 1.
    return static_cast<float>(Mix(seed ^ Mix(static_cast<uint32_t>(k) * 4u + n)) >> 8) /
           16777216.0f;
}

util::Vec3 Velocity(const host::ParticleEffect& effect, uint32_t seed, int k) {
    // The 0.8 tilts the spray upwards: y runs from -0.2 to 1.8 before normalising.
    util::Vec3 dir{Random(seed, k, 0) * 2 - 1, Random(seed, k, 1) * 2 - 1 + 0.8f,
                   Random(seed, k, 2) * 2 - 1};
    const float length = dir.Length();
    dir = length > 1e-4f ? dir / length : util::Vec3::Up();
    return dir * (effect.speed * (0.5f + 0.5f * Random(seed, k, 3)));
}

// How many particles the effect has emitted by `age` seconds after its start.
int EmittedBy(const host::ParticleEffect& effect, double age) {
    const int burst = std::max(effect.burstCount, 0);
    if (effect.rate <= 0) return burst;
    const double emitting =
        effect.looping ? age : std::min(age, static_cast<double>(effect.duration));
    // With a burst of 10, a rate of 20 and a duration of 2 s without looping, an age of 3 s gives
    // 10 + 40 = 50.
    return burst + static_cast<int>(std::floor(std::max(emitting, 0.0) * effect.rate));
}

}  // namespace

void ParticleSystem::Update(const std::vector<host::ParticleEffect*>& effects, double now) {
    for (auto& [effect, state] : states_)
        state.seen = false;
    billboards_.clear();
    for (host::ParticleEffect* effect : effects) {
        // A stopped effect stays unseen, so its state is erased below and its particles vanish at
        // once.
        if (!effect->isPlaying()) continue;
        State& state = states_[effect];
        if (state.effect.get() != effect || state.restart != effect->restartCount()) {
            state = {};
            state.effect = effect;
            state.restart = effect->restartCount();
            state.start = now;
            state.seed = Mix(effect->handle().index * 2654435761U) ^
                         Mix(static_cast<uint32_t>(state.restart));
        }
        state.seen = true;
        Step(*effect, state, now);
    }
    std::erase_if(states_, [](const auto& entry) { return !entry.second.seen; });
}

void ParticleSystem::Step(host::ParticleEffect& effect, State& state, double now) {
    const double age = now - state.start;
    const util::Vec3 origin = effect.transform().position();
    const int due = EmittedBy(effect, age);
    const int burst = std::max(effect.burstCount, 0);
    for (; state.emitted < due; ++state.emitted) {
        const int k = state.emitted;
        // Spaces births evenly however late the frame is: with a burst of 10 and a rate of 20,
        // particle 10 is born 0.05 s after the start. The division is reached only with a positive
        // rate, since otherwise due equals the burst.
        const double birth = k < burst
                                 ? state.start
                                 : state.start + (k - burst + 1) / static_cast<double>(effect.rate);
        state.alive.push_back({birth, origin, Velocity(effect, state.seed, k)});
    }
    const float lifetime = std::max(effect.lifetime, 0.01f);
    std::erase_if(state.alive, [&](const Particle& p) { return now - p.birth >= lifetime; });
    if (state.alive.size() > kMaxAlive) {
        // New particles are added at the back, so this drops the earliest emitted.
        state.alive.erase(state.alive.begin(),
                          state.alive.end() - static_cast<std::ptrdiff_t>(kMaxAlive));
    }
    const util::Color c = effect.startColor;
    for (const Particle& p : state.alive) {
        const auto t = static_cast<float>(now - p.birth);
        const float life = t / lifetime;
        const util::Vec3 at =
            p.origin + p.velocity * t + util::Vec3{0, -0.5f * effect.gravity * t * t, 0};
        // Over its life a particle shrinks to half its size and fades to nothing.
        billboards_.push_back(
            {at.x, at.y, at.z, effect.size * (1 - 0.5f * life), c.r, c.g, c.b, c.a * (1 - life)});
    }
}

}  // namespace sdl
