// Registers the player's component types (digit models, throw items, animation parameter names)
// and the track objects the player reads.
#pragma once

void RegisterPlayerTypes();
