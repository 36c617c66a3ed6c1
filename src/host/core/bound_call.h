// A call of a registered operation bound in scene data: a target object, optionally the component
// type on it, the operation's name and its argument values. Buttons run them on a click and event
// lists run them when an object is switched on or off, so scene data decides what happens.
//
//   {"target": {"ref": 12}, "component": "UIManager", "operation": "StartLevel", "args": []}
//
// "component" may be left out: the first component of the target whose type has the operation
// is called. "args" defaults to no arguments; each is read as the operation's parameter type
// when the call runs, so a reference parameter takes {"ref": id} like a field does.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/field_traits.h"
#include "host/core/object.h"

namespace host {

class Component;
class SceneObject;

struct BoundCall {
    Ref<SceneObject> target;
    std::string component;
    std::string operation;
    nlohmann::json args = nlohmann::json::array();
    // The objects that arguments of the form {"ref": id} name, found when the call is read (the
    // file's ids mean nothing once it has loaded) and followed into copies of the object.
    std::vector<std::pair<long long, Ref<SceneObject>>> argObjects;

    // Whether there is a call to make at all (scene data gave an operation).
    bool present() const { return !operation.empty(); }

    // The component the call would run on: the named type, else the first with the operation;
    // null when the target is gone or nothing on it has the operation.
    Component* FindComponent() const;
    // The registered type name of that component; the named type (or empty) when none is found.
    std::string TargetTypeName() const;

    // Runs the call. A gone target, an unknown operation or arguments that do not fit are logged
    // with `caller` (who asked for the call) and the target's and operation's names; false then.
    bool Execute(std::string_view caller) const;
};

template <>
struct FieldTraits<BoundCall> {
    static const char* Name() { return "call"; }
    static bool Read(BoundCall& v, const nlohmann::json& j, LoadContext& ctx, std::string& err);
    static void Copy(BoundCall& dst, const BoundCall& src, const RefRemap& remap);
};

}  // namespace host
