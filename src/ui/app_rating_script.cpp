/*
 * Publishes the first component to wake as the shared Instance and forwards popup requests to the
 * rating service. The two level settings are registered but not checked here.
 */
#include "ui/app_rating_script.h"

#include "host/platform/rating_service.h"

void AppRatingScript::Awake() {
    if (!Instance) Instance = this;
}

void AppRatingScript::ShowRatePopup() {
    host::RatingService::Current().ForceShow();
}

void AppRatingScript::Describe(host::TypeBuilder<AppRatingScript>& t) {
    t.Field("_FirstShowLevelRequirement", &AppRatingScript::_FirstShowLevelRequirement);
    t.Field("_SubsequentShowLevelRequirement", &AppRatingScript::_SubsequentShowLevelRequirement);
    t.Operation("ShowRatePopup", &AppRatingScript::ShowRatePopup);
}
