// One entry of an event list: a bound call and how it waits. An entry with a delay of 0 calls at
// once; any other delay sends it through the shared runner (UIEventsMono), which waits the delay
// (or a random wait drawn from randomDelay in its place), then optionally the end of the frame,
// and calls only if the requesting object is still active when invokeOnlyIfActive is set.
#pragma once

#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "host/core/bound_call.h"
#include "host/core/field_traits.h"

// A random wait: nothing, or the lower and upper end of a uniform draw (both ends included).
// Scene data gives [] (or leaves it out) or [low, high]; a single value is refused.
struct WaitRange {
    bool set = false;
    float low = 0;
    float high = 0;

    bool empty() const { return !set; }
    // A draw from the game's seeded generator, so headless runs repeat exactly.
    float Draw() const;
};

template <>
struct host::FieldTraits<WaitRange> : host::PlainCopy<WaitRange> {
    static const char* Name() { return "wait range"; }
    static bool Read(WaitRange& v, const nlohmann::json& j, LoadContext&, std::string& err);
    static nlohmann::json Write(const WaitRange& v);
};

struct UIEvent {
    // Display text for editing tools (UpdateFunctionNames); not used while running.
    std::string label;
    bool disable = false;
    host::BoundCall ev;
    float delay = 0;
    bool delayByFrame = false;
    WaitRange randomDelay;
    bool invokeOnlyIfActive = true;
};

// Scene data: {"label": "...", "disable": false, "ev": {call}, "delay": 0.5,
// "delayByFrame": false, "randomDelay": [0.2, 0.4], "invokeOnlyIfActive": true}, every key but
// "ev" optional. An unknown key is refused, so a misspelt one never passes silently.
template <>
struct host::FieldTraits<UIEvent> {
    static const char* Name() { return "event entry"; }
    static bool Read(UIEvent& v, const nlohmann::json& j, LoadContext& ctx, std::string& err);
    static void Copy(UIEvent& dst, const UIEvent& src, const RefRemap& remap);
};

namespace scene_records {

// Reads one optional key of a record with the field traits of its type, prefixing errors with
// the key; false when the value is there but does not fit.
template <class T>
bool ReadKey(const nlohmann::json& j, const char* key, T& out, host::LoadContext& ctx,
             std::string& err) {
    if (!j.contains(key)) return true;
    if (host::FieldTraits<T>::Read(out, j[key], ctx, err)) return true;
    err = std::string("\"") + key + "\": " + err;
    return false;
}

// False (with err naming it) when the record has a key outside `known`.
bool OnlyKnownKeys(const nlohmann::json& j, std::initializer_list<const char*> known,
                   std::string& err);

}  // namespace scene_records
