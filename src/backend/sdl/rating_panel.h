// The desktop stand-in of the store's rating popup: a small rounded card in the middle of the
// window with a title, five stars and "Rate" / "Not now". While it is shown it takes every press
// of the pointer. A star lights itself and those before it; either button closes the card (there
// is no store to rate in).
#pragma once

#include "host/platform/rating_service.h"
#include "util/math.h"

namespace sdl {

class GlRenderer;

class RatingPanel final : public host::RatingService {
  public:
    static constexpr int kStarCount = 5;

    // Shows the panel with no star lit; traced as `popup` {"kind": "rating"}.
    void ForceShow() override;

    bool shown() const { return shown_; }
    int showCount() const { return showCount_; }
    // Stars lit by the last star pressed, 0 to kStarCount.
    int stars() const { return stars_; }
    // In pixels from the bottom-left of a w x h window.
    static util::Rect PanelRect(int w, int h);
    static util::Rect RateButtonRect(int w, int h);
    static util::Rect NotNowButtonRect(int w, int h);
    // Star `index` (0 to kStarCount - 1), left to right.
    static util::Rect StarRect(int index, int w, int h);
    // A press at `p`: a star lights, a button closes the panel; false when the panel is not shown.
    bool Press(util::Vec2 p, int w, int h);
    void Draw(GlRenderer& renderer, int w, int h) const;

  private:
    bool shown_ = false;
    int showCount_ = 0;
    int stars_ = 0;
};

}  // namespace sdl
