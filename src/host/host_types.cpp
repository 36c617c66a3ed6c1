#include "host/host_types.h"

#include "host/tweens.h"

namespace host {

void RegisterHostTypes() { RegisterTweenTypes(); }

}  // namespace host
