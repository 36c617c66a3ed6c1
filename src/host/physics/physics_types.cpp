#include "host/physics/physics_types.h"

#include "host/core/registry.h"
#include "host/physics/box_collider.h"
#include "host/physics/rigidbody.h"
#include "host/physics/sphere_collider.h"

namespace host {

// A collider field reads, copies and writes as the value it holds; reading assigns only a value
// that read cleanly, so bad scene data leaves the field (and the collider's state) as it was.
template <class T>
struct FieldTraits<ColliderField<T>> {
    static auto Name() { return FieldTraits<T>::Name(); }
    static bool Read(ColliderField<T>& field, const nlohmann::json& j, LoadContext& context,
                     std::string& err) {
        T value = field.value();
        if (!FieldTraits<T>::Read(value, j, context, err)) return false;
        field = value;
        return true;
    }
    static void Copy(ColliderField<T>& dst, const ColliderField<T>& src, const RefRemap&) {
        dst = src.value();
    }
    static nlohmann::json Write(const ColliderField<T>& field) {
        return FieldTraits<T>::Write(field.value());
    }
};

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
