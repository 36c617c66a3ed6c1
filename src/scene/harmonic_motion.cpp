#include "scene/harmonic_motion.h"

#include <cmath>

#include "host/core/time.h"

void HarmonicMotion::Update() {
    host::Node* node = pivot.get();
    if (node == nullptr) return;
    node->SetLocalRotation(
        util::Quat::Euler(0, 0, MaxAngleDeflection * std::sin(startTime * SpeedOfPendulum)));
    startTime += host::Time::deltaTime();
}

void HarmonicMotion::Describe(host::TypeBuilder<HarmonicMotion>& t) {
    t.Field("startTime", &HarmonicMotion::startTime);
    t.Field("MaxAngleDeflection", &HarmonicMotion::MaxAngleDeflection);
    t.Field("SpeedOfPendulum", &HarmonicMotion::SpeedOfPendulum);
    t.Field("pivot", &HarmonicMotion::pivot);
}
