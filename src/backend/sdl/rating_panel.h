// The desktop stand-in of the store's rating popup: a small panel in the middle of the window
// with "Rate" and "Not now". While it is shown it takes every press of the pointer; either button
// closes it (there is no store to rate in).
#pragma once

#include "host/platform/rating_service.h"
#include "util/math.h"

namespace sdl {

class GlRenderer;

class RatingPanel final : public host::RatingService {
  public:
    // Shows the panel; traced as `popup` {"kind": "rating"}.
    void ForceShow() override;

    bool shown() const { return shown_; }
    int showCount() const { return showCount_; }
    static util::Rect PanelRect(int w, int h);
    static util::Rect RateButtonRect(int w, int h);
    static util::Rect NotNowButtonRect(int w, int h);
    // A press at `p`: a button closes the panel; false when the panel is not shown.
    bool Press(util::Vec2 p, int w, int h);
    void Draw(GlRenderer& renderer, int w, int h) const;

  private:
    bool shown_ = false;
    int showCount_ = 0;
};

}  // namespace sdl
