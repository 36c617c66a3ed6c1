// Swings a pivot like a pendulum about z: each frame the pivot's local rotation is
// Euler(0, 0, MaxAngleDeflection x sin(startTime x SpeedOfPendulum)), then startTime runs on by the
// frame's game time. With the defaults it swings +-30 degrees with a period of 2 pi seconds; a
// startTime given in scene data sets the phase, so neighbours need not swing in step.
#pragma once

#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/registry.h"

class HarmonicMotion : public host::Component {
  public:
    // ---- tuning (scene data sets every field; startTime then runs on as the phase) ----
    float startTime = 0;            // seconds, the running phase time
    float MaxAngleDeflection = 30;  // degrees
    float SpeedOfPendulum = 1;      // radians per second

    // ---- references ----
    host::Ref<host::Node> pivot;  // nothing swings while it is empty

    void Update() override;

    static void Describe(host::TypeBuilder<HarmonicMotion>& t);
};
