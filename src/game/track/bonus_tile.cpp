#include "game/track/bonus_tile.h"

void BonusTile::Describe(host::TypeBuilder<BonusTile>& t) {
    t.Field("_Requirement", &BonusTile::_Requirement);
    t.Field("_Multiplier", &BonusTile::_Multiplier);
    t.Field("_Gate", &BonusTile::_Gate);
}
