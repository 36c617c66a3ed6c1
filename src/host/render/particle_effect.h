// A particle effect. It starts playing whenever its object becomes active (when playOnAwake), so
// deactivating and activating the object restarts it; the backend emits the particles. On each
// start it emits a burst, then `rate` particles a second for `duration` seconds (or for as long as
// it plays when looping). A particle flies from the object's position in a random direction,
// tilted upwards, falls under `gravity` and fades out over its lifetime. The same effect started
// the same way gives the same particles.
#pragma once

#include "host/core/component.h"
#include "host/core/registry.h"
#include "util/math.h"

namespace host {

class ParticleEffect : public Component {
  public:
    // The colour new particles are born with.
    util::Color startColor = util::Color::White();
    bool playOnAwake = true;
    int burstCount = 12;
    float rate = 0;      // particles a second after the burst
    float duration = 1;  // seconds of emission at `rate`
    bool looping = false;
    float lifetime = 0.8f;  // seconds
    float speed = 3;        // units a second at birth (each particle between half and all of it)
    float size = 0.25f;     // width of a particle at birth, in world units; it halves by its end
    float gravity = 4;      // downward acceleration, units a second squared

    bool isPlaying() const { return playing_; }
    // How many times the effect has started from the beginning (Play or activation).
    int restartCount() const { return restartCount_; }

    // Starts from the beginning, also while already playing.
    void Play();
    void Stop() { playing_ = false; }

    void OnEnable() override;
    void OnDisable() override { playing_ = false; }

    static void Describe(TypeBuilder<ParticleEffect>& t);

  private:
    bool playing_ = false;
    int restartCount_ = 0;
};

}  // namespace host
