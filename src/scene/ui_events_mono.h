// The shared runner of delayed event entries. Their waits run here rather than on the object
// that asked, so an entry of a list fired on deactivation still gets to its call. `instance` is
// the active runner: set when one is activated, cleared when it is deactivated.
#pragma once

#include "host/core/bound_call.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/registry.h"
#include "host/core/routine.h"
#include "scene/ui_event.h"

class UIEventsMono : public host::Component {
  public:
    static UIEventsMono* instance() { return instance_.get(); }
    // The active runner, else a new root object "UIEventsMonoInstance" carrying one, made in
    // the scene of `requesting` (the running scene when there is none): a list fired while its
    // scene is being torn down must not reach for a scene that is already gone.
    static UIEventsMono& Runner(host::SceneObject* requesting = nullptr);

    void OnEnable() override;
    void OnDisable() override;

    // The delayed path of one entry. The wait: a draw from randomDelay when it is set, else
    // `delay` when it is above 0, else none; in game time at a time scale of exactly 1 and in
    // real time otherwise (so a pause at a tiny time scale does not stretch it). Then the end of
    // the frame when delayByFrame is set, then the call, unless invokeOnlyIfActive is set and
    // reqGO is not active in the scene (or gone) by then.
    host::Routine InvokeUIEventWithDelay(host::BoundCall call, float delay, WaitRange randomDelay,
                                         bool delayByFrame, host::Ref<host::SceneObject> reqGO,
                                         bool invokeOnlyIfActive);
    // Waits `delay` seconds of game time, then makes the call unless reqAlive was given, is
    // still there and is not active in the scene.
    host::Routine invokeUIEventWithDelay(host::BoundCall ev, float delay,
                                         host::Ref<host::SceneObject> reqAlive);

    static void Describe(host::TypeBuilder<UIEventsMono>& t);

  private:
    static host::Ref<UIEventsMono> instance_;
};
