// Runs an event list each time its object is switched off. Entries with a delay wait on the
// shared runner; with invokeOnlyIfActive (the default) they call only if the object has been
// switched on again by the time their wait ends.
#pragma once

#include "host/core/component.h"
#include "host/core/registry.h"
#include "scene/ui_events.h"

class ExecuteFunctionsOnDisable : public host::Component {
  public:
    UIEvents functionsToRun;

    void OnDisable() override;
    void UpdateFunctionNames();

    static void Describe(host::TypeBuilder<ExecuteFunctionsOnDisable>& t);
};
