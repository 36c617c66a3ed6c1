#include "game/flow/path_manager.h"

#include <string>

#include "game/flow/level_groups.h"
#include "game/flow/level_manager.h"
#include "host/engine.h"
#include "host/log.h"

void PathManager::Start() {
    totalLevels = 0;
    for (const PathGroup& group : _PathGroups)
        totalLevels += group._LevelsCount;
    Invoke("SetUpEnv", 0);
}

void PathManager::SetUpEnv() {
    const LevelManager* levels = LevelManager::Instance.get();
    const int external = levels != nullptr ? levels->_ExternalLevel : 1;
    const int i = _ForceGroup != 0 ? _ForceGroup : GetGroupIndex(external - 1);
    if (i < 0 || i >= static_cast<int>(_PathGroups.size())) {
        host::Log::Error("PathManager: there is no group " + std::to_string(i) + " to place");
        return;
    }
    const host::SceneObject* templ = _PathGroups[static_cast<size_t>(i)]._Path.get();
    if (templ == nullptr) {
        host::Log::Error("PathManager: group " + std::to_string(i) + " has no template");
        return;
    }
    gameObject().scene().Instantiate(*templ, util::Vec3{}, util::Quat{}, nullptr);
}

int PathManager::GetGroupIndex(int currentLevel) const {
    std::vector<int> counts;
    counts.reserve(_PathGroups.size());
    for (const PathGroup& group : _PathGroups)
        counts.push_back(group._LevelsCount);
    return LevelGroupIndex(counts, totalLevels, currentLevel);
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
    if (!j.is_object()) {
        err = "expected a group object {\"_LevelsCount\": n, \"_Path\": reference}";
        return false;
    }
    PathManager::PathGroup out;
    for (const auto& [key, value] : j.items()) {
        if (key != "_LevelsCount" && key != "_Path") {
            err = "unknown group field '" + key + "'";
            return false;
        }
    }
    if (j.contains("_LevelsCount") &&
        !FieldTraits<int>::Read(out._LevelsCount, j["_LevelsCount"], ctx, err)) {
        err = "_LevelsCount: " + err;
        return false;
    }
    if (j.contains("_Path") &&
        !FieldTraits<Ref<SceneObject>>::Read(out._Path, j["_Path"], ctx, err)) {
        err = "_Path: " + err;
        return false;
    }
    v = out;
    return true;
}

void host::FieldTraits<PathManager::PathGroup>::Copy(PathManager::PathGroup& dst,
                                                     const PathManager::PathGroup& src,
                                                     const RefRemap& remap) {
    dst._LevelsCount = src._LevelsCount;
    FieldTraits<Ref<SceneObject>>::Copy(dst._Path, src._Path, remap);
}
