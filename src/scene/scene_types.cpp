/*
 * Fills the global registry with the names of scene enumerations and components. Enumerations go
 * in as lists of value names, components as a type name paired with the static Describe that lists
 * their fields and operations. The enumerations are entered first, then the components whose
 * fields use them.
 */
#include "scene/scene_types.h"

#include "host/core/registry.h"
#include "scene/animate_obj.h"
#include "scene/animate_transform_functions.h"
#include "scene/execute_functions_on_disable.h"
#include "scene/execute_functions_on_enable.h"
#include "scene/follow.h"
#include "scene/functions_loop.h"
#include "scene/harmonic_motion.h"
#include "scene/look_at.h"
#include "scene/pattern_generator.h"
#include "scene/rotate_obj.h"
#include "scene/rotator.h"
#include "scene/ui_events_mono.h"
#include "scene/world_position_lock.h"
#include "scene/world_rotation_lock.h"

void RegisterSceneTypes() {
    host::Registry& r = host::Registry::Global();
    r.RegisterEnum<AnimateTransformFunctions::AnimAxis>({"Local", "World"});
    r.RegisterEnum<AnimateTransformFunctions::TransformTypes>({"Position", "Rotation", "Scale"});
    r.RegisterEnum<FollowMode>({"EachFrame", "EachPhysicsStep", "AfterFrameUpdates"});
    // The names follow the order of Pattern's values: "Triangle" stands at index 2 and
    // Pattern::Triangle is 2. A new enumerator needs its name at the matching place.
    r.RegisterEnum<Pattern>({"Rectangle", "Mesh", "Triangle", "CupPattern", "TriangleFill"});
    // Registered once, though it belongs to no single component: it is declared beside the step
    // code that AnimateObj and RotateObj share.
    r.RegisterEnum<MoveSpace>({"Local", "World"});
    r.Register<AnimateObj>("AnimateObj", &AnimateObj::Describe);
    r.Register<AnimateTransformFunctions>("AnimateTransformFunctions",
                                          &AnimateTransformFunctions::Describe);
    r.Register<ExecuteFunctionsOnDisable>("ExecuteFunctionsOnDisable",
                                          &ExecuteFunctionsOnDisable::Describe);
    r.Register<ExecuteFunctionsOnEnable>("ExecuteFunctionsOnEnable",
                                         &ExecuteFunctionsOnEnable::Describe);
    r.Register<Follow>("Follow", &Follow::Describe);
    r.Register<FunctionsLoop>("FunctionsLoop", &FunctionsLoop::Describe);
    r.Register<HarmonicMotion>("HarmonicMotion", &HarmonicMotion::Describe);
    r.Register<LookAt>("LookAt", &LookAt::Describe);
    r.Register<PatternGenerator>("PatternGenerator", &PatternGenerator::Describe);
    r.Register<RotateObj>("RotateObj", &RotateObj::Describe);
    r.Register<Rotator>("Rotator", &Rotator::Describe);
    // Its Describe adds nothing, so the type is registered without fields or operations.
    r.Register<UIEventsMono>("UIEventsMono", &UIEventsMono::Describe);
    r.Register<WorldPositionLock>("WorldPositionLock", &WorldPositionLock::Describe);
    r.Register<WorldRotationLock>("WorldRotationLock", &WorldRotationLock::Describe);
}
