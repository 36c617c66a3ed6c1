#include "scene/scene_types.h"

#include "host/core/registry.h"
#include "scene/follow.h"
#include "scene/look_at.h"
#include "scene/pattern_generator.h"
#include "scene/world_position_lock.h"
#include "scene/world_rotation_lock.h"

void RegisterSceneTypes() {
    host::Registry& r = host::Registry::Global();
    r.RegisterEnum<FollowMode>({"EachFrame", "EachPhysicsStep", "AfterFrameUpdates"});
    r.RegisterEnum<Pattern>({"Rectangle", "Mesh", "Triangle", "CupPattern", "TriangleFill"});
    r.Register<Follow>("Follow", &Follow::Describe);
    r.Register<LookAt>("LookAt", &LookAt::Describe);
    r.Register<PatternGenerator>("PatternGenerator", &PatternGenerator::Describe);
    r.Register<WorldPositionLock>("WorldPositionLock", &WorldPositionLock::Describe);
    r.Register<WorldRotationLock>("WorldRotationLock", &WorldRotationLock::Describe);
}
