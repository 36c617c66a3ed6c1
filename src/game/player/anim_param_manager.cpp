/*
 * Publishes the first AnimParamManager to wake as the shared Instance and exposes its parameter
 * names as fields that scene data can set.
 */
#include "game/player/anim_param_manager.h"

void AnimParamManager::Awake() {
    if (Instance.get() == nullptr) Instance = this;
}

void AnimParamManager::Describe(host::TypeBuilder<AnimParamManager>& t) {
    // The member holds the animator's parameter name; the string here is only the key under which
    // data sets it. No defaults are given, so an unset name stays empty.
    t.Field("_IdleParam", &AnimParamManager::_IdleParam);
    t.Field("_WalkParam", &AnimParamManager::_WalkParam);
    t.Field("_ZombieWalkParam", &AnimParamManager::_ZombieWalkParam);
    t.Field("_FallGroundParam", &AnimParamManager::_FallGroundParam);
    t.Field("_RunParam", &AnimParamManager::_RunParam);
    t.Field("_DeathParam", &AnimParamManager::_DeathParam);
    t.Field("_PushingParam", &AnimParamManager::_PushingParam);
    t.Field("_RunSpeed", &AnimParamManager::_RunSpeed);
    t.Field("_DanceParam_1", &AnimParamManager::_DanceParam_1);
    t.Field("_DanceParam_2", &AnimParamManager::_DanceParam_2);
    t.Field("_ShowParam", &AnimParamManager::_ShowParam);
    t.Field("_HideParam", &AnimParamManager::_HideParam);
}
