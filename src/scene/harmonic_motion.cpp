#include "scene/harmonic_motion.h"

#include <cmath>

#include "host/core/time.h"

void HarmonicMotion::Update() {
    host::Node* node = pivot.get();
    if (node == nullptr) return;
    // A turn about z alone: one angle-axis rotation is the Euler rotation (0, 0, angle) at a third
    // of its cost, which counts with a street of swinging signs.
    const float angle = MaxAngleDeflection * std::sin(startTime * SpeedOfPendulum);
    node->SetLocalRotation(util::Quat::AngleAxis(angle, util::Vec3::Forward()));
    startTime += host::Time::deltaTime();
}

void HarmonicMotion::Describe(host::TypeBuilder<HarmonicMotion>& t) {
    t.Field("startTime", &HarmonicMotion::startTime);
    t.Field("MaxAngleDeflection", &HarmonicMotion::MaxAngleDeflection);
    t.Field("SpeedOfPendulum", &HarmonicMotion::SpeedOfPendulum);
    t.Field("pivot", &HarmonicMotion::pivot);
}
