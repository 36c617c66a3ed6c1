#include "scene/rotator.h"

#include "host/core/node.h"
#include "host/core/time.h"

void Rotator::Update() {
    if (_Speed.x == 0 && _Speed.y == 0 && _Speed.z == 0) return;
    host::Node& node = transform();
    node.SetEulerAngles(node.eulerAngles() + _Speed * host::Time::deltaTime());
}

void Rotator::Describe(host::TypeBuilder<Rotator>& t) {
    t.Field("_Speed", &Rotator::_Speed);
}
