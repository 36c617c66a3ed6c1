// Registers the game flow's component types (controller, levels, environment and path
// selectors, upgrades, HUD, and the parts of the player and posts they use).
#pragma once

void RegisterFlowTypes();
