// The particles of the scene's particle effects, simulated here because only a window shows them.
// Each effect's particles depend only on how long ago it started and on where its object was
// when each particle was born: the random values of particle k come from the effect and k alone,
// so frame times change nothing. A restart of the effect (ParticleEffect::restartCount) starts
// its particles afresh.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "host/core/object.h"
#include "host/render/particle_effect.h"
#include "util/math.h"

namespace sdl {

class ParticleSystem {
  public:
    // What one particle looks like this frame.
    struct Billboard {
        float x, y, z, size;
        float r, g, b, a;
    };

    // Advances every playing effect of the list to game time `now` and gathers their particles
    // into billboards(). Effects not in the list are forgotten.
    void Update(const std::vector<host::ParticleEffect*>& effects, double now);
    const std::vector<Billboard>& billboards() const { return billboards_; }

  private:
    struct Particle {
        double birth;
        util::Vec3 origin;
        util::Vec3 velocity;
    };
    struct State {
        host::Ref<host::ParticleEffect> effect;
        int restart = -1;
        double start = 0;
        uint32_t seed = 0;
        int emitted = 0;
        std::vector<Particle> alive;
        bool seen = false;
    };

    void Step(host::ParticleEffect& effect, State& state, double now);

    std::unordered_map<const host::ParticleEffect*, State> states_;
    std::vector<Billboard> billboards_;
};

}  // namespace sdl
