// How each field type of a component is read from scene data and copied into a copy of its
// component. Supported: bool, int, float, double, string, enums (by name or number), 2D/3D vectors,
// colours, rotations (Euler degrees), lists, references to objects, nodes and components (within
// the file or to a prefab), and named assets. Other headers add traits for their value types.
// A trait may also give `static nlohmann::json Write(const T&)`, the field's current value as
// JSON, so tools can read a field by name (host::ReadField); traits without it are simply not
// readable that way.
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/asset.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "util/math.h"

namespace host {

class SceneObject;
class Node;

// Maps objects of a copied template to their copies.
using RefRemap = std::unordered_map<const Object*, Object*>;

// What reading a reference or an asset needs from the loader. The base answers nothing.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    // The object with this id in the file being loaded.
    virtual SceneObject* ObjectById(long long /*id*/) { return nullptr; }
    // The root of a prefab template, loading it on first use.
    virtual SceneObject* Prefab(std::string_view path, std::string& err);
    virtual std::shared_ptr<Asset> FindAsset(std::type_index type, std::string_view name) {
        return AssetStore::Global().Find(type, name);
    }
};

// Defined in registry.cpp; the names registered for an enumeration type.
const std::vector<std::string>* RegisteredEnumNames(std::type_index type);
// The first component of the object that is a T (by class), or whose registered name is `named`.
Component* FindComponentFor(SceneObject& object, std::string_view named,
                            Component* (*cast)(Component*));

template <class T, class Enable = void>
struct FieldTraits;

// Whether a field type's traits can write its value as JSON.
template <class T>
concept WritableField = requires(const T& v) {
    { FieldTraits<T>::Write(v) } -> std::convertible_to<nlohmann::json>;
};

template <class T>
struct PlainCopy {
    static void Copy(T& dst, const T& src, const RefRemap&) { dst = src; }
};

template <>
struct FieldTraits<bool> : PlainCopy<bool> {
    static const char* Name() { return "bool"; }
    static bool Read(bool& v, const nlohmann::json& j, LoadContext&, std::string& err);
    static nlohmann::json Write(const bool& v);
};
template <>
struct FieldTraits<int> : PlainCopy<int> {
    static const char* Name() { return "int"; }
    static bool Read(int& v, const nlohmann::json& j, LoadContext&, std::string& err);
    static nlohmann::json Write(const int& v);
};
template <>
struct FieldTraits<long long> : PlainCopy<long long> {
    static const char* Name() { return "long"; }
    static bool Read(long long& v, const nlohmann::json& j, LoadContext&, std::string& err);
    static nlohmann::json Write(const long long& v);
};
template <>
struct FieldTraits<float> : PlainCopy<float> {
    static const char* Name() { return "float"; }
    static bool Read(float& v, const nlohmann::json& j, LoadContext&, std::string& err);
    static nlohmann::json Write(const float& v);
};
template <>
struct FieldTraits<double> : PlainCopy<double> {
    static const char* Name() { return "double"; }
    static bool Read(double& v, const nlohmann::json& j, LoadContext&, std::string& err);
    static nlohmann::json Write(const double& v);
};
template <>
struct FieldTraits<std::string> : PlainCopy<std::string> {
    static const char* Name() { return "string"; }
    static bool Read(std::string& v, const nlohmann::json& j, LoadContext&, std::string& err);
    static nlohmann::json Write(const std::string& v);
};
template <>
struct FieldTraits<util::Vec2> : PlainCopy<util::Vec2> {
    static const char* Name() { return "vector2"; }
    static bool Read(util::Vec2& v, const nlohmann::json& j, LoadContext&, std::string& err);
    static nlohmann::json Write(const util::Vec2& v);
};
template <>
struct FieldTraits<util::Vec3> : PlainCopy<util::Vec3> {
    static const char* Name() { return "vector3"; }
    static bool Read(util::Vec3& v, const nlohmann::json& j, LoadContext&, std::string& err);
    static nlohmann::json Write(const util::Vec3& v);
};
// Colours: [r, g, b], [r, g, b, a] with channels 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldTraits<util::Color> : PlainCopy<util::Color> {
    static const char* Name() { return "colour"; }
    static bool Read(util::Color& v, const nlohmann::json& j, LoadContext&, std::string& err);
    static nlohmann::json Write(const util::Color& v);
};
// Rotations are written as Euler angles in degrees, [x, y, z].
template <>
struct FieldTraits<util::Quat> : PlainCopy<util::Quat> {
    static const char* Name() { return "rotation"; }
    static bool Read(util::Quat& v, const nlohmann::json& j, LoadContext&, std::string& err);
    static nlohmann::json Write(const util::Quat& v);
};

bool ReadEnumValue(int& out, std::type_index type, const nlohmann::json& j, std::string& err);
// The registered name of an enumeration value, else its number.
nlohmann::json WriteEnumValue(int value, std::type_index type);

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E> {
    static const char* Name() { return "enum"; }
    static bool Read(E& v, const nlohmann::json& j, LoadContext&, std::string& err) {
        int raw = 0;
        if (!ReadEnumValue(raw, typeid(E), j, err)) return false;
        v = static_cast<E>(raw);
        return true;
    }
    static nlohmann::json Write(const E& v) {
        return WriteEnumValue(static_cast<int>(v), typeid(E));
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static const char* Name() { return "list"; }
    static bool Read(std::vector<T>& v, const nlohmann::json& j, LoadContext& ctx,
                     std::string& err) {
        if (!j.is_array()) {
            err = "expected a list";
            return false;
        }
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FieldTraits<T>::Read(out[i], j[i], ctx, err)) {
                err = "entry " + std::to_string(i) + ": " + err;
                return false;
            }
        }
        v = std::move(out);
        return true;
    }
    static void Copy(std::vector<T>& dst, const std::vector<T>& src, const RefRemap& remap) {
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i)
            FieldTraits<T>::Copy(dst[i], src[i], remap);
    }
    static nlohmann::json Write(const std::vector<T>& v) requires WritableField<T> {
        nlohmann::json out = nlohmann::json::array();
        for (const T& e : v)
            out.push_back(FieldTraits<T>::Write(e));
        return out;
    }
};

// Finds what a reference in scene data names: {"ref": id, "component": "Type"} for an object of
// the same file, {"prefab": "path"} for a prefab's root, or null.
SceneObject* ReadRefTarget(const nlohmann::json& j, LoadContext& ctx, std::string& component,
                           bool& isNull, std::string& err);

template <class T>
struct FieldTraits<Ref<T>> {
    static const char* Name() { return "reference"; }
    static bool Read(Ref<T>& v, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
        std::string component;
        bool isNull = false;
        SceneObject* target = ReadRefTarget(j, ctx, component, isNull, err);
        if (isNull) {
            v = {};
            return true;
        }
        if (target == nullptr) return false;
        T* resolved = Resolve(*target, component);
        if (resolved == nullptr) {
            err = "the referenced object has no matching component" +
                  (component.empty() ? std::string() : " '" + component + "'");
            return false;
        }
        v = resolved;
        return true;
    }
    static void Copy(Ref<T>& dst, const Ref<T>& src, const RefRemap& remap) {
        T* target = src.get();
        if (target == nullptr) {
            dst = src;
            return;
        }
        const auto it = remap.find(static_cast<const Object*>(target));
        dst = it == remap.end() ? src : Ref<T>(static_cast<T*>(it->second));
    }
    // The name of the target's scene object, or null when the reference is empty or dangles.
    static nlohmann::json Write(const Ref<T>& v);

  private:
    static T* Resolve(SceneObject& target, const std::string& component);
};

template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>>
    : PlainCopy<std::shared_ptr<T>> {
    static const char* Name() { return "asset"; }
    static bool Read(std::shared_ptr<T>& v, const nlohmann::json& j, LoadContext& ctx,
                     std::string& err) {
        if (j.is_null()) {
            v.reset();
            return true;
        }
        if (!j.is_string()) {
            err = "expected an asset name";
            return false;
        }
        v = std::dynamic_pointer_cast<T>(ctx.FindAsset(typeid(T), j.get<std::string>()));
        if (!v) {
            err = "no asset named '" + j.get<std::string>() + "'";
            return false;
        }
        return true;
    }
    static nlohmann::json Write(const std::shared_ptr<T>& v) {
        return v ? nlohmann::json(v->name) : nlohmann::json(nullptr);
    }
};

}  // namespace host

// The reference resolution needs the full object type.
#include "host/core/scene_object.h"

namespace host {

template <class T>
T* FieldTraits<Ref<T>>::Resolve(SceneObject& target, const std::string& component) {
    if constexpr (std::is_same_v<T, SceneObject>) {
        return &target;
    } else if constexpr (std::is_same_v<T, Node>) {
        return &target.node();
    } else {
        Component* c = FindComponentFor(
            target, component, [](Component* p) -> Component* { return dynamic_cast<T*>(p); });
        return static_cast<T*>(c);
    }
}

template <class T>
nlohmann::json FieldTraits<Ref<T>>::Write(const Ref<T>& v) {
    const T* target = v.get();
    if (target == nullptr) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) {
        return target->name();
    } else if constexpr (std::is_same_v<T, Node>) {
        return target->object().name();
    } else {
        return target->gameObject().name();
    }
}

}  // namespace host
