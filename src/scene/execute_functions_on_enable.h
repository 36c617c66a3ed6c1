// Runs an event list each time its object is switched on, after waiting to the end of the frame
// delayInvokeByFrames times; with 0 the list runs during the activation itself.
#pragma once

#include "host/core/component.h"
#include "host/core/registry.h"
#include "host/core/routine.h"
#include "scene/ui_events.h"

class ExecuteFunctionsOnEnable : public host::Component {
  public:
    int delayInvokeByFrames = 0;
    UIEvents functionsToRun;

    void OnEnable() override;
    void UpdateFunctionNames();

    static void Describe(host::TypeBuilder<ExecuteFunctionsOnEnable>& t);

  private:
    host::Routine InvokeRoutine();
};
