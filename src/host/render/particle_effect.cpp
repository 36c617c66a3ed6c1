/*
 * Play marks the effect as playing and counts the start; OnEnable goes through it when playOnAwake
 * is set, and Describe registers the settings and both operations by name.
 */
#include "host/render/particle_effect.h"

namespace host {

void ParticleEffect::Play() {
    playing_ = true;
    // Counts up even while already playing, where playing_ alone would show no change.
    ++restartCount_;
}

void ParticleEffect::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleEffect::Describe(TypeBuilder<ParticleEffect>& t) {
    t.Field("startColor", &ParticleEffect::startColor);
    t.Field("playOnAwake", &ParticleEffect::playOnAwake);
    t.Field("burstCount", &ParticleEffect::burstCount);
    t.Field("rate", &ParticleEffect::rate);
    t.Field("duration", &ParticleEffect::duration);
    t.Field("looping", &ParticleEffect::looping);
    t.Field("lifetime", &ParticleEffect::lifetime);
    t.Field("speed", &ParticleEffect::speed);
    t.Field("size", &ParticleEffect::size);
    t.Field("gravity", &ParticleEffect::gravity);
    t.Operation("Play", &ParticleEffect::Play);
    t.Operation("Stop", &ParticleEffect::Stop);
}

}  // namespace host
