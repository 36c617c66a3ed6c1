#include "backend/sdl/rating_panel.h"

#include "backend/sdl/gl_renderer.h"
#include "host/core/trace.h"

namespace sdl {

void RatingPanel::ForceShow() {
    shown_ = true;
    ++showCount_;
    host::Trace::Emit("popup", {{"kind", "rating"}});
}

util::Rect RatingPanel::PanelRect(int w, int h) {
    const float width = static_cast<float>(w) * 0.8f;
    const float height = width * 0.5f;
    return {(static_cast<float>(w) - width) / 2, (static_cast<float>(h) - height) / 2, width,
            height};
}

util::Rect RatingPanel::RateButtonRect(int w, int h) {
    const util::Rect p = PanelRect(w, h);
    return {p.x + p.width * 0.55f, p.y + p.height * 0.1f, p.width * 0.38f, p.height * 0.3f};
}

util::Rect RatingPanel::NotNowButtonRect(int w, int h) {
    const util::Rect p = PanelRect(w, h);
    return {p.x + p.width * 0.07f, p.y + p.height * 0.1f, p.width * 0.38f, p.height * 0.3f};
}

bool RatingPanel::Press(util::Vec2 p, int w, int h) {
    if (!shown_) return false;
    if (RateButtonRect(w, h).Contains(p) || NotNowButtonRect(w, h).Contains(p)) shown_ = false;
    return true;
}

void RatingPanel::Draw(GlRenderer& renderer, int w, int h) const {
    if (!shown_) return;
    const util::Rect p = PanelRect(w, h);
    const float text = p.height * 0.12f;
    renderer.DrawOverlayRect(0, 0, static_cast<float>(w), static_cast<float>(h), {0, 0, 0, 0.4f});
    renderer.DrawOverlayRect(p.x, p.y, p.width, p.height, {0.97f, 0.97f, 0.97f, 1});
    renderer.DrawOverlayText("Enjoying Viral Rush?", p.x + p.width * 0.07f, p.y + p.height * 0.72f,
                             text * 1.2f, {0.1f, 0.1f, 0.1f, 1});
    renderer.DrawOverlayText("Rate it in the store", p.x + p.width * 0.07f, p.y + p.height * 0.52f,
                             text, {0.3f, 0.3f, 0.3f, 1});
    const util::Rect rate = RateButtonRect(w, h);
    renderer.DrawOverlayRect(rate.x, rate.y, rate.width, rate.height, {0.2f, 0.5f, 1, 1});
    renderer.DrawOverlayText("Rate", rate.x + rate.width * 0.3f, rate.y + rate.height * 0.3f, text,
                             {1, 1, 1, 1});
    const util::Rect later = NotNowButtonRect(w, h);
    renderer.DrawOverlayRect(later.x, later.y, later.width, later.height, {0.8f, 0.8f, 0.8f, 1});
    renderer.DrawOverlayText("Not now", later.x + later.width * 0.18f,
                             later.y + later.height * 0.3f, text, {0.1f, 0.1f, 0.1f, 1});
}

}  // namespace sdl
