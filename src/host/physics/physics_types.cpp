#include "host/physics/physics_types.h"

#include "host/core/registry.h"
#include "host/physics/box_collider.h"
#include "host/physics/rigidbody.h"
#include "host/physics/sphere_collider.h"

namespace host {
namespace {

// Collider itself is abstract (it has no shape), so its fields are described on each shape.
template <class T>
void DescribeColliderFields(TypeBuilder<T>& t) {
    t.Field("center", &Collider::center);
    t.Field("isTrigger", &Collider::isTrigger);
}

void DescribeBox(TypeBuilder<BoxCollider>& t) {
    DescribeColliderFields(t);
    t.Field("size", &BoxCollider::size);
}

void DescribeSphere(TypeBuilder<SphereCollider>& t) {
    DescribeColliderFields(t);
    t.Field("radius", &SphereCollider::radius);
}

void DescribeRigidbody(TypeBuilder<Rigidbody>& t) {
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("useGravity", &Rigidbody::useGravity);
}

}  // namespace

void RegisterPhysicsTypes() {
    Registry& registry = Registry::Global();
    registry.Register<BoxCollider>("BoxCollider", &DescribeBox);
    registry.Register<SphereCollider>("SphereCollider", &DescribeSphere);
    registry.Register<Rigidbody>("Rigidbody", &DescribeRigidbody);
}

}  // namespace host
