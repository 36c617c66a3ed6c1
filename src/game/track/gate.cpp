#include "game/track/gate.h"

void Gate::Describe(host::TypeBuilder<Gate>& t) {
    t.Field("type", &Gate::type);
    t.Field("value", &Gate::value);
}
