/*
 * Converts event entries and their wait ranges between JSON and memory, and draws random waits. An
 * entry is first checked for unknown keys, then read key by key into a temporary that replaces the
 * target on success. Helpers in scene_records do the key work and are shared with the event list's
 * reader.
 */
#include "scene/ui_event.h"

#include <algorithm>

#include "util/random.h"

float WaitRange::Draw() const {
    return util::Random::Global().Range(low, high);
}

bool host::FieldTraits<WaitRange>::Read(WaitRange& v, const nlohmann::json& j, LoadContext&,
                                        std::string& err) {
    // Sizes 0 and 2 pass; [0.5] is refused with the same message as a value that is no array.
    if (!j.is_array() || (j.size() != 0 && j.size() != 2)) {
        err = "expected [] or the two ends of a wait, [low, high]";
        return false;
    }
    // An empty array clears a range that was set before, so it differs from leaving the key out,
    // which keeps the old value.
    if (j.empty()) {
        v = {};
        return true;
    }
    if (!j[0].is_number() || !j[1].is_number()) {
        err = "expected the two ends of a wait as numbers";
        return false;
    }
    v = {true, j[0].get<float>(), j[1].get<float>()};
    return true;
}

nlohmann::json host::FieldTraits<WaitRange>::Write(const WaitRange& v) {
    // Written as [] so that reading it back gives an unset range again, not [0, 0], which would
    // count as set.
    if (v.empty()) return nlohmann::json::array();
    return nlohmann::json::array({v.low, v.high});
}

namespace scene_records {

bool OnlyKnownKeys(const nlohmann::json& j, std::initializer_list<const char*> known,
                   std::string& err) {
    for (const auto& [key, value] : j.items()) {
        const bool ok =
            std::any_of(known.begin(), known.end(), [&key](const char* k) { return key == k; });
        if (ok) continue;
        err = "unknown key \"" + key + "\"";
        return false;
    }
    return true;
}

}  // namespace scene_records

bool host::FieldTraits<UIEvent>::Read(UIEvent& v, const nlohmann::json& j, LoadContext& ctx,
                                      std::string& err) {
    using scene_records::ReadKey;
    if (!j.is_object()) {
        err = "expected an entry object with \"ev\"";
        return false;
    }
    if (!scene_records::OnlyKnownKeys(j,
                                      {"label", "disable", "ev", "delay", "delayByFrame",
                                       "randomDelay", "invokeOnlyIfActive"},
                                      err))
        return false;
    UIEvent out;
    // The chain stops at the first key that fails, so err describes that one and later keys are
    // not read.
    const bool ok =
        ReadKey(j, "label", out.label, ctx, err) && ReadKey(j, "disable", out.disable, ctx, err) &&
        ReadKey(j, "ev", out.ev, ctx, err) && ReadKey(j, "delay", out.delay, ctx, err) &&
        ReadKey(j, "delayByFrame", out.delayByFrame, ctx, err) &&
        ReadKey(j, "randomDelay", out.randomDelay, ctx, err) &&
        ReadKey(j, "invokeOnlyIfActive", out.invokeOnlyIfActive, ctx, err);
    if (!ok) return false;
    v = std::move(out);
    return true;
}

void host::FieldTraits<UIEvent>::Copy(UIEvent& dst, const UIEvent& src, const RefRemap& remap) {
    // The assignment carries the plain fields across; the call is then copied again through remap,
    // which the assignment knows nothing of.
    dst = src;
    FieldTraits<BoundCall>::Copy(dst.ev, src.ev, remap);
}
