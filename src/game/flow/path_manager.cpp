/*
 * Places the path template that belongs to the current level, leaving the group arithmetic,
 * placing and parsing to the shared level-group functions. Start must store totalLevels before
 * SetUpEnv uses it as the cycle length.
 */
#include "game/flow/path_manager.h"

#include "game/flow/level_groups.h"
#include "host/core/scene.h"

namespace {

// The views borrow raw template pointers from the groups' references, so they are built afresh for
// each call and not kept. An empty reference becomes a null template, which PlaceLevelGroup
// reports.
std::vector<LevelGroupView> Views(const std::vector<PathManager::PathGroup>& groups) {
    std::vector<LevelGroupView> views;
    views.reserve(groups.size());
    for (const PathManager::PathGroup& g : groups)
        views.push_back({g._LevelsCount, g._Path.get()});
    return views;
}

}  // namespace

void PathManager::Start() {
    totalLevels = TotalLevels(Views(_PathGroups));
    // Called by name, so it depends on the "SetUpEnv" operation registered in Describe.
    Invoke("SetUpEnv", 0);
}

void PathManager::SetUpEnv() {
    PlaceLevelGroup(gameObject().scene(), "PathManager", _ForceGroup, totalLevels,
                    Views(_PathGroups));
}

// Expects a 0-based position, so external level 6 is passed as 5. _ForceGroup plays no part here,
// unlike in SetUpEnv.
int PathManager::GetGroupIndex(int currentLevel) const {
    return GroupOfLevel(Views(_PathGroups), totalLevels, currentLevel);
}

void PathManager::Describe(host::TypeBuilder<PathManager>& t) {
    t.Field("_PathGroups", &PathManager::_PathGroups);
    t.Field("_ForceGroup", &PathManager::_ForceGroup);
    t.Field("totalLevels", &PathManager::totalLevels);
    t.Operation("SetUpEnv", &PathManager::SetUpEnv);
}

bool host::FieldTraits<PathManager::PathGroup>::Read(PathManager::PathGroup& v,
                                                     const nlohmann::json& j, LoadContext& ctx,
                                                     std::string& err) {
    return ReadLevelGroup(j, "_Path", v._LevelsCount, v._Path, ctx, err);
}

void host::FieldTraits<PathManager::PathGroup>::Copy(PathManager::PathGroup& dst,
                                                     const PathManager::PathGroup& src,
                                                     const RefRemap& remap) {
    dst._LevelsCount = src._LevelsCount;
    FieldTraits<Ref<SceneObject>>::Copy(dst._Path, src._Path, remap);
}
