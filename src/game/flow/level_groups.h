// The arithmetic shared by the environment and path selectors: which group of consecutive
// levels a level position falls in, the groups repeating with the level sequence.
#pragma once

#include <vector>

// The group of the 0-based level position `currentLevel`, given each group's level count in
// order and their sum. A position at the very end of a cycle falls through to group 0, where the
// next cycle begins; a total of 0 (or no groups) gives group 0.
int LevelGroupIndex(const std::vector<int>& levelsCounts, int totalLevels, int currentLevel);
