// Maps the level number the player sees (the external level, from 1) to the level template that
// is played (the internal level), and creates that level at the start of each scene load.
#pragma once

#include <vector>

#include "game/flow/level_detail_script.h"
#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/registry.h"

class LevelManager : public host::Component {
  public:
    // The first one created; later ones do not replace it.
    inline static host::Ref<LevelManager> Instance;

    // ---- tuning ----
    // Maintenance switch: when set, the templates are renamed on the next frame and it clears.
    bool _Rename = false;
    // Play levelToOverride instead of the saved level, and save it as the level (never on iOS).
    bool _OverrideLevel = false;
    int levelToOverride = 1;
    // The number of templates; set to the size of _Levels at creation and again before the
    // first frame, so that a script's set of the list at 0 s is counted.
    int _MaxLevel = 1;

    // ---- references ----
    // The level templates in play order (scene data); each root carries a LevelDetailScript.
    std::vector<host::Ref<host::Node>> _Levels;

    // ---- state the game reads: the current level ----
    // The template index of the current level, 0-based.
    int _InternalLevel = 1;
    // The current external level, from 1, without bound.
    int _ExternalLevel = 1;
    // The copy of the template made for this scene load, a child of this manager's node.
    host::Ref<host::Node> _ActiveLevel;
    // The LevelDetailScript on _ActiveLevel.
    host::Ref<LevelDetailScript> _CurrentLevelInfo;

    // The template index of an external level: (external - 1) mod maxLevel, so the templates
    // repeat from the first once the last has been played. Any external level gives an index in
    // range (level 0 counts as the last template); maxLevel must be at least 1.
    static int InternalLevelOf(int externalLevel, int maxLevel);
    // The level is a repeat once the external level is past the last template.
    bool IsRepeat() const { return _ExternalLevel > _MaxLevel; }

    void Awake() override;
    // Recounts _MaxLevel, then Setup(): the level is created before the first frame.
    void Start() override;
    // Runs RenameLevels() once when _Rename is set.
    void Update() override;

    // Chooses the external level (the override, else the save record's level, where 0 reads
    // as 1 and is written back as 1 without saving), then StartGame().
    void Setup();
    // SetLevel(), then the game controller's level set-up. Traced as `level`.
    void StartGame();
    // Copies the template of _InternalLevel under this node (keeping its local pose), gives a
    // repeated level fresh random pictures, then activates the copy. Without templates it logs
    // an error and creates nothing.
    void SetLevel();
    // Advances both level numbers by one and writes the preference "Level" (never read back).
    void GoToNextLevel();
    // Names template i "Level_<i + 1>_<its LevelDetailScript._Name>".
    void RenameLevels();

    static void Describe(host::TypeBuilder<LevelManager>& t);
};
