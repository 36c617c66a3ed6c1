/*
 * Reads loop steps from scene data and runs them as routines. StartEventsLoop, called directly or
 * by OnEnable, starts a routine and keeps its handle in loops_, which StopEventsLoop walks to stop
 * them. The routine works on the component's own step list and loop flag, not on copies, so what
 * the invoked events change takes effect while it runs.
 */
#include "scene/functions_loop.h"

#include <algorithm>

#include "host/core/engine.h"
#include "host/core/scene_object.h"
#include "host/core/time.h"
#include "scene/update_function_names.h"

bool host::FieldTraits<EventsWithWait>::Read(EventsWithWait& v, const nlohmann::json& j,
                                             LoadContext& ctx, std::string& err) {
    if (!j.is_object()) {
        err = "expected a step object with \"events\" and \"waitTime\"";
        return false;
    }
    if (!scene_records::OnlyKnownKeys(j, {"events", "waitTime"}, err)) return false;
    // Filled aside and moved into v at the end, so a failed read leaves v as it was.
    EventsWithWait out;
    if (!scene_records::ReadKey(j, "events", out.events, ctx, err)) return false;
    if (!scene_records::ReadKey(j, "waitTime", out.waitTime, ctx, err)) return false;
    // The routine draws from waitTime without testing it for empty, as it does for initialDelay,
    // so an empty range has to be refused here.
    if (out.waitTime.empty()) {
        err = "\"waitTime\": every step needs the two ends of its pause, [low, high]";
        return false;
    }
    v = std::move(out);
    return true;
}

void host::FieldTraits<EventsWithWait>::Copy(EventsWithWait& dst, const EventsWithWait& src,
                                             const RefRemap& remap) {
    // The events need the remap passed on to them; the pause is plain numbers and is simply
    // assigned.
    FieldTraits<UIEvents>::Copy(dst.events, src.events, remap);
    dst.waitTime = src.waitTime;
}

void FunctionsLoop::OnEnable() {
    if (startOnEnable) StartEventsLoop();
}

void FunctionsLoop::StartEventsLoop() {
    if (!gameObject().activeInHierarchy()) return;
    // Drops the handles of loops that have ended, which would otherwise pile up with each restart.
    std::erase_if(loops_, [this](host::RoutineHandle h) {
        return !host::Engine::Current().routines().IsRunning(h);
    });
    const host::RoutineHandle handle = StartRoutine(EventsLoopRoutine());
    if (handle) loops_.push_back(handle);
}

void FunctionsLoop::StopEventsLoop() {
    for (const host::RoutineHandle h : loops_)
        StopRoutine(h);
    loops_.clear();
}

host::Routine FunctionsLoop::EventsLoopRoutine() {
    if (!initialDelay.empty()) co_await host::Seconds(initialDelay.Draw());
    do {
        // With no steps there is nothing to repeat; the loop ends rather than idle.
        if (eventsArrayWithWait.empty()) co_return;
        // A pass whose every pause came out as no wait at all (real time, [0, 0]) waits a frame
        // before repeating, so a loop can never hold the frame forever.
        bool waited = false;
        for (size_t i = 0; i < eventsArrayWithWait.size(); ++i) {
            eventsArrayWithWait[i].events.Invoke(&gameObject());
            if (i >= eventsArrayWithWait.size()) break;  // a call shortened the list
            // A copy, because the list may change while the routine waits and a reference into it
            // could dangle.
            const WaitRange pause = eventsArrayWithWait[i].waitTime;
            // The choice is made once per pause: a time scale that changes during the wait affects
            // the kind of wait only from the next step on.
            if (host::Time::timeScale() == 1.0f) {
                co_await host::Seconds(pause.Draw());
                waited = true;
                continue;
            }
            const float since = host::Time::unscaledTime();
            while (host::Time::unscaledTime() - since < pause.Draw()) {
                co_await host::NextFrame();
                waited = true;
            }
        }
        if (loop && !waited) co_await host::NextFrame();
    } while (loop);
}

void FunctionsLoop::UpdateFunctionNames() {
    for (EventsWithWait& step : eventsArrayWithWait)
        ::UpdateFunctionNames(step.events);
}

void FunctionsLoop::Describe(host::TypeBuilder<FunctionsLoop>& t) {
    t.Field("startOnEnable", &FunctionsLoop::startOnEnable);
    t.Field("loop", &FunctionsLoop::loop);
    t.Field("initialDelay", &FunctionsLoop::initialDelay);
    t.Field("eventsArrayWithWait", &FunctionsLoop::eventsArrayWithWait);
    t.Operation("StartEventsLoop", &FunctionsLoop::StartEventsLoop);
    t.Operation("StopEventsLoop", &FunctionsLoop::StopEventsLoop);
    t.Operation("UpdateFunctionNames", &FunctionsLoop::UpdateFunctionNames);
}
