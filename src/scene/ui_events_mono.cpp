/*
 * Keeps one current runner component and runs the waits of delayed event entries on it as
 * coroutines. Runner finds or creates that component, while activation and deactivation keep
 * instance_ in step. A routine waits first, then tests the requesting object, then makes the call,
 * so the test sees the object's state after the wait.
 */
#include "scene/ui_events_mono.h"

#include "host/core/engine.h"
#include "host/core/scene.h"
#include "host/core/scene_object.h"
#include "host/core/time.h"

host::Ref<UIEventsMono> UIEventsMono::instance_;

namespace {

constexpr const char* kCaller = "delayed event entry";

bool AtNormalSpeed() {
    return host::Time::timeScale() == 1.0f;
}

}  // namespace

UIEventsMono& UIEventsMono::Runner(host::SceneObject* requesting) {
    if (UIEventsMono* active = instance()) return *active;
    host::Scene& scene =
        requesting != nullptr ? requesting->scene() : host::Engine::Current().scene();
    host::SceneObject* object = scene.CreateObject("UIEventsMonoInstance", nullptr);
    UIEventsMono* runner = object->AddComponent<UIEventsMono>();
    instance_ = runner;
    return *runner;
}

void UIEventsMono::OnEnable() {
    instance_ = this;
}

void UIEventsMono::OnDisable() {
    // A runner clears the reference only when it is the current one: if B was activated after A,
    // deactivating A leaves B in place.
    if (instance_.get() == this) instance_ = nullptr;
}

// Arguments are taken by value because the routine lives on across its waits, after the caller's
// list copy is gone.
host::Routine UIEventsMono::InvokeUIEventWithDelay(host::BoundCall call, float delay,
                                                   WaitRange randomDelay, bool delayByFrame,
                                                   host::Ref<host::SceneObject> reqGO,
                                                   bool invokeOnlyIfActive) {
    if (!randomDelay.empty()) {
        // The clock is chosen once, as the wait begins; a later change of time scale does not
        // switch it.
        if (AtNormalSpeed()) {
            co_await host::Seconds(randomDelay.Draw());
        } else {
            // A fresh draw every frame, as the wait it replaces would have been drawn anew.
            const float since = host::Time::unscaledTime();
            // With [0.2, 0.4] the wait cannot end before 0.2 s and ends at the latest on the first
            // frame at or past 0.4 s.
            while (host::Time::unscaledTime() - since < randomDelay.Draw())
                co_await host::NextFrame();
        }
    } else if (delay > 0) {
        if (AtNormalSpeed()) {
            co_await host::Seconds(delay);
        } else {
            const float since = host::Time::unscaledTime();
            while (host::Time::unscaledTime() - since < delay)
                co_await host::NextFrame();
        }
    }
    if (delayByFrame) co_await host::EndOfFrame();
    if (invokeOnlyIfActive) {
        const host::SceneObject* requester = reqGO.get();
        if (requester == nullptr || !requester->activeInHierarchy()) co_return;
    }
    call.Execute(kCaller);
}

host::Routine UIEventsMono::invokeUIEventWithDelay(host::BoundCall ev, float delay,
                                                   host::Ref<host::SceneObject> reqAlive) {
    co_await host::Seconds(delay);
    const host::SceneObject* requester = reqAlive.get();
    // A null requester lets the call through here, whereas InvokeUIEventWithDelay drops it when
    // invokeOnlyIfActive is set.
    if (requester != nullptr && !requester->activeInHierarchy()) co_return;
    ev.Execute(kCaller);
}

void UIEventsMono::Describe(host::TypeBuilder<UIEventsMono>&) {}
