#include "game/assets/glyph_outlines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Pen width and the glyph box of the digits' design, before Fit stretches them to their size:
// 0.6 x 1 with the pen's middle kept half a pen inside the box.
constexpr float kPen = 0.17f;
constexpr float kW = 0.3f - kPen / 2;
constexpr float kH = 0.5f - kPen / 2;

using Path = std::vector<util::Vec2>;

util::Vec2 Normalized(util::Vec2 v) {
    const float length = v.Length();
    return length > 0 ? v / length : util::Vec2{1, 0};
}

// Left-hand normal of a direction.
util::Vec2 Left(util::Vec2 d) {
    return {-d.y, d.x};
}

// Points on a circle from one angle to another (degrees, either direction), both ends included.
Path Arc(util::Vec2 center, float radius, float fromDegrees, float toDegrees, int steps = 12) {
    Path points;
    for (int k = 0; k <= steps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        const float angle = (fromDegrees + (toDegrees - fromDegrees) * t) * kPi / 180;
        points.push_back(
            {center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
    }
    return points;
}

Path Join(Path a, const Path& b) {
    // A shared end point would be a zero-length segment.
    const bool shared = !a.empty() && !b.empty() && (a.back() - b.front()).Length() < 1e-6f;
    a.insert(a.end(), b.begin() + (shared ? 1 : 0), b.end());
    return a;
}

Path Bezier(util::Vec2 p0, util::Vec2 p1, util::Vec2 p2, int steps = 10) {
    Path points;
    for (int k = 0; k <= steps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        const float s = 1 - t;
        points.push_back(p0 * (s * s) + p1 * (2 * s * t) + p2 * (t * t));
    }
    return points;
}

// A closed loop as two strokes, its left and right halves, whose round ends meet at the top and
// bottom: a ring without a polygon with a hole.
void Loop(std::vector<host::Outline>& out, util::Vec2 center, util::Vec2 radii) {
    for (const float from : {90.0f, -90.0f}) {
        Path half;
        for (int k = 0; k <= 16; ++k) {
            const float angle = (from + 180 * static_cast<float>(k) / 16) * kPi / 180;
            half.push_back(
                {center.x + radii.x * std::cos(angle), center.y + radii.y * std::sin(angle)});
        }
        out.push_back(GlyphOutlines::Stroke(half, kPen));
    }
}

// A stadium-shaped loop: straight sides between half circles at the top and bottom.
void Stadium(std::vector<host::Outline>& out, util::Vec2 center, float halfWidth,
             float halfHeight) {
    const float straight = halfHeight - halfWidth;
    const util::Vec2 top = {center.x, center.y + straight},
                     bottom = {center.x, center.y - straight};
    out.push_back(GlyphOutlines::Stroke(
        Join(Arc(top, halfWidth, 90, 180, 8), Arc(bottom, halfWidth, 180, 270, 8)), kPen));
    out.push_back(GlyphOutlines::Stroke(
        Join(Arc(bottom, halfWidth, -90, 0, 8), Arc(top, halfWidth, 0, 90, 8)), kPen));
}

std::vector<host::Outline> Strokes(const std::vector<Path>& paths) {
    std::vector<host::Outline> out;
    for (const Path& path : paths)
        out.push_back(GlyphOutlines::Stroke(path, kPen));
    return out;
}

std::vector<host::Outline> SixShape() {
    std::vector<host::Outline> out;
    const float r = 0.2f;
    const util::Vec2 bowl = {0, -kH + r};
    Loop(out, bowl, {kW, r});
    // The stem rises from the bowl's left side and curls over to the right at the top.
    out.push_back(GlyphOutlines::Stroke(
        Bezier({-kW, bowl.y}, {-kW, kH + 0.02f}, {kW - 0.03f, kH}, 14), kPen));
    return out;
}

std::vector<host::Outline> DigitDesign(int digit) {
    switch (digit) {
        case 0: {
            std::vector<host::Outline> out;
            Stadium(out, {0, 0}, kW, kH);
            return out;
        }
        case 1:
            return Strokes({{{0.05f, kH}, {0.05f, -kH}},
                            {{0.05f, kH}, {-0.15f, kH - 0.16f}},
                            {{-kW + 0.04f, -kH}, {kW - 0.04f, -kH}}});
        case 2: {
            const util::Vec2 c = {0, kH - kW};
            Path curve = Arc(c, kW, 165, -20, 14);
            curve.push_back({-kW, -kH});
            return Strokes({curve, {{-kW, -kH}, {kW, -kH}}});
        }
        case 3: {
            const float r = kH / 2;
            return Strokes({Arc({0, r}, r, 150, -90, 14), Arc({0, -r}, r, 90, -150, 14)});
        }
        case 4:
            return Strokes({{{0.1f, kH}, {0.1f, -kH}},
                            {{0.1f, kH}, {-kW, -0.14f}},
                            {{-kW, -0.14f}, {kW, -0.14f}}});
        case 5: {
            const float r = 0.24f;
            const util::Vec2 c = {0.01f, -kH + r};
            const Path bowl = Arc(c, r, 125, -150, 16);
            const util::Vec2 neck = bowl.front();
            return Strokes({{{kW, kH}, {-0.17f, kH}}, {{-0.17f, kH}, neck}, bowl});
        }
        case 6:
            return SixShape();
        case 7:
            return Strokes({{{-kW, kH}, {kW, kH}}, {{kW, kH}, {-0.1f, -kH}}});
        case 8: {
            std::vector<host::Outline> out;
            const float upper = 0.17f, lower = 0.215f;
            Loop(out, {0, kH - upper}, {kW - 0.03f, upper});
            Loop(out, {0, -kH + lower}, {kW, lower});
            return out;
        }
        case 9: {
            // A six turned half round.
            std::vector<host::Outline> out = SixShape();
            for (host::Outline& outline : out) {
                for (util::Vec2& p : outline)
                    p = -p;
            }
            return out;
        }
        default:
            return {};
    }
}

}  // namespace

host::Outline GlyphOutlines::Stroke(const std::vector<util::Vec2>& path, float width) {
    host::Outline outline;
    if (path.size() < 2) return outline;
    const float half = width / 2;
    const size_t n = path.size();
    std::vector<util::Vec2> side(n);  // the left offset of each point
    for (size_t i = 0; i < n; ++i) {
        const util::Vec2 in = Normalized(path[i] - path[i == 0 ? 0 : i - 1]);
        const util::Vec2 out = Normalized(path[i + 1 < n ? i + 1 : i] - path[i]);
        const util::Vec2 d = i == 0 ? out : (i + 1 == n ? in : Normalized(in + out));
        // The mitre grows as the path turns, so the sides stay `half` away from both segments.
        const float along = i == 0 || i + 1 == n ? 1 : std::max(d.x * out.x + d.y * out.y, 0.25f);
        side[i] = Left(d) * (half / along);
    }
    const int capSteps = 8;
    for (size_t i = 0; i < n; ++i)
        outline.push_back(path[i] - side[i]);  // right side, forward
    const util::Vec2 end = Normalized(path[n - 1] - path[n - 2]);
    for (int k = 1; k < capSteps; ++k) {
        // Round end: from the right side, over the tip, to the left side.
        const float angle = -kPi / 2 + kPi * static_cast<float>(k) / capSteps;
        const util::Vec2 r = {std::cos(angle), std::sin(angle)};
        outline.push_back(path[n - 1] + (end * r.x + Left(end) * r.y) * half);
    }
    for (size_t i = n; i-- > 0;)
        outline.push_back(path[i] + side[i]);  // left side, backward
    const util::Vec2 start = Normalized(path[0] - path[1]);
    for (int k = 1; k < capSteps; ++k) {
        const float angle = -kPi / 2 + kPi * static_cast<float>(k) / capSteps;
        const util::Vec2 r = {std::cos(angle), std::sin(angle)};
        outline.push_back(path[0] + (start * r.x + Left(start) * r.y) * half);
    }
    return outline;
}

std::vector<host::Outline> GlyphOutlines::Fit(std::vector<host::Outline> outlines,
                                              util::Vec2 size) {
    util::Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const host::Outline& outline : outlines) {
        for (const util::Vec2& p : outline) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    }
    if (hi.x <= lo.x || hi.y <= lo.y) return outlines;
    const util::Vec2 middle = (lo + hi) * 0.5f;
    const util::Vec2 scale = {size.x / (hi.x - lo.x), size.y / (hi.y - lo.y)};
    for (host::Outline& outline : outlines) {
        for (util::Vec2& p : outline)
            p = {(p.x - middle.x) * scale.x, (p.y - middle.y) * scale.y};
    }
    return outlines;
}

std::vector<host::Outline> GlyphOutlines::Digit(int digit, util::Vec2 size) {
    return Fit(DigitDesign(digit), size);
}

std::vector<host::Outline> GlyphOutlines::Minus(util::Vec2 size) {
    return Fit({Stroke({{-1, 0}, {1, 0}}, 0.6f)}, size);
}

std::vector<host::Outline> GlyphOutlines::LikeHand(util::Vec2 size) {
    // Drawn on a 12 x 12 grid: the cuff, the palm, four fingers stacked on its right and the
    // thumb rising from the palm's top.
    std::vector<host::Outline> out;
    out.push_back({{0, 0.2f}, {2.6f, 0.2f}, {2.6f, 7.4f}, {0, 7.4f}});
    out.push_back({{3.2f, 0.2f}, {8, 0.2f}, {8, 7.2f}, {5.8f, 7.6f}, {3.2f, 7}});
    for (int k = 0; k < 4; ++k) {
        const float y = 1.1f + 1.75f * static_cast<float>(k);
        const float reach = k == 0 ? 10.2f : 10.9f;
        out.push_back(Stroke({{6.5f, y}, {reach, y}}, 1.8f));
    }
    out.push_back(Stroke(Join(Path{{4.4f, 6.4f}, {5.4f, 9.0f}},
                              Bezier({5.4f, 9.0f}, {5.9f, 10.5f}, {6.9f, 10.9f}, 6)),
                         2.2f));
    return Fit(out, size);
}
