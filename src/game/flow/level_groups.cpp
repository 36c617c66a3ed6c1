/*
 * Works out which group of consecutive levels a position belongs to and puts that group's template
 * into the scene. PlaceLevelGroup takes a forced index or asks GroupOfLevel, which hands the bare
 * counts to LevelGroupIndex. The total passed in must come from TotalLevels over the same groups.
 * ReadLevelGroup fills one group from JSON.
 */
#include "game/flow/level_groups.h"

#include <cstddef>

#include "game/flow/level_manager.h"
#include "host/core/log.h"
#include "host/core/scene.h"

// Walks the running sum of counts until it passes the position within the cycle. With counts {3,
// 2} and total 5, position 3 gives group 1 (3 > 3 fails, 5 > 3 holds); position 7 wraps to 2,
// group 0.
int LevelGroupIndex(const std::vector<int>& levelsCounts, int totalLevels, int currentLevel) {
    if (totalLevels == 0) return 0;
    int p = currentLevel % totalLevels;
    // The remainder takes the sign of the dividend: position -1 of 5 gives -1, lifted here to 4.
    if (p < 0) p += totalLevels < 0 ? -totalLevels : totalLevels;
    if (p == 0 && currentLevel != 0) p = totalLevels;
    int sum = 0;
    for (int i = 0; i < static_cast<int>(levelsCounts.size()); ++i) {
        sum += levelsCounts[static_cast<std::size_t>(i)];
        if (sum > p) return i;
    }
    return 0;
}

int GroupOfLevel(const std::vector<LevelGroupView>& groups, int totalLevels, int currentLevel) {
    std::vector<int> counts;
    counts.reserve(groups.size());
    for (const LevelGroupView& g : groups)
        counts.push_back(g.levelsCount);
    return LevelGroupIndex(counts, totalLevels, currentLevel);
}

int TotalLevels(const std::vector<LevelGroupView>& groups) {
    int total = 0;
    for (const LevelGroupView& g : groups)
        total += g.levelsCount;
    return total;
}

void PlaceLevelGroup(host::Scene& scene, const char* owner, int forceGroup, int totalLevels,
                     const std::vector<LevelGroupView>& groups) {
    const LevelManager* levels = LevelManager::Instance.get();
    const int external = levels != nullptr ? levels->_ExternalLevel : 1;
    // A forced value is itself the 0-based index, so 1 picks the second group. Otherwise the
    // external level, counted from 1, becomes a 0-based position; with no LevelManager that is
    // position 0.
    const int i = forceGroup != 0 ? forceGroup : GroupOfLevel(groups, totalLevels, external - 1);
    // Also catches an empty list, for which GroupOfLevel still answers 0.
    if (i < 0 || i >= static_cast<int>(groups.size())) {
        host::Log::Error(std::string(owner) + ": there is no group " + std::to_string(i) +
                         " to place");
        return;
    }
    const host::SceneObject* templ = groups[static_cast<std::size_t>(i)].templ;
    if (templ == nullptr) {
        host::Log::Error(std::string(owner) + ": group " + std::to_string(i) + " has no template");
        return;
    }
    scene.Instantiate(*templ, util::Vec3{}, util::Quat{}, nullptr);
}

bool ReadLevelGroup(const nlohmann::json& j, const char* templateKey, int& levelsCount,
                    host::Ref<host::SceneObject>& templ, host::LoadContext& ctx, std::string& err) {
    if (!j.is_object()) {
        err = std::string("expected a group object {\"_LevelsCount\": n, \"") + templateKey +
              "\": reference}";
        return false;
    }
    for (const auto& [key, value] : j.items()) {
        if (key != "_LevelsCount" && key != templateKey) {
            err = "unknown group field '" + key + "'";
            return false;
        }
    }
    // Both fields are read into locals and stored only once both succeed, so a failed read leaves
    // the caller's group unchanged.
    int count = levelsCount;
    host::Ref<host::SceneObject> read = templ;
    if (j.contains("_LevelsCount") &&
        !host::FieldTraits<int>::Read(count, j["_LevelsCount"], ctx, err)) {
        err = "_LevelsCount: " + err;
        return false;
    }
    if (j.contains(templateKey) &&
        !host::FieldTraits<host::Ref<host::SceneObject>>::Read(read, j[templateKey], ctx, err)) {
        err = std::string(templateKey) + ": " + err;
        return false;
    }
    levelsCount = count;
    templ = read;
    return true;
}
