/*
 * Invokes the event list with this component's own object at each switch-off.
 */
#include "scene/execute_functions_on_disable.h"

#include "scene/update_function_names.h"

void ExecuteFunctionsOnDisable::OnDisable() {
    functionsToRun.Invoke(&gameObject());
}

// The leading :: reaches the free function; unqualified, the name would find this member.
void ExecuteFunctionsOnDisable::UpdateFunctionNames() {
    ::UpdateFunctionNames(functionsToRun);
}

void ExecuteFunctionsOnDisable::Describe(host::TypeBuilder<ExecuteFunctionsOnDisable>& t) {
    t.Field("functionsToRun", &ExecuteFunctionsOnDisable::functionsToRun);
    t.Operation("UpdateFunctionNames", &ExecuteFunctionsOnDisable::UpdateFunctionNames);
}
