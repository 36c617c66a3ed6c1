#include "game/flow/env_manager.h"

#include <string>

#include "game/flow/level_groups.h"
#include "game/flow/level_manager.h"
#include "host/engine.h"
#include "host/log.h"

void EnvManager::Start() {
    totalLevels = 0;
    for (const EnvGroup& group : _EnvGroups)
        totalLevels += group._LevelsCount;
    Invoke("SetUpEnv", 0);
}

void EnvManager::SetUpEnv() {
    const LevelManager* levels = LevelManager::Instance.get();
    const int external = levels != nullptr ? levels->_ExternalLevel : 1;
    const int i = _ForceGroup != 0 ? _ForceGroup : GetGroupIndex(external - 1);
    if (i < 0 || i >= static_cast<int>(_EnvGroups.size())) {
        host::Log::Error("EnvManager: there is no group " + std::to_string(i) + " to place");
        return;
    }
    const host::SceneObject* templ = _EnvGroups[static_cast<size_t>(i)]._Env.get();
    if (templ == nullptr) {
        host::Log::Error("EnvManager: group " + std::to_string(i) + " has no template");
        return;
    }
    gameObject().scene().Instantiate(*templ, util::Vec3{}, util::Quat{}, nullptr);
}

int EnvManager::GetGroupIndex(int currentLevel) const {
    std::vector<int> counts;
    counts.reserve(_EnvGroups.size());
    for (const EnvGroup& group : _EnvGroups)
        counts.push_back(group._LevelsCount);
    return LevelGroupIndex(counts, totalLevels, currentLevel);
}

void EnvManager::Describe(host::TypeBuilder<EnvManager>& t) {
    t.Field("_EnvGroups", &EnvManager::_EnvGroups);
    t.Field("_ForceGroup", &EnvManager::_ForceGroup);
    t.Field("totalLevels", &EnvManager::totalLevels);
    t.Operation("SetUpEnv", &EnvManager::SetUpEnv);
}

bool host::FieldTraits<EnvManager::EnvGroup>::Read(EnvManager::EnvGroup& v, const nlohmann::json& j,
                                                   LoadContext& ctx, std::string& err) {
    if (!j.is_object()) {
        err = "expected a group object {\"_LevelsCount\": n, \"_Env\": reference}";
        return false;
    }
    EnvManager::EnvGroup out;
    for (const auto& [key, value] : j.items()) {
        if (key != "_LevelsCount" && key != "_Env") {
            err = "unknown group field '" + key + "'";
            return false;
        }
    }
    if (j.contains("_LevelsCount") &&
        !FieldTraits<int>::Read(out._LevelsCount, j["_LevelsCount"], ctx, err)) {
        err = "_LevelsCount: " + err;
        return false;
    }
    if (j.contains("_Env") && !FieldTraits<Ref<SceneObject>>::Read(out._Env, j["_Env"], ctx, err)) {
        err = "_Env: " + err;
        return false;
    }
    v = out;
    return true;
}

void host::FieldTraits<EnvManager::EnvGroup>::Copy(EnvManager::EnvGroup& dst,
                                                   const EnvManager::EnvGroup& src,
                                                   const RefRemap& remap) {
    dst._LevelsCount = src._LevelsCount;
    FieldTraits<Ref<SceneObject>>::Copy(dst._Env, src._Env, remap);
}
