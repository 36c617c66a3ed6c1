/*
 * Looks up component types, fields and operations by name, and turns JSON scene data into typed
 * field values and back. Registration in the header fills the tables through Add, and the lookups
 * hand out pointers into them. ReadField and CallOperation start from a component's own type
 * description and run the functions stored there. The field readers share one contract: on a wrong
 * value they return false, put a message in err and leave the target as it was. Vectors, rotations
 * and colours given as numbers pass through one helper, so they accept the same list and object
 * shapes.
 */
#include "host/core/registry.h"

#include "host/core/log.h"

namespace host {

// A linear scan, so the first of two fields with the same name wins. The result points into the
// fields vector, so it dangles once the type is registered again, because that clears the list.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operation) const {
    for (const OperationInfo& op : operations) {
        if (op.name == operation) return &op;
    }
    return nullptr;
}

// The function-local static is built on the first call, so types can be registered from static
// initialisers in any order.
Registry& Registry::Global() {
    static Registry registry;
    return registry;
}

// Registering a name a second time reuses its TypeInfo object, so pointers to the TypeInfo
// obtained earlier stay valid and see the new contents. Register then replaces the factory, mask,
// fields and operations.
TypeInfo& Registry::Add(std::string name, std::type_index type) {
    auto it = byName_.find(name);
    if (it == byName_.end()) {
        auto info = std::make_unique<TypeInfo>();
        // Copied rather than moved, because the string is still needed as the map key on the next
        // line.
        info->name = name;
        it = byName_.emplace(std::move(name), std::move(info)).first;
    }
    it->second->type = type;
    byType_[type] = it->second.get();
    return *it->second;
}

const TypeInfo* Registry::Find(std::string_view name) const {
    // The map's transparent comparison lets a string_view be searched for without building a
    // std::string.
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const std::vector<std::string>* Registry::EnumNames(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

Component* Registry::AddTo(SceneObject& object, const TypeInfo& type) const {
    std::unique_ptr<Component> c = type.factory();
    // Set before attaching, because on an active object attaching runs Awake and OnEnable at once.
    c->SetDispatchMask(type.dispatchMask);
    return object.AttachComponent(std::move(c), nullptr);
}

std::optional<nlohmann::json> ReadField(const Component& component, std::string_view field) {
    const TypeInfo* type = component.typeInfo();
    const FieldInfo* info = type ? type->FindField(field) : nullptr;
    // A field whose type cannot be written has an empty write function, and calling that would
    // throw.
    if (info == nullptr || !info->write) return std::nullopt;
    return info->write(component);
}

// Looks the operation up on the component's registered type and logs each failure, so callers need
// only the bool. Whatever the operation itself returns is discarded.
bool CallOperation(Component& component, std::string_view operation) {
    const TypeInfo* type = component.typeInfo();
    const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
    if (op == nullptr) {
        Log::Error("'" + std::string(operation) + "' is not an operation of " +
                   (type ? type->name : std::string("an unregistered component")));
        return false;
    }
    std::string err;
    // With an empty argument array, an operation that takes parameters fails on the count, for
    // example "expects 1 argument(s), got 0". The null context makes the call use a temporary
    // LoadContext of its own.
    if (!op->call(component, nlohmann::json::array(), nullptr, err)) {
        Log::Error("'" + std::string(operation) + "': " + err);
        return false;
    }
    return true;
}

// --- field traits -------------------------------------------------------------------------------

const std::vector<std::string>* RegisteredEnumNames(std::type_index type) {
    return Registry::Global().EnumNames(type);
}

// A plain LoadContext, such as the one an operation call makes when it is given none, refuses
// every prefab through this.
SceneObject* LoadContext::Prefab(std::string_view path, std::string& err) {
    err = "prefab '" + std::string(path) + "' cannot be loaded here";
    return nullptr;
}

// Returns the first component that cast accepts, in the object's component order. With a name
// given, the component's registered name must also equal it exactly, so a component of an
// unregistered type matches only when the name is empty.
Component* FindComponentFor(SceneObject& object, std::string_view named,
                            Component* (*cast)(Component*)) {
    for (const auto& c : object.components()) {
        Component* match = cast(c.get());
        if (match == nullptr) continue;
        if (named.empty() || (c->typeInfo() && c->typeInfo()->name == named)) return match;
    }
    return nullptr;
}

bool FieldTraits<bool>::Read(bool& v, const nlohmann::json& j, LoadContext&, std::string& err) {
    if (!j.is_boolean()) {
        err = "expected true or false";
        return false;
    }
    v = j.get<bool>();
    return true;
}

bool FieldTraits<int>::Read(int& v, const nlohmann::json& j, LoadContext&, std::string& err) {
    // A number written with a fraction part, even 3.0, is stored as floating point by the JSON
    // library and is refused here.
    if (!j.is_number_integer()) {
        err = "expected a whole number";
        return false;
    }
    // Read as 64 bits first so the range can be checked before narrowing: 2147483648 is reported
    // as an error instead of wrapping to a negative int.
    const long long x = j.get<long long>();
    if (x < INT32_MIN || x > INT32_MAX) {
        err = "number out of the 32-bit range";
        return false;
    }
    v = static_cast<int>(x);
    return true;
}

bool FieldTraits<long long>::Read(long long& v, const nlohmann::json& j, LoadContext&,
                                  std::string& err) {
    if (!j.is_number_integer()) {
        err = "expected a whole number";
        return false;
    }
    v = j.get<long long>();
    return true;
}

bool FieldTraits<float>::Read(float& v, const nlohmann::json& j, LoadContext&, std::string& err) {
    // Whole numbers pass too, so 5 in scene data is read as 5.0.
    if (!j.is_number()) {
        err = "expected a number";
        return false;
    }
    v = j.get<float>();
    return true;
}

bool FieldTraits<double>::Read(double& v, const nlohmann::json& j, LoadContext&, std::string& err) {
    if (!j.is_number()) {
        err = "expected a number";
        return false;
    }
    v = j.get<double>();
    return true;
}

bool FieldTraits<std::string>::Read(std::string& v, const nlohmann::json& j, LoadContext&,
                                    std::string& err) {
    if (!j.is_string()) {
        err = "expected a text";
        return false;
    }
    v = j.get<std::string>();
    return true;
}

namespace {

// Fills out from a list, or from an object with one-letter keys taken in order from keys. Both out
// and keys must have maxCount entries. Optional entries that are not given keep what the caller
// put there, which is how defaults work. A failure halfway leaves earlier entries written, so
// callers pass a local array and assign the real value only on success.
bool ReadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount,
                const char* keys, std::string& err) {
    if (j.is_array()) {
        if (j.size() < minCount || j.size() > maxCount) {
            err = "expected a list of " + std::to_string(minCount) +
                  (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers";
            return false;
        }
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) {
                err = "expected numbers";
                return false;
            }
            out[i] = j[i].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        for (size_t i = 0; i < maxCount; ++i) {
            const std::string key(1, keys[i]);
            if (!j.contains(key)) {
                // Only the first minCount keys are required. With "rgba" and a minimum of 3, a
                // missing "b" is an error while a missing "a" keeps the caller's default. Other
                // keys in the object are ignored.
                if (i < minCount) {
                    err = "missing \"" + key + "\"";
                    return false;
                }
                continue;
            }
            if (!j[key].is_number()) {
                err = "\"" + key + "\" must be a number";
                return false;
            }
            out[i] = j[key].get<float>();
        }
        return true;
    }
    err = "expected a list of numbers";
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool FieldTraits<util::Vec2>::Read(util::Vec2& v, const nlohmann::json& j, LoadContext&,
                                   std::string& err) {
    float f[2] = {0, 0};
    if (!ReadFloats(j, f, 2, 2, "xy", err)) return false;
    v = {f[0], f[1]};
    return true;
}

bool FieldTraits<util::Vec3>::Read(util::Vec3& v, const nlohmann::json& j, LoadContext&,
                                   std::string& err) {
    float f[3] = {0, 0, 0};
    if (!ReadFloats(j, f, 3, 3, "xyz", err)) return false;
    v = {f[0], f[1], f[2]};
    return true;
}

bool FieldTraits<util::Quat>::Read(util::Quat& v, const nlohmann::json& j, LoadContext&,
                                   std::string& err) {
    float f[3] = {0, 0, 0};
    if (!ReadFloats(j, f, 3, 3, "xyz", err)) return false;
    // A rotation is given as three Euler angles, not as four quaternion components.
    v = util::Quat::Euler(f[0], f[1], f[2]);
    return true;
}

bool FieldTraits<util::Color>::Read(util::Color& v, const nlohmann::json& j, LoadContext&,
                                    std::string& err) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
            err = "expected \"#RRGGBB\" or \"#RRGGBBAA\"";
            return false;
        }
        float ch[4] = {0, 0, 0, 1};
        // Seven characters give three rounds and leave alpha at 1; nine give a fourth round that
        // reads alpha.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            const int hi = HexDigit(s[1 + i * 2]);
            const int lo = HexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) {
                err = "bad hexadecimal digit in colour";
                return false;
            }
            // Maps a byte to 0..1: "80" is 8 * 16 + 0 = 128, which becomes about 0.502.
            ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        v = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    // Channels given as numbers are taken as they are, without division by 255 or clamping. Alpha
    // may be left out and is then 1.
    float f[4] = {0, 0, 0, 1};
    if (!ReadFloats(j, f, 3, 4, "rgba", err)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

// Gives the registered name where there is one and the bare number otherwise: with three names, 1
// gives the second name and 7 stays 7.
nlohmann::json WriteEnumValue(int value, std::type_index type) {
    const std::vector<std::string>* names = RegisteredEnumNames(type);
    if (names && value >= 0 && value < static_cast<int>(names->size())) return (*names)[value];
    return value;
}

nlohmann::json FieldTraits<bool>::Write(const bool& v) {
    return v;
}
nlohmann::json FieldTraits<int>::Write(const int& v) {
    return v;
}
nlohmann::json FieldTraits<long long>::Write(const long long& v) {
    return v;
}
nlohmann::json FieldTraits<float>::Write(const float& v) {
    return v;
}
nlohmann::json FieldTraits<double>::Write(const double& v) {
    return v;
}
nlohmann::json FieldTraits<std::string>::Write(const std::string& v) {
    return v;
}
nlohmann::json FieldTraits<util::Vec2>::Write(const util::Vec2& v) {
    // The braces build a JSON array, which is the list shape the reader accepts.
    return {v.x, v.y};
}
nlohmann::json FieldTraits<util::Vec3>::Write(const util::Vec3& v) {
    return {v.x, v.y, v.z};
}
nlohmann::json FieldTraits<util::Color>::Write(const util::Color& v) {
    return {v.r, v.g, v.b, v.a};
}
nlohmann::json FieldTraits<util::Quat>::Write(const util::Quat& v) {
    // Written as Euler angles because the reader expects three angles.
    return FieldTraits<util::Vec3>::Write(v.EulerAngles());
}

// A name's position in the registered list is its value, so the list must follow the enumeration
// from 0 without gaps. With no names registered, integers pass without a range check and text is
// refused.
bool ReadEnumValue(int& out, std::type_index type, const nlohmann::json& j, std::string& err) {
    const std::vector<std::string>* names = RegisteredEnumNames(type);
    if (j.is_number_integer()) {
        const long long x = j.get<long long>();
        // With three names, 0 to 2 are accepted.
        if (names && (x < 0 || x >= static_cast<long long>(names->size()))) {
            err = "no value " + std::to_string(x) + " in this enumeration";
            return false;
        }
        out = static_cast<int>(x);
        return true;
    }
    if (j.is_string() && names) {
        const std::string s = j.get<std::string>();
        for (size_t i = 0; i < names->size(); ++i) {
            if ((*names)[i] == s) {
                out = static_cast<int>(i);
                return true;
            }
        }
        err = "no value named '" + s + "'";
        return false;
    }
    err = names ? "expected a value name or number" : "expected a number";
    return false;
}

// A nullptr result has two meanings, so callers must look at isNull: true means the data held an
// explicit null, false means a failure described in err. The component text is set only when the
// key is present and otherwise keeps the caller's value. When both "ref" and "prefab" are given,
// "ref" wins.
SceneObject* ReadRefTarget(const nlohmann::json& j, LoadContext& ctx, std::string& component,
                           bool& isNull, std::string& err) {
    isNull = j.is_null();
    if (isNull) return nullptr;
    if (!j.is_object()) {
        err = "expected a reference {\"ref\": id} or {\"prefab\": path} or null";
        return nullptr;
    }
    if (j.contains("component")) {
        if (!j["component"].is_string()) {
            err = "\"component\" must be a type name";
            return nullptr;
        }
        component = j["component"].get<std::string>();
    }
    if (j.contains("ref")) {
        if (!j["ref"].is_number_integer()) {
            err = "\"ref\" must be an object id";
            return nullptr;
        }
        SceneObject* o = ctx.ObjectById(j["ref"].get<long long>());
        if (o == nullptr) err = "dangling reference: no object with id " + j["ref"].dump();
        return o;
    }
    if (j.contains("prefab")) {
        if (!j["prefab"].is_string()) {
            err = "\"prefab\" must be a path";
            return nullptr;
        }
        return ctx.Prefab(j["prefab"].get<std::string>(), err);
    }
    err = "a reference needs \"ref\" or \"prefab\"";
    return nullptr;
}

}  // namespace host
