#include "game/player/player_types.h"

#include "host/registry.h"

void RegisterPlayerTypes() {
    [[maybe_unused]] host::Registry& r = host::Registry::Global();
}
