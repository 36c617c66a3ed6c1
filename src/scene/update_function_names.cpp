/*
 * Builds display text for event entries. UpdateFunctionNames stores in each entry what
 * EventEntryLabel makes of it, and that takes its argument text from CallArgumentsText. A label
 * contains the entry's index, so after entries move the whole list has to be run through again.
 */
#include "scene/update_function_names.h"

#include "util/number_text.h"

namespace {

std::string ValueText(const nlohmann::json& value) {
    if (value.is_null()) return "Null";
    if (value.is_number_float()) return util::GeneralText(value.get<double>());
    std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    // The cut is at the first " (", so "Coin (Clone)" reads "Coin"; text from dump() is cut the
    // same way.
    const size_t suffix = text.find(" (");
    if (suffix != std::string::npos) text.resize(suffix);
    return text;
}

}  // namespace

std::string CallArgumentsText(const host::BoundCall& call) {
    std::string out;
    for (const nlohmann::json& value : call.args) {
        if (!out.empty()) out += ",";
        out += ValueText(value);
    }
    return out;
}

std::string EventEntryLabel(std::size_t index, const UIEvent& entry) {
    std::string label = std::to_string(index);
    // Index 3 opens with "3." and three spaces, index 12 with "12" and two.
    if (index < 10) label += ". ";
    label += "  ";
    if (entry.disable) label += "X ";
    if (entry.delay > 0) label += util::GeneralText(entry.delay) + " ";
    if (!entry.randomDelay.empty()) {
        label += "[" + util::GeneralText(entry.randomDelay.low) + "," +
                 util::GeneralText(entry.randomDelay.high) + "] ";
    }
    label += entry.ev.operation;
    label += " (" + CallArgumentsText(entry.ev) + ")  [";
    label += entry.ev.TargetTypeName() + "]";
    return label;
}

void UpdateFunctionNames(UIEvents& list) {
    for (std::size_t i = 0; i < list.events.size(); ++i)
        list.events[i].label = EventEntryLabel(i, list.events[i]);
}
