#include "game/assets/game_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "util/math.h"

namespace {

using util::Color;

// A pixel buffer painted with a few primitives; rows from the top, as the texture holds them.
class Canvas {
  public:
    Canvas(int width, int height)
        : width_(width), height_(height), rgba_(static_cast<size_t>(width * height) * 4) {}

    int width() const { return width_; }
    int height() const { return height_; }
    std::vector<uint8_t> Take() { return std::move(rgba_); }

    // Blends `c` over the pixel by c.a x coverage.
    void Blend(int x, int y, Color c, float coverage = 1) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
        uint8_t* p =
            &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
                   4];
        const float channels[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) {
            const float under = static_cast<float>(p[i]) / 255;
            p[i] = Byte(under + (channels[i] - under) * a);
        }
        p[3] = Byte(static_cast<float>(p[3]) / 255 + (1 - static_cast<float>(p[3]) / 255) * a);
    }

    // Top to bottom from `top` to `bottom`.
    void VerticalGradient(Color top, Color bottom) {
        for (int y = 0; y < height_; ++y) {
            const Color c = Color::Lerp(
                top, bottom, static_cast<float>(y) / static_cast<float>(std::max(height_ - 1, 1)));
            for (int x = 0; x < width_; ++x)
                Blend(x, y, c);
        }
    }

    // In unit coordinates (0..1 across the width and down the height), with a soft edge.
    void Disc(float cx, float cy, float radius, Color c) {
        const float rv = radius * static_cast<float>(width_) / static_cast<float>(height_);
        ForEach(
            {cx - radius, cy - rv, cx + radius, cy + rv},
            [&](float u, float v) {
                const float dx = (u - cx) * static_cast<float>(width_),
                            dy = (v - cy) * static_cast<float>(height_);
                return radius * static_cast<float>(width_) - std::sqrt(dx * dx + dy * dy);
            },
            c);
    }

    void Rect(float x0, float y0, float x1, float y1, Color c) {
        ForEach(
            {x0, y0, x1, y1},
            [&](float u, float v) {
                const float inside = std::min({u - x0, x1 - u, v - y0, y1 - v});
                return inside * static_cast<float>(width_);
            },
            c);
    }

    // A triangle given in unit coordinates, either winding.
    void Triangle(util::Vec2 a, util::Vec2 b, util::Vec2 c, Color colour) {
        const float area = Edge(a, b, c);
        ForEach(
            {std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
             std::max({a.y, b.y, c.y})},
            [&](float u, float v) {
                const util::Vec2 p = {u, v};
                const float s = area < 0 ? -1.0f : 1.0f;
                const float d = std::min({s * Edge(a, b, p) / (b - a).Length(),
                                          s * Edge(b, c, p) / (c - b).Length(),
                                          s * Edge(c, a, p) / (a - c).Length()});
                return d * static_cast<float>(width_);
            },
            colour);
    }

    // A rectangle in unit coordinates with its corners rounded by `radius` pixels.
    void RoundedRect(float x0, float y0, float x1, float y1, float radius, Color c) {
        const float w = static_cast<float>(width_), h = static_cast<float>(height_);
        const float cx = (x0 + x1) / 2 * w, cy = (y0 + y1) / 2 * h;
        const float hx = (x1 - x0) / 2 * w - radius, hy = (y1 - y0) / 2 * h - radius;
        ForEach(
            {x0, y0, x1, y1},
            [&](float u, float v) {
                const float qx = std::abs(u * w - cx) - hx, qy = std::abs(v * h - cy) - hy;
                const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                                      std::min(std::max(qx, qy), 0.0f);
                return radius - outside;
            },
            c);
    }

    // Every pixel whose centre (unit coordinates) `inside` accepts gets the colour it returns
    // (alpha 0 leaves the pixel alone).
    template <class F>
    void EachPixel(F colourAt) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width_);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height_);
                const Color c = colourAt(u, v);
                if (c.a > 0) Blend(x, y, c);
            }
        }
    }

  private:
    static uint8_t Byte(float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    }
    static float Edge(util::Vec2 a, util::Vec2 b, util::Vec2 p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    }

    // Within the box (unit coordinates: left, top, right, bottom) `inside` gives the signed
    // distance in pixels from the shape's edge (positive inside); one pixel of it is blended for
    // smooth edges.
    struct Box {
        float u0, v0, u1, v1;
    };
    template <class F>
    void ForEach(Box box, F inside, Color c) {
        const auto column = [&](float u) {
            return std::clamp(static_cast<int>(std::floor(u * static_cast<float>(width_))), 0,
                              width_);
        };
        const auto row = [&](float v) {
            return std::clamp(static_cast<int>(std::floor(v * static_cast<float>(height_))), 0,
                              height_);
        };
        const int x0 = column(box.u0) - 1, x1 = column(box.u1) + 1;
        const int y0 = row(box.v0) - 1, y1 = row(box.v1) + 1;
        for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width_);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height_);
                const float coverage = std::clamp(inside(u, v) + 0.5f, 0.0f, 1.0f);
                if (coverage > 0) Blend(x, y, c, coverage);
            }
        }
    }

    int width_, height_;
    std::vector<uint8_t> rgba_;
};

Color Hex(uint32_t rgb, float a = 1) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255,
            static_cast<float>((rgb >> 8) & 0xFF) / 255, static_cast<float>(rgb & 0xFF) / 255, a};
}

// A sun setting into the sea.
void Sunset(Canvas& c) {
    c.VerticalGradient(Hex(0xFF7A59), Hex(0xFFD36E));
    c.Disc(0.5f, 0.62f, 0.2f, Hex(0xFFF4C2));
    c.Rect(0, 0.62f, 1, 1, Hex(0x2B5FA8));
    for (int k = 0; k < 5; ++k) {
        const float y = 0.67f + 0.06f * static_cast<float>(k);
        c.Rect(0.5f - 0.18f + 0.03f * static_cast<float>(k), y,
               0.5f + 0.18f - 0.03f * static_cast<float>(k), y + 0.015f, Hex(0xFFE9A8, 0.8f));
    }
}

// Snowy peaks under a blue sky; wider than tall.
void Mountains(Canvas& c) {
    c.VerticalGradient(Hex(0x6EC6FF), Hex(0xD9F1FF));
    c.Disc(0.82f, 0.2f, 0.07f, Hex(0xFFF7B0));
    c.Triangle({-0.1f, 1}, {0.35f, 0.28f}, {0.8f, 1}, Hex(0x5B6C8F));
    c.Triangle({0.35f, 1}, {0.72f, 0.4f}, {1.1f, 1}, Hex(0x44557A));
    c.Triangle({0.27f, 0.41f}, {0.35f, 0.28f}, {0.43f, 0.41f}, Hex(0xFFFFFF));
    c.Triangle({0.66f, 0.5f}, {0.72f, 0.4f}, {0.78f, 0.5f}, Hex(0xFFFFFF));
    c.Rect(0, 0.88f, 1, 1, Hex(0x4CAF50));
}

// A cat's face on pink.
void Cat(Canvas& c) {
    c.VerticalGradient(Hex(0xFFC2D9), Hex(0xFF8FB8));
    c.Triangle({0.22f, 0.42f}, {0.28f, 0.12f}, {0.46f, 0.3f}, Hex(0xF2A54A));
    c.Triangle({0.78f, 0.42f}, {0.72f, 0.12f}, {0.54f, 0.3f}, Hex(0xF2A54A));
    c.Disc(0.5f, 0.55f, 0.32f, Hex(0xF2A54A));
    c.Disc(0.38f, 0.5f, 0.06f, Hex(0x2D2D2D));
    c.Disc(0.62f, 0.5f, 0.06f, Hex(0x2D2D2D));
    c.Disc(0.4f, 0.48f, 0.02f, Hex(0xFFFFFF));
    c.Disc(0.64f, 0.48f, 0.02f, Hex(0xFFFFFF));
    c.Triangle({0.46f, 0.62f}, {0.54f, 0.62f}, {0.5f, 0.67f}, Hex(0xE0566F));
    for (const float side : {-1.0f, 1.0f}) {
        for (int k = 0; k < 2; ++k)
            c.Rect(0.5f + side * 0.14f - (side > 0 ? 0 : 0.18f),
                   0.66f + 0.05f * static_cast<float>(k),
                   0.5f + side * 0.14f + (side > 0 ? 0.18f : 0),
                   0.672f + 0.05f * static_cast<float>(k), Hex(0x5A3A1A));
    }
}

// A pizza seen from above on a checked cloth.
void Pizza(Canvas& c) {
    for (int j = 0; j < 8; ++j) {
        for (int i = 0; i < 8; ++i) {
            const Color cloth = (i + j) % 2 == 0 ? Hex(0xE53935) : Hex(0xFFFFFF);
            c.Rect(static_cast<float>(i) / 8, static_cast<float>(j) / 8,
                   static_cast<float>(i + 1) / 8, static_cast<float>(j + 1) / 8, cloth);
        }
    }
    c.Disc(0.5f, 0.5f, 0.42f, Hex(0xE0A458));
    c.Disc(0.5f, 0.5f, 0.36f, Hex(0xF6C544));
    const float spots[][2] = {{0.38f, 0.35f}, {0.62f, 0.33f}, {0.5f, 0.5f},  {0.33f, 0.6f},
                              {0.66f, 0.6f},  {0.5f, 0.72f},  {0.72f, 0.46f}};
    for (const auto& s : spots)
        c.Disc(s[0], s[1], 0.055f, Hex(0xB3261E));
}

// A night skyline with lit windows; taller than wide.
void Skyline(Canvas& c) {
    c.VerticalGradient(Hex(0x1B1F4B), Hex(0x6A3D9A));
    c.Disc(0.75f, 0.15f, 0.08f, Hex(0xFFF6D5));
    const float towers[][3] = {{0.0f, 0.5f, 0.22f},
                               {0.2f, 0.35f, 0.18f},
                               {0.4f, 0.55f, 0.2f},
                               {0.6f, 0.28f, 0.16f},
                               {0.78f, 0.45f, 0.22f}};
    for (const auto& t : towers) {
        c.Rect(t[0], t[1], t[0] + t[2], 1, Hex(0x14142B));
        for (float y = t[1] + 0.04f; y < 0.95f; y += 0.06f) {
            for (float x = t[0] + 0.03f; x + 0.03f < t[0] + t[2]; x += 0.05f)
                c.Rect(x, y, x + 0.022f, y + 0.025f, Hex(0xFFD54F, 0.9f));
        }
    }
}

// Hearts rising on violet, a post that wants likes.
void Hearts(Canvas& c) {
    c.VerticalGradient(Hex(0x8E2DE2), Hex(0xFF6FD8));
    const float hearts[][3] = {{0.5f, 0.5f, 0.22f},
                               {0.2f, 0.25f, 0.09f},
                               {0.8f, 0.3f, 0.1f},
                               {0.25f, 0.78f, 0.08f},
                               {0.78f, 0.76f, 0.07f}};
    for (const auto& h : hearts) {
        const float x = h[0], y = h[1], s = h[2];
        c.Disc(x - s * 0.5f, y - s * 0.2f, s * 0.55f, Hex(0xFF2E63));
        c.Disc(x + s * 0.5f, y - s * 0.2f, s * 0.55f, Hex(0xFF2E63));
        c.Triangle({x - s * 1.02f, y - s * 0.05f}, {x + s * 1.02f, y - s * 0.05f},
                   {x, y + s * 1.1f}, Hex(0xFF2E63));
    }
}

// The stamp a viral post gets: a red double border on a pale card (the word is its label).
void ViralStamp(Canvas& c) {
    c.Rect(0, 0, 1, 1, Hex(0xFFF5F5, 0.9f));
    c.Rect(0.02f, 0.04f, 0.98f, 0.96f, Hex(0xE53935));
    c.Rect(0.06f, 0.12f, 0.94f, 0.88f, Hex(0xFFF5F5));
    c.Rect(0.08f, 0.16f, 0.92f, 0.84f, Hex(0xE53935));
    c.Rect(0.1f, 0.2f, 0.9f, 0.8f, Hex(0xFFF5F5));
}

// A house or tower front: rows of windows on a light wall (tinted by the material's colour).
void Windows(Canvas& c) {
    c.Rect(0, 0, 1, 1, Hex(0xFFFFFF));
    for (int j = 0; j < 8; ++j) {
        for (int i = 0; i < 4; ++i) {
            const float x = 0.08f + 0.23f * static_cast<float>(i),
                        y = 0.06f + 0.115f * static_cast<float>(j);
            c.Rect(x, y, x + 0.14f, y + 0.075f, Hex(0x3A5A80));
            c.Rect(x + 0.01f, y + 0.01f, x + 0.06f, y + 0.03f, Hex(0x9CC8F0));
        }
    }
}

void GradientBlue(Canvas& c) {
    c.VerticalGradient(Hex(0x4FC3F7), Hex(0x1E63D6));
}

void GradientPink(Canvas& c) {
    c.VerticalGradient(Hex(0xFF9A8B), Hex(0xFF4F9A));
}

void GradientGold(Canvas& c) {
    c.VerticalGradient(Hex(0xFFE259), Hex(0xFFA751));
}

// A soft round spot, white in the middle, clear at the edge (particles, blob shadows).
void SoftDot(Canvas& c) {
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(c.width()) * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(c.height()) * 2 - 1;
            const float d = std::sqrt(u * u + v * v);
            const float a = std::clamp(1 - d, 0.0f, 1.0f);
            c.Blend(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
        }
    }
}

// --- UI sprites. White ones are tinted by the image's colour; coloured ones are drawn as they
// are. Sliced ones keep their rounded corners at any size (the entry's slice border).

// A plain rounded panel.
void UiPanel(Canvas& c) {
    c.RoundedRect(0, 0, 1, 1, 26, Hex(0xFFFFFF));
}

// A button with a darker lip under its face, so it looks pressable.
void UiButton(Canvas& c) {
    c.RoundedRect(0, 0, 1, 1, 26, Hex(0xB8B8C8));
    c.RoundedRect(0, 0, 1, 0.86f, 26, Hex(0xFFFFFF));
    c.RoundedRect(0.08f, 0.06f, 0.92f, 0.2f, 8, Hex(0xFFFFFF, 0.35f));
}

// Fully round ends: bars, pills and badges.
void UiPill(Canvas& c) {
    c.RoundedRect(0, 0, 1, 1, 32, Hex(0xFFFFFF));
}

void UiCircle(Canvas& c) {
    c.Disc(0.5f, 0.5f, 0.48f, Hex(0xFFFFFF));
}

// A flat gold coin, seen face on: rim, face, an inner ring and a shine.
void UiCoin(Canvas& c) {
    c.Disc(0.5f, 0.5f, 0.48f, Hex(0xC77A00));
    c.Disc(0.5f, 0.5f, 0.42f, Hex(0xFFC83D));
    c.Disc(0.5f, 0.5f, 0.3f, Hex(0xE89B12));
    c.Disc(0.5f, 0.5f, 0.25f, Hex(0xFFD966));
    c.Rect(0.46f, 0.3f, 0.54f, 0.7f, Hex(0xE89B12));
    c.Disc(0.36f, 0.33f, 0.07f, Hex(0xFFFFFF, 0.8f));
}

// A coin with its edge showing below the face, so that it reads as a thick coin; narrowed by a
// turn about its upright axis it looks like a coin spinning.
void UiCoin3D(Canvas& c) {
    c.Disc(0.5f, 0.56f, 0.44f, Hex(0x9A5B00));
    c.Rect(0.06f, 0.44f, 0.94f, 0.56f, Hex(0x9A5B00));
    c.Disc(0.5f, 0.44f, 0.44f, Hex(0xC77A00));
    c.Disc(0.5f, 0.44f, 0.38f, Hex(0xFFC83D));
    c.Disc(0.5f, 0.44f, 0.27f, Hex(0xE89B12));
    c.Disc(0.5f, 0.44f, 0.22f, Hex(0xFFD966));
    c.Rect(0.46f, 0.26f, 0.54f, 0.62f, Hex(0xE89B12));
    c.Disc(0.35f, 0.28f, 0.07f, Hex(0xFFFFFF, 0.85f));
}

// A hand pointing up with its finger, white with a dark rim (the tutorial hint).
void UiHand(Canvas& c) {
    const auto hand = [&](float grow, Color colour) {
        const float r = grow * 96;
        c.RoundedRect(0.4f - grow, 0.04f - grow, 0.58f + grow, 0.62f, 8 + r, colour);
        c.RoundedRect(0.2f - grow, 0.44f - grow, 0.86f + grow, 0.96f + grow, 24 + r, colour);
        c.RoundedRect(0.58f - grow, 0.34f - grow, 0.73f + grow, 0.6f, 7 + r, colour);
        c.RoundedRect(0.73f - grow, 0.4f - grow, 0.87f + grow, 0.62f, 6 + r, colour);
        c.RoundedRect(0.06f - grow, 0.5f - grow, 0.28f + grow, 0.68f + grow, 10 + r, colour);
    };
    hand(0.035f, Hex(0x2B2350));
    hand(0, Hex(0xFFFFFF));
    c.RoundedRect(0.24f, 0.86f, 0.82f, 0.95f, 5, Hex(0x7B61FF));
}

// Two bars.
void UiPause(Canvas& c) {
    c.RoundedRect(0.2f, 0.15f, 0.42f, 0.85f, 6, Hex(0xFFFFFF));
    c.RoundedRect(0.58f, 0.15f, 0.8f, 0.85f, 6, Hex(0xFFFFFF));
}

// A play triangle pointing right.
void UiPlay(Canvas& c) {
    c.Triangle({0.26f, 0.14f}, {0.26f, 0.86f}, {0.86f, 0.5f}, Hex(0xFFFFFF));
}

// A cog: a ring with eight rounded teeth and a clear hole (the settings button).
void UiGear(Canvas& c) {
    c.EachPixel([](float u, float v) {
        const float dx = u - 0.5f, dy = v - 0.5f;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float tooth = std::cos(std::atan2(dy, dx) * 8) > 0.1f ? 0.47f : 0.36f;
        if (r > tooth || r < 0.15f) return Color{0, 0, 0, 0};
        return Color{1, 1, 1, std::clamp((tooth - r) * 64, 0.0f, 1.0f)};
    });
}

// A pair of quavers joined by a beam (the music switch).
void UiMusic(Canvas& c) {
    c.Disc(0.28f, 0.76f, 0.13f, Hex(0xFFFFFF));
    c.Disc(0.72f, 0.68f, 0.13f, Hex(0xFFFFFF));
    c.Rect(0.33f, 0.2f, 0.41f, 0.76f, Hex(0xFFFFFF));
    c.Rect(0.77f, 0.12f, 0.85f, 0.68f, Hex(0xFFFFFF));
    c.Triangle({0.33f, 0.2f}, {0.85f, 0.08f}, {0.85f, 0.24f}, Hex(0xFFFFFF));
    c.Triangle({0.33f, 0.2f}, {0.85f, 0.24f}, {0.33f, 0.36f}, Hex(0xFFFFFF));
}

// A loudspeaker with two sound waves (the effects switch).
void UiSpeaker(Canvas& c) {
    c.Rect(0.1f, 0.36f, 0.3f, 0.64f, Hex(0xFFFFFF));
    c.Triangle({0.2f, 0.5f}, {0.52f, 0.12f}, {0.52f, 0.88f}, Hex(0xFFFFFF));
    c.EachPixel([](float u, float v) {
        const float dx = u - 0.5f, dy = v - 0.5f;
        const float r = std::sqrt(dx * dx + dy * dy);
        if (dx < 0.08f || std::abs(dy) > dx * 1.1f) return Color{0, 0, 0, 0};
        const bool wave = std::abs(r - 0.22f) < 0.04f || std::abs(r - 0.38f) < 0.04f;
        return wave ? Color{1, 1, 1, 1} : Color{0, 0, 0, 0};
    });
}

// A phone with shake marks either side (the vibration switch).
void UiVibrate(Canvas& c) {
    c.RoundedRect(0.32f, 0.1f, 0.68f, 0.9f, 7, Hex(0xFFFFFF));
    c.RoundedRect(0.37f, 0.2f, 0.63f, 0.74f, 3, Hex(0x000000, 0.35f));
    for (const float x : {0.12f, 0.21f, 0.75f, 0.84f})
        c.RoundedRect(x, 0.3f, x + 0.05f, 0.7f, 2, Hex(0xFFFFFF));
}

// Distance from (u, v) to the segment a-b, in unit coordinates: round-ended strokes.
float SegmentDistance(float u, float v, util::Vec2 a, util::Vec2 b) {
    const util::Vec2 ab = b - a, ap = util::Vec2{u, v} - a;
    const float t =
        std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    return std::hypot(ap.x - ab.x * t, ap.y - ab.y * t);
}

// A red bar with a white rim from the top right to the bottom left, over a switch's icon: that
// switch is off.
void UiOffSlash(Canvas& c) {
    const float w = static_cast<float>(c.width());
    c.EachPixel([w](float u, float v) {
        const float d = SegmentDistance(u, v, {0.86f, 0.14f}, {0.14f, 0.86f});
        const float rim = std::clamp((0.1f - d) * w, 0.0f, 1.0f);
        const float core = std::clamp((0.055f - d) * w, 0.0f, 1.0f);
        const Color red = Hex(0xFF3B5C);
        return Color{1 + (red.r - 1) * core, 1 + (red.g - 1) * core, 1 + (red.b - 1) * core, rim};
    });
}

// A cross of two round-ended strokes (closing a panel).
void UiClose(Canvas& c) {
    const float w = static_cast<float>(c.width());
    c.EachPixel([w](float u, float v) {
        const float d = std::min(SegmentDistance(u, v, {0.22f, 0.22f}, {0.78f, 0.78f}),
                                 SegmentDistance(u, v, {0.78f, 0.22f}, {0.22f, 0.78f}));
        return Color{1, 1, 1, std::clamp((0.08f - d) * w, 0.0f, 1.0f)};
    });
}

// The advert mark: a white play sign on a red card, the sign for "watch a video".
void UiAdMark(Canvas& c) {
    c.RoundedRect(0, 0, 1, 1, 16, Hex(0xFFFFFF));
    c.RoundedRect(0.06f, 0.08f, 0.94f, 0.92f, 12, Hex(0xFF3B5C));
    c.Triangle({0.38f, 0.26f}, {0.38f, 0.74f}, {0.7f, 0.5f}, Hex(0xFFFFFF));
}

// A finish flag: a checked board on a pole.
void UiFlag(Canvas& c) {
    c.Rect(0.14f, 0.08f, 0.22f, 0.94f, Hex(0xFFFFFF));
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 4; ++i) {
            const Color square = (i + j) % 2 == 0 ? Hex(0x1B1446) : Hex(0xFFFFFF);
            const float x = 0.22f + 0.17f * static_cast<float>(i);
            const float y = 0.1f + 0.15f * static_cast<float>(j);
            c.Rect(x, y, x + 0.17f, y + 0.15f, square);
        }
    }
}

// A five-pointed star.
void UiStar(Canvas& c) {
    util::Vec2 points[10];
    for (int k = 0; k < 10; ++k) {
        const float angle = static_cast<float>(k) * 3.14159265f / 5;
        const float r = k % 2 == 0 ? 0.48f : 0.2f;
        points[k] = {0.5f + r * std::sin(angle), 0.54f - r * std::cos(angle)};
    }
    for (int k = 0; k < 10; ++k)
        c.Triangle({0.5f, 0.54f}, points[k], points[(k + 1) % 10], Hex(0xFFFFFF));
}

// Clear in the middle, white towards every edge: the screen's edges lit for the wrong-colour
// flash (tinted red, its alpha the peak).
void UiEdgeGlow(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.EachPixel([&](float u, float v) {
        const float edge = std::min({u * w, (1 - u) * w, v * h, (1 - v) * h});
        const float a = std::clamp(1 - edge / 110, 0.0f, 1.0f);
        return Color{1, 1, 1, a * a};
    });
}

// The reward meter's scale: a fan 40 degrees each side of upright around the bottom middle,
// in zones by the angle from upright: up to 10 (green, x5), to 25 (orange, x3), to 40 (pink, x2),
// with dark seams and rim.
void UiRewardMeter(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    const float cx = w / 2, cy = h - 4;
    const float outer = h - 10, inner = outer * 0.42f;
    const float degrees = 180 / 3.14159265f;
    c.EachPixel([&](float u, float v) {
        const float dx = u * w - cx, dy = cy - v * h;
        const float r = std::hypot(dx, dy);
        const float angle = std::abs(std::atan2(dx, dy)) * degrees;
        const float rim = 7;
        if (dy < 0 || angle > 40 + rim / r * degrees || r > outer + rim || r < inner - rim) {
            return Color{0, 0, 0, 0};
        }
        if (angle > 40 || r > outer || r < inner) return Hex(0x1B1446);
        const float seam = 2.5f / r * degrees;
        if (std::abs(angle - 10) < seam || std::abs(angle - 25) < seam) return Hex(0x1B1446);
        const Color zone = angle <= 10   ? Hex(0x3DDC84)
                           : angle <= 25 ? Hex(0xFF9F1C)
                                         : Hex(0xFF4FA3);
        // Lighter towards the outside, as if lit from above.
        return Color::Lerp(zone, Hex(0xFFFFFF), 0.25f * (r - inner) / (outer - inner));
    });
}

// The meter's needle pointing up from its hub at the bottom, white with a dark rim.
void UiArrow(Canvas& c) {
    c.Triangle({0.5f, 0.0f}, {0.06f, 0.86f}, {0.94f, 0.86f}, Hex(0x1B1446));
    c.Disc(0.5f, 0.86f, 0.44f, Hex(0x1B1446));
    c.Triangle({0.5f, 0.04f}, {0.18f, 0.84f}, {0.82f, 0.84f}, Hex(0xFFFFFF));
    c.Disc(0.5f, 0.86f, 0.32f, Hex(0xFFFFFF));
    c.Disc(0.5f, 0.86f, 0.14f, Hex(0xFF4FA3));
}

// Light rays from the middle, clear at the edges (behind the complete panel's title).
void UiRays(Canvas& c) {
    c.EachPixel([&](float u, float v) {
        const float dx = u - 0.5f, dy = v - 0.5f;
        const float r = std::sqrt(dx * dx + dy * dy) * 2;
        if (r >= 1) return Color{0, 0, 0, 0};
        const float ray = std::cos(std::atan2(dy, dx) * 12) > 0.2f ? 1.0f : 0.35f;
        return Color{1, 1, 1, ray * (1 - r) * (1 - r)};
    });
}

struct Entry {
    std::string_view name;
    int width, height;
    void (*paint)(Canvas&);
    bool postPicture;
    int sliceBorder = 0;
};

const Entry kTextures[] = {
    {"textures/post_sunset", 128, 128, Sunset, true},
    {"textures/post_mountains", 160, 120, Mountains, true},
    {"textures/post_cat", 128, 128, Cat, true},
    {"textures/post_pizza", 128, 128, Pizza, true},
    {"textures/post_skyline", 112, 140, Skyline, true},
    {"textures/post_hearts", 128, 128, Hearts, true},
    {"textures/viral_stamp", 128, 64, ViralStamp, false},
    {"textures/windows", 64, 128, Windows, false},
    {"textures/gradient_blue", 4, 64, GradientBlue, false},
    {"textures/gradient_pink", 4, 64, GradientPink, false},
    {"textures/gradient_gold", 4, 64, GradientGold, false},
    {"textures/soft_dot", 32, 32, SoftDot, false},
    {"textures/ui_panel", 64, 64, UiPanel, false, 28},
    {"textures/ui_button", 64, 64, UiButton, false, 28},
    {"textures/ui_pill", 64, 64, UiPill, false, 31},
    {"textures/ui_circle", 64, 64, UiCircle, false},
    {"textures/ui_coin", 64, 64, UiCoin, false},
    {"textures/ui_coin_3d", 64, 64, UiCoin3D, false},
    {"textures/ui_hand", 96, 128, UiHand, false},
    {"textures/ui_pause", 64, 64, UiPause, false},
    {"textures/ui_play", 64, 64, UiPlay, false},
    {"textures/ui_gear", 64, 64, UiGear, false},
    {"textures/ui_music", 64, 64, UiMusic, false},
    {"textures/ui_speaker", 64, 64, UiSpeaker, false},
    {"textures/ui_vibrate", 64, 64, UiVibrate, false},
    {"textures/ui_off_slash", 64, 64, UiOffSlash, false},
    {"textures/ui_close", 64, 64, UiClose, false},
    {"textures/ui_ad", 64, 48, UiAdMark, false},
    {"textures/ui_flag", 64, 64, UiFlag, false},
    {"textures/ui_star", 64, 64, UiStar, false},
    {"textures/ui_edge_glow", 256, 256, UiEdgeGlow, false, 120},
    {"textures/ui_reward_meter", 240, 180, UiRewardMeter, false},
    {"textures/ui_arrow", 48, 160, UiArrow, false},
    {"textures/ui_rays", 128, 128, UiRays, false},
};

}  // namespace

std::vector<std::string_view> GameTextures::Names() {
    std::vector<std::string_view> names;
    for (const Entry& entry : kTextures)
        names.push_back(entry.name);
    return names;
}

std::vector<std::string_view> GameTextures::PostPictureNames() {
    std::vector<std::string_view> names;
    for (const Entry& entry : kTextures) {
        if (entry.postPicture) names.push_back(entry.name);
    }
    return names;
}

std::shared_ptr<host::Texture> GameTextures::Make(std::string_view name) {
    for (const Entry& entry : kTextures) {
        if (entry.name != name) continue;
        Canvas canvas(entry.width, entry.height);
        entry.paint(canvas);
        auto texture = std::make_shared<host::Texture>();
        texture->name = std::string(name);
        texture->SetPixels(entry.width, entry.height, canvas.Take());
        texture->sliceBorder = entry.sliceBorder;
        return texture;
    }
    return nullptr;
}
