/*
 * Shows a modal rating popup: ForceShow opens it, Press records a star or closes it, and Draw
 * paints it while it is shown. Press and Draw take their places from the same rectangle functions,
 * all derived from PanelRect, so what is drawn and what can be pressed stay together at any window
 * size. The fill helpers build rounded corners and stars from rectangles one pixel high.
 */
#include "backend/sdl/rating_panel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "backend/sdl/gl_renderer.h"
#include "host/core/trace.h"

namespace sdl {
namespace {

// The overlay draws only rectangles, so round shapes are filled one pixel row at a time: each row
// gets the spans where it crosses the closed outline `points` (even-odd rule).
void FillPolygon(GlRenderer& renderer, const std::vector<util::Vec2>& points, util::Color colour) {
    float bottom = points[0].y, top = points[0].y;
    for (const util::Vec2& p : points) {
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    std::vector<float> crossings;
    // Rows are sampled at their pixel centres, and each span is drawn from half a pixel below, one
    // pixel high.
    for (float y = std::floor(bottom) + 0.5f; y < top; y += 1) {
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const util::Vec2 a = points[i], b = points[(i + 1) % points.size()];
            // Counting an end that lies exactly on the row as below it makes a shared corner count
            // consistently, so crossings come in pairs. It also skips level edges, which would
            // divide by zero in the next step.
            if ((a.y <= y) == (b.y <= y)) continue;
            crossings.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            renderer.DrawOverlayRect(crossings[i], y - 0.5f, crossings[i + 1] - crossings[i], 1,
                                     colour);
        }
    }
}

// The straight middle is one rectangle; only the rows of the rounded ends are filled by spans.
void FillRoundedRect(GlRenderer& renderer, util::Rect r, float radius, util::Color colour) {
    // Capped at half of the shorter side so the ends can't overlap, and rounded down so that they
    // are made of whole rows.
    radius = std::floor(std::min({radius, r.width / 2, r.height / 2}));
    renderer.DrawOverlayRect(r.x, r.y + radius, r.width, r.height - 2 * radius, colour);
    for (float row = 0; row < radius; row += 1) {
        const float dy = radius - row - 0.5f;
        // How far the circle has drawn in at this row's centre: with a radius of 10, the outermost
        // row has dy = 9.5 and an inset of about 6.9. The same inset serves the matching row at
        // the other end.
        const float inset = radius - std::sqrt(radius * radius - dy * dy);
        const float width = r.width - 2 * inset;
        renderer.DrawOverlayRect(r.x + inset, r.y + row, width, 1, colour);
        renderer.DrawOverlayRect(r.x + inset, r.y + r.height - row - 1, width, 1, colour);
    }
}

void FillStar(GlRenderer& renderer, util::Rect r, util::Color colour) {
    const util::Vec2 centre = r.Center();
    const float outer = std::min(r.width, r.height) / 2;
    std::vector<util::Vec2> points;
    // Ten corners, 36 degrees apart, alternate between the tips and the inner notches. Angle 0
    // points straight up, so the star stands on two tips.
    for (int k = 0; k < 10; ++k) {
        const float angle = static_cast<float>(k) * util::kPi / 5;
        const float radius = k % 2 == 0 ? outer : outer * 0.42f;
        points.push_back(
            {centre.x + radius * std::sin(angle), centre.y + radius * std::cos(angle)});
    }
    FillPolygon(renderer, points, colour);
}

}  // namespace

void RatingPanel::ForceShow() {
    shown_ = true;
    // Each showing starts without stars; the count rises even if the panel was already open.
    stars_ = 0;
    ++showCount_;
    host::Trace::Current().Emit("popup", {{"kind", "rating"}});
}

util::Rect RatingPanel::PanelRect(int w, int h) {
    const float width = static_cast<float>(w) * 0.8f;
    // The height follows from the width alone: a 1000 x 1600 window gives a panel of 800 x 496 at
    // (100, 552).
    const float height = width * 0.62f;
    return {(static_cast<float>(w) - width) / 2, (static_cast<float>(h) - height) / 2, width,
            height};
}

util::Rect RatingPanel::RateButtonRect(int w, int h) {
    const util::Rect p = PanelRect(w, h);
    // Mirrors the other button: both leave 7% of the panel at the side, with 6% between them.
    return {p.x + p.width * 0.53f, p.y + p.height * 0.08f, p.width * 0.4f, p.height * 0.22f};
}

util::Rect RatingPanel::NotNowButtonRect(int w, int h) {
    const util::Rect p = PanelRect(w, h);
    return {p.x + p.width * 0.07f, p.y + p.height * 0.08f, p.width * 0.4f, p.height * 0.22f};
}

util::Rect RatingPanel::StarRect(int index, int w, int h) {
    const util::Rect p = PanelRect(w, h);
    const float size = p.height * 0.2f;
    const float gap = size * 0.25f;
    const float row = size * kStarCount + gap * (kStarCount - 1);
    // Centres the whole row, gaps included, so a change of kStarCount keeps it in the middle.
    return {p.x + (p.width - row) / 2 + static_cast<float>(index) * (size + gap),
            p.y + p.height * 0.37f, size, size};
}

bool RatingPanel::Press(util::Vec2 p, int w, int h) {
    if (!shown_) return false;
    for (int i = 0; i < kStarCount; ++i) {
        // The index counts from 0 and the rating from 1: a tap on the third star sets 3. A later
        // tap replaces it, up or down.
        if (StarRect(i, w, h).Contains(p)) stars_ = i + 1;
    }
    // Both buttons only hide the panel, leaving stars_ as it was until the next ForceShow. While
    // the panel is open every press is taken, even one outside it, so none falls through to the
    // game.
    if (RateButtonRect(w, h).Contains(p) || NotNowButtonRect(w, h).Contains(p)) shown_ = false;
    return true;
}

void RatingPanel::Draw(GlRenderer& renderer, int w, int h) const {
    if (!shown_) return;
    const util::Rect p = PanelRect(w, h);
    const float radius = p.height * 0.1f;
    const float text = p.height * 0.1f;
    const util::Color ink{0.106f, 0.078f, 0.275f, 1};  // the HUD's dark navy
    // Drawn first, over the whole window, so the game is dimmed while the panel, painted after it,
    // is not.
    renderer.DrawOverlayRect(0, 0, static_cast<float>(w), static_cast<float>(h),
                             {0.07f, 0.05f, 0.18f, 0.6f});
    FillRoundedRect(renderer, p, radius, {1, 1, 1, 1});
    renderer.DrawOverlayText("Enjoying Viral Rush?", p.x + p.width * 0.08f, p.y + p.height * 0.8f,
                             text * 1.15f, ink);
    renderer.DrawOverlayText("Tap a star to rate it", p.x + p.width * 0.08f, p.y + p.height * 0.66f,
                             text * 0.85f, {0.4f, 0.38f, 0.5f, 1});
    for (int i = 0; i < kStarCount; ++i) {
        const util::Rect star = StarRect(i, w, h);
        // Stars light from the left up to the rating: with 3 chosen, indices 0 to 2 are gold.
        const util::Color face = i < stars_ ? util::Color{1, 0.72f, 0, 1}  // lit: gold
                                            : util::Color{0.82f, 0.8f, 0.9f, 1};
        FillStar(renderer, star, face);
    }
    const util::Rect rate = RateButtonRect(w, h);
    FillRoundedRect(renderer, rate, rate.height * 0.3f, {0.482f, 0.38f, 1, 1});  // HUD purple
    renderer.DrawOverlayText("Rate", rate.x + rate.width * 0.33f, rate.y + rate.height * 0.3f, text,
                             {1, 1, 1, 1});
    const util::Rect later = NotNowButtonRect(w, h);
    FillRoundedRect(renderer, later, later.height * 0.3f, {0.88f, 0.87f, 0.93f, 1});
    renderer.DrawOverlayText("Not now", later.x + later.width * 0.2f, later.y + later.height * 0.3f,
                             text, ink);
}

}  // namespace sdl
