/*
 * Turns the saved or overridden external level into a template index and builds that level under
 * this node. Start runs Setup, which settles the external level, then StartGame, which has
 * SetLevel make the copy before the game controller does its own set-up. _ExternalLevel is the
 * source value; _InternalLevel is derived from it through InternalLevelOf whenever the level is
 * set up or advanced. GoToNextLevel only changes the numbers, so the next level object appears
 * when the set-up runs again.
 */
#include "game/flow/level_manager.h"

#include <algorithm>
#include <string>

#include "game/economy/data_strings.h"
#include "game/economy/game_save_helper.h"
#include "game/flow/game_controller.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/scene_object.h"
#include "host/core/trace.h"
#include "host/io/prefs.h"
#include "host/platform/platform.h"
#include "util/math.h"

// With 5 templates, external level 6 gives 5 % 5 = 0, the first again, and level 0 gives -1,
// raised to 4. A maxLevel below 1 returns 0 before the modulo, which would otherwise divide by
// zero.
int LevelManager::InternalLevelOf(int externalLevel, int maxLevel) {
    if (maxLevel < 1) return 0;
    const int r = (externalLevel - 1) % maxLevel;
    return r < 0 ? r + maxLevel : r;
}

void LevelManager::Awake() {
    if (Instance.get() == nullptr) Instance = this;
    _MaxLevel = static_cast<int>(_Levels.size());
}

void LevelManager::Start() {
    // Counted again: a script may set the list between creation and the first frame.
    _MaxLevel = static_cast<int>(_Levels.size());
    Setup();
}

void LevelManager::Update() {
    if (!_Rename) return;
    // Cleared before the work so that one request renames once, not on each frame.
    _Rename = false;
    RenameLevels();
}

void LevelManager::Setup() {
    // Clears the field itself, so the branch below reads the saved level on this platform even if
    // scene data set the override.
    if (host::Platform::Current().IsIOS()) _OverrideLevel = false;
    GameSaveHelper* save = GameSaveHelper::Instance.get();
    if (_OverrideLevel) {
        _ExternalLevel = levelToOverride;
        if (save != nullptr) {
            save->_SavedData._ExternalLevel = levelToOverride;
            save->SaveData();
        }
    } else {
        // Without a save helper the game starts at level 1, and nothing is written anywhere.
        int e = save != nullptr ? save->_SavedData._ExternalLevel : 1;
        if (e == 0) {
            e = 1;
            if (save != nullptr) save->_SavedData._ExternalLevel = 1;
        }
        _ExternalLevel = e;
    }
    _InternalLevel = InternalLevelOf(_ExternalLevel, _MaxLevel);
    StartGame();
}

void LevelManager::StartGame() {
    SetLevel();
    host::Node* level = _ActiveLevel.get();
    host::Trace::Current().Emit("level",
                                {{"external", _ExternalLevel},
                                 {"internal", _InternalLevel},
                                 {"template", level != nullptr ? level->object().name() : ""}});
    // Comes after SetLevel so that _ActiveLevel and _CurrentLevelInfo are already filled in, if a
    // level could be created.
    if (GameController* controller = GameController::Instance.get()) controller->SetLevel();
}

void LevelManager::SetLevel() {
    if (_Levels.empty()) {
        host::Log::Error("LevelManager: _Levels holds no level template; no level is created");
        return;
    }
    // Derived again here because StartGame and SetLevel can be called without Setup, after
    // _ExternalLevel has changed.
    _InternalLevel = InternalLevelOf(_ExternalLevel, _MaxLevel);
    // _MaxLevel is a described field of its own and can differ from the list's size, so the index
    // is checked against the list before use.
    if (static_cast<size_t>(_InternalLevel) >= _Levels.size()) {
        host::Log::Error("LevelManager: _MaxLevel " + std::to_string(_MaxLevel) +
                         " is more than the " + std::to_string(_Levels.size()) +
                         " templates of _Levels; no level is created");
        return;
    }
    host::Node* templ = _Levels[static_cast<size_t>(_InternalLevel)].get();
    if (templ == nullptr) {
        host::Log::Error("LevelManager: level template " + std::to_string(_InternalLevel) +
                         " of _Levels is missing; no level is created");
        return;
    }
    // Copied inactive so that a repeat gets its pictures before the level's components start.
    host::SceneObject& source = templ->object();
    const bool wasActive = source.activeSelf();
    // The template is switched off only for the copying, and its earlier state is put back before
    // the null check, so a failed copy does not leave it disabled.
    source.SetActive(false);
    host::SceneObject* copy = gameObject().scene().Instantiate(source, &transform());
    source.SetActive(wasActive);
    if (copy == nullptr) return;
    _ActiveLevel = &copy->node();
    _CurrentLevelInfo = copy->GetComponent<LevelDetailScript>();
    if (_CurrentLevelInfo.get() == nullptr) {
        host::Log::Error("LevelManager: level template '" + source.name() +
                         "' has no LevelDetailScript on its root");
    }
    // With 5 templates, external level 6 is the first repeat. A level without its
    // LevelDetailScript skips this step but is still activated below.
    if (IsRepeat() && _CurrentLevelInfo.get() != nullptr) _CurrentLevelInfo->SetRandomContent();
    copy->SetActive(true);
}

void LevelManager::GoToNextLevel() {
    // Stops at the largest int instead of overflowing. From level 5 of 5 templates the external
    // level becomes 6 and the index 0.
    const int next = util::SaturatingAdd(_ExternalLevel, 1);
    _InternalLevel = InternalLevelOf(next, _MaxLevel);
    _ExternalLevel = next;
    host::Prefs::Current().SetInt(DataStrings::_Level, next);
}

void LevelManager::RenameLevels() {
    // Bounded by both the child count and the list: 3 children and 5 templates rename the first 3
    // list entries. The objects renamed come from _Levels, not from the children.
    const size_t count = std::min(static_cast<size_t>(transform().childCount()), _Levels.size());
    for (size_t i = 0; i < count; ++i) {
        host::Node* templ = _Levels[i].get();
        if (templ == nullptr) continue;
        const LevelDetailScript* details = templ->object().GetComponent<LevelDetailScript>();
        const std::string name = details != nullptr ? details->_Name : std::string();
        templ->object().SetName("Level_" + std::to_string(i + 1) + "_" + name);
    }
}

// These strings are the names by which scene data and Invoke reach the members, so renaming one
// breaks the data that uses it.
void LevelManager::Describe(host::TypeBuilder<LevelManager>& t) {
    t.Field("_Rename", &LevelManager::_Rename);
    t.Field("_OverrideLevel", &LevelManager::_OverrideLevel);
    t.Field("levelToOverride", &LevelManager::levelToOverride);
    t.Field("_MaxLevel", &LevelManager::_MaxLevel);
    t.Field("_Levels", &LevelManager::_Levels);
    t.Field("_InternalLevel", &LevelManager::_InternalLevel);
    t.Field("_ExternalLevel", &LevelManager::_ExternalLevel);
    t.Field("_ActiveLevel", &LevelManager::_ActiveLevel);
    t.Field("_CurrentLevelInfo", &LevelManager::_CurrentLevelInfo);
    t.Operation("Setup", &LevelManager::Setup);
    t.Operation("GoToNextLevel", &LevelManager::GoToNextLevel);
    t.Operation("RenameLevels", &LevelManager::RenameLevels);
}
