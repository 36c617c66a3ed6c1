// Runs a sequence of event lists with a random pause after each, once or over and over. The
// first step may wait a random initial delay, which a repeat does not wait again. Pauses run in
// game time at a time scale of exactly 1 and in real time otherwise.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/component.h"
#include "host/core/field_traits.h"
#include "host/core/registry.h"
#include "host/core/routine.h"
#include "scene/ui_event.h"
#include "scene/ui_events.h"

// One step of a loop: its calls, then a pause drawn from waitTime.
struct EventsWithWait {
    UIEvents events;
    WaitRange waitTime;
};

// Scene data: {"events": {"events": [...]}, "waitTime": [low, high]}; waitTime is required.
template <>
struct host::FieldTraits<EventsWithWait> {
    static const char* Name() { return "loop step"; }
    static bool Read(EventsWithWait& v, const nlohmann::json& j, LoadContext& ctx,
                     std::string& err);
    static void Copy(EventsWithWait& dst, const EventsWithWait& src, const RefRemap& remap);
};

class FunctionsLoop : public host::Component {
  public:
    bool startOnEnable = false;
    bool loop = true;
    WaitRange initialDelay;
    std::vector<EventsWithWait> eventsArrayWithWait;

    void OnEnable() override;

    // Starts a loop when the object is active in the scene, else does nothing. A second call
    // runs a second loop beside the first, each with its own waits.
    void StartEventsLoop();
    // Stops every loop this component runs.
    void StopEventsLoop();
    void UpdateFunctionNames();

    static void Describe(host::TypeBuilder<FunctionsLoop>& t);

  private:
    host::Routine EventsLoopRoutine();

    std::vector<host::RoutineHandle> loops_;
};
