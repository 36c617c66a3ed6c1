/*
 * Makes the first ColorManager to awake the shared Instance and registers its two colour fields by
 * name.
 */
#include "game/flow/color_manager.h"

void ColorManager::Awake() {
    if (Instance.get() == nullptr) Instance = this;
}

void ColorManager::Describe(host::TypeBuilder<ColorManager>& t) {
    t.Field("_NormalMoneyCountColor", &ColorManager::_NormalMoneyCountColor);
    t.Field("_ViralMoneyCountColor", &ColorManager::_ViralMoneyCountColor);
}
