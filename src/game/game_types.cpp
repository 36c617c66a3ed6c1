#include "game/game_types.h"

#include "game/track/mover.h"
#include "host/registry.h"
#include "ui/app_rating_script.h"

void RegisterGameTypes() {
    host::Registry& r = host::Registry::Global();
    r.Register<Mover>("Mover", &Mover::Describe);
    r.Register<AppRatingScript>("AppRatingScript", &AppRatingScript::Describe);
}
