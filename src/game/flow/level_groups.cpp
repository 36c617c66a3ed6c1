#include "game/flow/level_groups.h"

#include <cstddef>

int LevelGroupIndex(const std::vector<int>& levelsCounts, int totalLevels, int currentLevel) {
    if (totalLevels == 0) return 0;
    int p = currentLevel % totalLevels;
    if (p < 0) p += totalLevels < 0 ? -totalLevels : totalLevels;
    if (p == 0 && currentLevel != 0) p = totalLevels;
    int sum = 0;
    for (int i = 0; i < static_cast<int>(levelsCounts.size()); ++i) {
        sum += levelsCounts[static_cast<std::size_t>(i)];
        if (sum > p) return i;
    }
    return 0;
}
