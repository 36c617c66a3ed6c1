#include "host/render/particle_effect.h"

namespace host {

void ParticleEffect::Play() {
    playing_ = true;
    ++restartCount_;
}

void ParticleEffect::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleEffect::Describe(TypeBuilder<ParticleEffect>& t) {
    t.Field("startColor", &ParticleEffect::startColor);
    t.Field("playOnAwake", &ParticleEffect::playOnAwake);
    t.Operation("Play", &ParticleEffect::Play);
    t.Operation("Stop", &ParticleEffect::Stop);
}

}  // namespace host
