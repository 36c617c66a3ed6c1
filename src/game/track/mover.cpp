/*
 * Shifts its node each frame by direction times speed times frame time, so a longer _Dir moves
 * faster.
 */
#include "game/track/mover.h"

#include "host/core/node.h"
#include "host/core/time.h"

void Mover::Update() {
    host::Node& node = transform();
    node.SetPosition(node.position() + _Dir * (_Speed * host::Time::deltaTime()));
}

void Mover::Describe(host::TypeBuilder<Mover>& t) {
    t.Field("_Speed", &Mover::_Speed);
    t.Field("_Dir", &Mover::_Dir);
}
