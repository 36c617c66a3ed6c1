/*
 * Finds the environment group that belongs to a level, from a list of groups that each have a
 * level count and an _Env object. Start stores the total first and only then invokes SetUpEnv,
 * which passes that total to PlaceLevelGroup.
 */
#include "game/flow/env_manager.h"

#include "game/flow/level_groups.h"
#include "host/core/scene.h"

namespace {

// Rebuilt for each call, so the views reflect the groups and their _Env objects as they are at
// that moment.
std::vector<LevelGroupView> Views(const std::vector<EnvManager::EnvGroup>& groups) {
    std::vector<LevelGroupView> views;
    views.reserve(groups.size());
    for (const EnvManager::EnvGroup& g : groups)
        views.push_back({g._LevelsCount, g._Env.get()});
    return views;
}

}  // namespace

void EnvManager::Start() {
    totalLevels = TotalLevels(Views(_EnvGroups));
    Invoke("SetUpEnv", 0);
}

void EnvManager::SetUpEnv() {
    PlaceLevelGroup(gameObject().scene(), "EnvManager", _ForceGroup, totalLevels,
                    Views(_EnvGroups));
}

int EnvManager::GetGroupIndex(int currentLevel) const {
    // Relies on totalLevels, which Start computes.
    return GroupOfLevel(Views(_EnvGroups), totalLevels, currentLevel);
}

void EnvManager::Describe(host::TypeBuilder<EnvManager>& t) {
    t.Field("_EnvGroups", &EnvManager::_EnvGroups);
    t.Field("_ForceGroup", &EnvManager::_ForceGroup);
    t.Field("totalLevels", &EnvManager::totalLevels);
    t.Operation("SetUpEnv", &EnvManager::SetUpEnv);
}

bool host::FieldTraits<EnvManager::EnvGroup>::Read(EnvManager::EnvGroup& v, const nlohmann::json& j,
                                                   LoadContext& ctx, std::string& err) {
    return ReadLevelGroup(j, "_Env", v._LevelsCount, v._Env, ctx, err);
}

void host::FieldTraits<EnvManager::EnvGroup>::Copy(EnvManager::EnvGroup& dst,
                                                   const EnvManager::EnvGroup& src,
                                                   const RefRemap& remap) {
    dst._LevelsCount = src._LevelsCount;
    // The reference is copied through its own traits because it needs remap; the count is a plain
    // value.
    FieldTraits<Ref<SceneObject>>::Copy(dst._Env, src._Env, remap);
}
