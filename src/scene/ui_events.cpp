/*
 * Runs a list of event entries in order, calling some at once and starting a routine on the shared
 * runner for the others, and reads and copies such lists for scene data.
 */
#include "scene/ui_events.h"

#include "host/core/scene_object.h"
#include "scene/ui_events_mono.h"

namespace {

std::string CallerName(const host::SceneObject* requesting) {
    return "event list of '" + (requesting ? requesting->name() : std::string("?")) + "'";
}

}  // namespace

void UIEvents::Invoke(host::SceneObject* requesting) const {
    // A copy: a call may destroy the component that holds this list.
    const std::vector<UIEvent> entries = events;
    const host::Ref<host::SceneObject> requester(requesting);
    const std::string caller = CallerName(requesting);
    for (const UIEvent& e : entries) {
        if (!e.ev.present() || e.disable) continue;
        // The test looks at delay alone: with randomDelay [0.2, 0.4], a delay of 0 still calls at
        // once, while a delay of 0.5 waits for a draw from the range.
        if (e.delay == 0) {
            e.ev.Execute(caller);
            continue;
        }
        UIEventsMono& runner = UIEventsMono::Runner(requesting);
        runner.StartRoutine(runner.InvokeUIEventWithDelay(
            e.ev, e.delay, e.randomDelay, e.delayByFrame, requester, e.invokeOnlyIfActive));
    }
}

bool host::FieldTraits<UIEvents>::Read(UIEvents& v, const nlohmann::json& j, LoadContext& ctx,
                                       std::string& err) {
    if (!j.is_object()) {
        err = "expected {\"events\": [...]}";
        return false;
    }
    if (!scene_records::OnlyKnownKeys(j, {"events"}, err)) return false;
    // Read into a temporary, so one bad entry leaves the whole list in v unchanged.
    UIEvents out;
    if (!scene_records::ReadKey(j, "events", out.events, ctx, err)) return false;
    v = std::move(out);
    return true;
}

void host::FieldTraits<UIEvents>::Copy(UIEvents& dst, const UIEvents& src, const RefRemap& remap) {
    FieldTraits<std::vector<UIEvent>>::Copy(dst.events, src.events, remap);
}
