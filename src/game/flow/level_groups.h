// What the environment and path selectors share: which group of consecutive levels a level
// position falls in (the groups repeating with the level sequence), placing a group's template,
// and reading a group from scene data. The two selectors differ only in their names.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/field_traits.h"
#include "host/core/object.h"

namespace host {
class SceneObject;
class Scene;
}  // namespace host

// One group as the shared code sees it: its level count and its template.
struct LevelGroupView {
    int levelsCount = 0;
    const host::SceneObject* templ = nullptr;
};

// The group of the 0-based level position `currentLevel`, given each group's level count in
// order and their sum. A position at the very end of a cycle falls through to group 0, where the
// next cycle begins; a total of 0 (or no groups) gives group 0.
int LevelGroupIndex(const std::vector<int>& levelsCounts, int totalLevels, int currentLevel);
int GroupOfLevel(const std::vector<LevelGroupView>& groups, int totalLevels, int currentLevel);
int TotalLevels(const std::vector<LevelGroupView>& groups);

// Places the template of the forced group (when forceGroup is not 0) or of the current external
// level's group at the world origin, unrotated, as a root object. A group index with no group or
// no template is logged under `owner` and places nothing.
void PlaceLevelGroup(host::Scene& scene, const char* owner, int forceGroup, int totalLevels,
                     const std::vector<LevelGroupView>& groups);

// Reads {"_LevelsCount": n, "<templateKey>": reference}; a missing key keeps its default.
bool ReadLevelGroup(const nlohmann::json& j, const char* templateKey, int& levelsCount,
                    host::Ref<host::SceneObject>& templ, host::LoadContext& ctx, std::string& err);
