#include "scene/scene_types.h"

#include "host/core/registry.h"
#include "scene/execute_functions_on_disable.h"
#include "scene/execute_functions_on_enable.h"
#include "scene/follow.h"
#include "scene/functions_loop.h"
#include "scene/look_at.h"
#include "scene/pattern_generator.h"
#include "scene/ui_events_mono.h"
#include "scene/world_position_lock.h"
#include "scene/world_rotation_lock.h"

void RegisterSceneTypes() {
    host::Registry& r = host::Registry::Global();
    r.RegisterEnum<FollowMode>({"EachFrame", "EachPhysicsStep", "AfterFrameUpdates"});
    r.RegisterEnum<Pattern>({"Rectangle", "Mesh", "Triangle", "CupPattern", "TriangleFill"});
    r.Register<ExecuteFunctionsOnDisable>("ExecuteFunctionsOnDisable",
                                          &ExecuteFunctionsOnDisable::Describe);
    r.Register<ExecuteFunctionsOnEnable>("ExecuteFunctionsOnEnable",
                                         &ExecuteFunctionsOnEnable::Describe);
    r.Register<Follow>("Follow", &Follow::Describe);
    r.Register<FunctionsLoop>("FunctionsLoop", &FunctionsLoop::Describe);
    r.Register<LookAt>("LookAt", &LookAt::Describe);
    r.Register<PatternGenerator>("PatternGenerator", &PatternGenerator::Describe);
    r.Register<UIEventsMono>("UIEventsMono", &UIEventsMono::Describe);
    r.Register<WorldPositionLock>("WorldPositionLock", &WorldPositionLock::Describe);
    r.Register<WorldRotationLock>("WorldRotationLock", &WorldRotationLock::Describe);
}
