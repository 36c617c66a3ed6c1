// Chooses, from the current external level, which run of levels the level belongs to and places
// that run's env template in the scene. Runs repeat with the level sequence.
#pragma once

#include <vector>

#include "host/core/component.h"
#include "host/core/registry.h"
#include "host/core/scene_object.h"

class EnvManager : public host::Component {
  public:
    // One run of consecutive levels sharing a template.
    struct EnvGroup {
        int _LevelsCount = 0;               // how many consecutive levels use the group
        host::Ref<host::SceneObject> _Env;  // the template placed for those levels
    };

    // ---- tuning ----
    // The groups in level order (scene data).
    std::vector<EnvGroup> _EnvGroups;
    // The group placed on every level; 0 forces nothing (so group 0 cannot be forced).
    int _ForceGroup = 0;
    // Computes totalLevels, then places the group at the end of the first frame's updates
    // (SetUpEnv by name), when the level manager has chosen the level.
    void Start() override;

    // Copies the chosen group's template at the world origin, unrotated, as a root object. A
    // group index with no group or no template logs an error and places nothing.
    void SetUpEnv();
    // The group of a 0-based level position (external level - 1).
    int GetGroupIndex(int currentLevel) const;
    // The sum of every group's _LevelsCount, as computed before the first frame.
    int TotalLevelCount() const { return totalLevels; }

    static void Describe(host::TypeBuilder<EnvManager>& t);

  private:
    // ---- state (registered) ----
    int totalLevels = 0;  // the sum of every group's _LevelsCount
};

template <>
struct host::FieldTraits<EnvManager::EnvGroup> {
    static const char* Name() { return "EnvGroup"; }
    static bool Read(EnvManager::EnvGroup& v, const nlohmann::json& j, LoadContext& ctx,
                     std::string& err);
    static void Copy(EnvManager::EnvGroup& dst, const EnvManager::EnvGroup& src,
                     const RefRemap& remap);
};
