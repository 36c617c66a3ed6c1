// The game's handle on the platform's rating popup. The game controller decides at each level
// set-up whether the popup is due and asks this component to show it.
#pragma once

#include "host/core/component.h"
#include "host/core/registry.h"

class AppRatingScript : public host::Component {
  public:
    // The first one created; later ones do not replace it.
    inline static host::Ref<AppRatingScript> Instance;

    int _FirstShowLevelRequirement = 3;       // external level at whose set-up it first shows
    int _SubsequentShowLevelRequirement = 2;  // levels between later showings

    void Awake() override;
    // Asks the rating popup service to show its popup now (forced; no callback on closing).
    void ShowRatePopup();

    static void Describe(host::TypeBuilder<AppRatingScript>& t);
};
