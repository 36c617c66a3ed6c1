/*
 * Each activation starts a new routine that counts off its waits and then invokes the list with
 * this object.
 */
#include "scene/execute_functions_on_enable.h"

#include "scene/update_function_names.h"

void ExecuteFunctionsOnEnable::OnEnable() {
    StartRoutine(InvokeRoutine());
}

host::Routine ExecuteFunctionsOnEnable::InvokeRoutine() {
    // The count is compared again after each wait, so a change made meanwhile still takes effect;
    // 0 or less skips waiting.
    for (int i = 0; i < delayInvokeByFrames; ++i)
        co_await host::EndOfFrame();
    functionsToRun.Invoke(&gameObject());
}

void ExecuteFunctionsOnEnable::UpdateFunctionNames() {
    ::UpdateFunctionNames(functionsToRun);
}

void ExecuteFunctionsOnEnable::Describe(host::TypeBuilder<ExecuteFunctionsOnEnable>& t) {
    t.Field("delayInvokeByFrames", &ExecuteFunctionsOnEnable::delayInvokeByFrames);
    t.Field("functionsToRun", &ExecuteFunctionsOnEnable::functionsToRun);
    t.Operation("UpdateFunctionNames", &ExecuteFunctionsOnEnable::UpdateFunctionNames);
}
