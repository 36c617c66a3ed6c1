// The labels editing tools show for event entries: index, "X " when disabled, the delay, the
// random wait, the operation with its argument values and the target's type, e.g.
//   "0.   0.5 [0.2,0.4] Add (5)  [ClickTarget]"
// Nothing in the running game reads them.
#pragma once

#include <cstddef>
#include <string>

#include "host/core/bound_call.h"
#include "scene/ui_events.h"

// The label of the entry at `index` of its list.
std::string EventEntryLabel(std::size_t index, const UIEvent& entry);
// The call's argument values as text, joined with ",": text values as they stand, cut before a
// " (" suffix; a null value reads "Null".
std::string CallArgumentsText(const host::BoundCall& call);
// Rebuilds the label of every entry of the list.
void UpdateFunctionNames(UIEvents& list);
