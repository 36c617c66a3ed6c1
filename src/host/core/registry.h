// The registry of component types: each type registers once its name, a factory, its public
// fields (by their exact names) and the operations scene data may call by name. The scene loader,
// the copier (Instantiate) and scheduling by name all work from these descriptions.
//
//   void Gate::Describe(host::TypeBuilder<Gate>& t) {
//       t.Field("value", &Gate::value);
//       t.Operation("UpdateInfo", &Gate::UpdateInfo);
//   }
//   host::Registry::Global().Register<Gate>("Gate", &Gate::Describe);
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/component.h"
#include "host/core/field_traits.h"
#include "host/core/scene_object.h"

namespace host {

struct FieldInfo {
    std::string name;
    std::string typeName;
    // For a list, the type name of its entries (as typeName gives it); empty for other fields.
    std::string elementTypeName;
    // Reads the field from scene data; false with err set on a wrong type or a bad reference.
    std::function<bool(Component&, const nlohmann::json&, LoadContext&, std::string& err)> read;
    // Copies the field from a template's component into its copy, remapping references.
    std::function<void(Component& dst, const Component& src, const RefRemap&)> copy;
    // The field's current value as JSON (the shape scene data gives it in, references as the
    // target object's name); empty when the field's type cannot be written.
    std::function<nlohmann::json(const Component&)> write;
    // Typed access for a reader that polls the field every frame, where a JSON value each time
    // would cost more than the work it watches: the field's C++ type and its place in a
    // component (host::FieldValue checks the type), and for an enumeration its value as a number
    // (empty for other types), whose name `write` gives.
    std::type_index valueType = typeid(void);
    std::function<const void*(const Component&)> address;
    std::function<long long(const Component&)> enumValue;
};

struct OperationInfo {
    std::string name;
    std::vector<std::string> parameterTypes;
    // Calls the operation with arguments given as scene data (an array, one entry a parameter).
    std::function<bool(Component&, const nlohmann::json& args, LoadContext*, std::string& err)>
        call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> factory;
    uint8_t dispatchMask = 0;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(std::string_view field) const;
    const OperationInfo* FindOperation(std::string_view operation) const;
};

// The entry type of a list field; void for a field that is not a list.
template <class M>
struct ListEntryOf {
    using type = void;
};
template <class E>
struct ListEntryOf<std::vector<E>> {
    using type = E;
};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldTraits<M>::Name();
        using Entry = typename ListEntryOf<M>::type;
        if constexpr (!std::is_void_v<Entry>) f.elementTypeName = FieldTraits<Entry>::Name();
        f.read = [member](Component& c, const nlohmann::json& j, LoadContext& ctx,
                          std::string& err) {
            return FieldTraits<M>::Read(static_cast<T&>(c).*member, j, ctx, err);
        };
        f.copy = [member](Component& dst, const Component& src, const RefRemap& remap) {
            FieldTraits<M>::Copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member,
                                 remap);
        };
        if constexpr (WritableField<M>) {
            f.write = [member](const Component& c) {
                return nlohmann::json(FieldTraits<M>::Write(static_cast<const T&>(c).*member));
            };
        }
        f.valueType = typeid(M);
        f.address = [member](const Component& c) -> const void* {
            return &(static_cast<const T&>(c).*member);
        };
        if constexpr (std::is_enum_v<M>) {
            f.enumValue = [member](const Component& c) {
                return static_cast<long long>(static_cast<const T&>(c).*member);
            };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // An operation callable by name; its parameters must have field traits.
    template <class C, class R, class... P>
    TypeBuilder& Operation(std::string name, R (C::*method)(P...)) {
        static_assert(std::is_base_of_v<C, T>);
        OperationInfo op;
        op.name = std::move(name);
        op.parameterTypes = {FieldTraits<std::decay_t<P>>::Name()...};
        op.call = [method](Component& c, const nlohmann::json& args, LoadContext* ctx,
                           std::string& err) {
            return CallWithArgs<C, R, P...>(static_cast<T&>(c), method, args, ctx, err,
                                            std::index_sequence_for<P...>{});
        };
        info_.operations.push_back(std::move(op));
        return *this;
    }

  private:
    template <class C, class R, class... P, size_t... I>
    static bool CallWithArgs(T& self, R (C::*method)(P...), const nlohmann::json& args,
                             LoadContext* ctx, std::string& err, std::index_sequence<I...>) {
        const size_t given = args.is_array() ? args.size() : 0;
        if (given != sizeof...(P)) {
            err = "expects " + std::to_string(sizeof...(P)) + " argument(s), got " +
                  std::to_string(given);
            return false;
        }
        std::tuple<std::decay_t<P>...> values;
        LoadContext local;
        LoadContext& use = ctx ? *ctx : local;
        bool ok = true;
        ((ok = ok && FieldTraits<std::decay_t<P>>::Read(std::get<I>(values), args[I], use, err)),
         ...);
        if (!ok) return false;
        (self.*method)(std::get<I>(values)...);
        return true;
    }

    TypeInfo& info_;
};

class Registry {
  public:
    static Registry& Global();

    template <class T>
    const TypeInfo& Register(std::string name, void (*describe)(TypeBuilder<T>&) = nullptr) {
        TypeInfo& info = Add(std::move(name), typeid(T));
        info.factory = [] { return std::unique_ptr<Component>(new T()); };
        info.dispatchMask = DispatchMaskOf<T>();
        info.fields.clear();
        info.operations.clear();
        TypeBuilder<T> builder(info);
        if (describe) describe(builder);
        return info;
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;

    // Names of an enumeration's values, so scene data may give them by name or by number.
    template <class E>
    void RegisterEnum(std::vector<std::string> names) {
        enums_[typeid(E)] = std::move(names);
    }
    const std::vector<std::string>* EnumNames(std::type_index type) const;

    // Makes a component of a registered type on an object (Awake/OnEnable at once when active).
    Component* AddTo(SceneObject& object, const TypeInfo& type) const;

  private:
    TypeInfo& Add(std::string name, std::type_index type);

    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::type_index, std::vector<std::string>> enums_;
};

// Reads a registered field of a component by name: its value as JSON, or nothing when the
// component's type has no such field or the field's type cannot be written.
std::optional<nlohmann::json> ReadField(const Component& component, std::string_view field);

// A registered field of a component read in place: null unless the field's type is V. The
// component must be of the type (or derive from the type) that registered the field.
template <class V>
const V* FieldValue(const Component& component, const FieldInfo& field) {
    if (field.valueType != typeid(V) || !field.address) return nullptr;
    return static_cast<const V*>(field.address(component));
}

// Calls a registered operation by name with no arguments; false (and a log line) when the
// component's type has no such operation.
bool CallOperation(Component& component, std::string_view operation);

}  // namespace host
