// A particle effect. It starts playing whenever its object becomes active (when playOnAwake), so
// deactivating and activating the object restarts it; the backend emits the particles.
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
