// A list of event entries called in order. The requesting object given to Invoke is the one
// whose activity a delayed entry with invokeOnlyIfActive tests when its wait is over.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/field_traits.h"
#include "scene/ui_event.h"

namespace host {
class SceneObject;
}

struct UIEvents {
    std::vector<UIEvent> events;

    // Skips entries without a call or with disable set; calls those with a delay of 0 at once
    // and hands the others to the shared runner (made on demand), where they outlive the
    // requesting object being switched off.
    void Invoke(host::SceneObject* requesting) const;
};

// Scene data: {"events": [entry, ...]}.
template <>
struct host::FieldTraits<UIEvents> {
    static const char* Name() { return "event list"; }
    static bool Read(UIEvents& v, const nlohmann::json& j, LoadContext& ctx, std::string& err);
    static void Copy(UIEvents& dst, const UIEvents& src, const RefRemap& remap);
};
