#include "scene/rotator.h"

#include "host/core/node.h"
#include "host/core/time.h"

void Rotator::Update() {
    if (_Speed.x == 0 && _Speed.y == 0 && _Speed.z == 0) return;
    host::Node& node = transform();
    const util::Vec3 step = _Speed * host::Time::deltaTime();
    // Euler angles compose as y, then x, then z (outermost first), so adding to y alone is a
    // turn about the world's up before the rotation and adding to z alone a turn about the
    // node's own forward after it: the same result as the round trip through Euler angles
    // without its inverse trigonometry, for the spins decoration uses (coins about y).
    if (_Speed.x == 0 && _Speed.z == 0) {
        node.SetRotation(util::Quat::AngleAxis(step.y, util::Vec3::Up()) * node.rotation());
        return;
    }
    if (_Speed.x == 0 && _Speed.y == 0) {
        node.SetRotation(node.rotation() * util::Quat::AngleAxis(step.z, util::Vec3::Forward()));
        return;
    }
    node.SetEulerAngles(node.eulerAngles() + step);
}

void Rotator::Describe(host::TypeBuilder<Rotator>& t) {
    t.Field("_Speed", &Rotator::_Speed);
}
