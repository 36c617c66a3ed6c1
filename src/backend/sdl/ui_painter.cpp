/*
 * Gathers UI triangles on the CPU and draws them together. Every shape and glyph ends in Quad,
 * which drops the invisible, cuts to the current clip, turns by the current placement and appends
 * to runs_. AddCanvases sets clip and placement for each element and resets them afterwards, so
 * overlays added through the public calls are neither cut nor turned. Flush uploads, draws and
 * empties the runs. Construction, Flush and destruction all call OpenGL and need its context to be
 * current.
 */
#include "backend/sdl/ui_painter.h"

#include <algorithm>
#include <utility>

#include "host/core/engine.h"
#include "host/core/scene_object.h"
#include "host/platform/input.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_group.h"
#include "host/ui/rect_mask.h"
#include "host/ui/rect_transform.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_image.h"
#include "host/ui/ui_text.h"

namespace sdl {

namespace {

// Position 2, uv 2, colour 4, sampling 1. The attribute offsets in the constructor and the vertex
// written by Quad must follow the same layout.
constexpr size_t kFloatsPerVertex = 9;
// How much a button that cannot be clicked darkens its image.
constexpr float kDisabledShade = 0.7f;

util::Color Faded(util::Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

// A canvas nested in another draws as part of the outer one.
bool IsRootCanvas(const host::Canvas& canvas) {
    // Starts at the parent, so a canvas does not count as its own outer one. A disabled outer
    // canvas is passed over, which lets the nested one act as a root.
    for (host::Node* n = canvas.transform().parent(); n != nullptr; n = n->parent()) {
        if (auto* outer = n->object().GetComponent<host::Canvas>(); outer && outer->enabled()) {
            return false;
        }
    }
    return true;
}

std::vector<host::Canvas*> CanvasesInOrder(host::Engine& engine) {
    std::vector<host::Canvas*> canvases;
    engine.scene().VisitHierarchy(false, [&](host::SceneObject& o) {
        if (auto* c = o.GetComponent<host::Canvas>(); c && c->enabled() && IsRootCanvas(*c)) {
            canvases.push_back(c);
        }
        return true;
    });
    // Lower orders are painted first and so lie underneath; the stable sort leaves canvases of
    // equal order in hierarchy order.
    std::stable_sort(canvases.begin(), canvases.end(), [](const auto* a, const auto* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return canvases;
}

}  // namespace

// The atlas is held by reference and must outlive the painter. The white texture is only borrowed:
// the destructor does not delete it.
UiPainter::UiPainter(const GlyphAtlas& atlas, GLuint white)
    : atlas_(atlas), white_(white), runs_(kFloatsPerVertex) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    // The vertex array records the attribute layout and the buffer bound while the pointers are
    // set, so Flush only has to bind the array again.
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    for (GLuint a = 0; a < 4; ++a)
        glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(8 * sizeof(float)));
    glBindVertexArray(0);
}

UiPainter::~UiPainter() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

// For a quarter turn about (100, 100), xx = 0, xy = 1, yx = -1 and yy = 0, so (110, 100) moves to
// (100, 110).
util::Vec2 UiPainter::Placement::Apply(util::Vec2 p) const {
    const float dx = p.x - pivot.x, dy = p.y - pivot.y;
    return {pivot.x + xx * dx + yx * dy, pivot.y + xy * dx + yy * dy};
}

// Dropping the z of the turned axes gives the view from straight ahead. The sy / sx and sx / sy
// factors undo the stretch of one axis and apply that of the other: with sx = 2, sy = 1 and a
// quarter turn, 10 framebuffer pixels across are 5 model pixels, which become 5 up.
UiPainter::Placement UiPainter::PlacementOf(const host::RectTransform& layout, float sx, float sy) {
    const util::Quat turn = layout.transform().rotation();
    const util::Vec3 x = turn * util::Vec3::Right();
    const util::Vec3 y = turn * util::Vec3::Up();
    const util::Vec3 at = layout.worldPosition();
    UiPainter::Placement p;
    p.pivot = {at.x * sx, at.y * sy};
    p.xx = x.x;
    p.xy = x.y * sy / sx;
    p.yx = y.x * sx / sy;
    p.yy = y.y;
    return p;
}

void UiPainter::Quad(util::Rect p, util::Rect uv, util::Color c, Sampling sampling,
                     GLuint texture) {
    // Only a size of exactly zero is dropped; a negative width or height passes and draws the
    // image mirrored.
    if (c.a <= 0 || p.width == 0 || p.height == 0) return;
    if (clip_ && p.width > 0 && p.height > 0) {
        // Cut to the mask, taking the texture coordinates along in proportion.
        const float x0 = std::max(p.x, clip_->x),
                    x1 = std::min(p.x + p.width, clip_->x + clip_->width);
        const float y0 = std::max(p.y, clip_->y),
                    y1 = std::min(p.y + p.height, clip_->y + clip_->height);
        // Nothing of the rectangle lies inside the mask.
        if (x1 <= x0 || y1 <= y0) return;
        // Must come before p is overwritten, as it needs the uncut size. Cutting the left 25 of
        // 100 pixels moves u a quarter of the way in and keeps three quarters of its width.
        uv = {uv.x + uv.width * (x0 - p.x) / p.width, uv.y + uv.height * (y0 - p.y) / p.height,
              uv.width * (x1 - x0) / p.width, uv.height * (y1 - y0) / p.height};
        p = {x0, y0, x1 - x0, y1 - y0};
    }
    runs_.Begin(sampling, texture);
    const float x0 = p.x, y0 = p.y, x1 = p.x + p.width, y1 = p.y + p.height;
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    const float corners[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1},
                                 {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
    const auto mode = static_cast<float>(sampling);
    for (const auto& k : corners) {
        // The turn comes after the cut, so the clip applies to the unturned rectangle.
        const util::Vec2 at = placement_.Apply({k[0], k[1]});
        runs_.Vertex({at.x, at.y, k[2], k[3], c.r, c.g, c.b, c.a, mode});
    }
}

void UiPainter::Sliced(util::Rect p, util::Vec2 border, util::Vec2 uvBorder, util::Color color,
                       GLuint texture) {
    // A rectangle narrower than two borders shares its width between them, so a short bar
    // still ends round.
    const float bx = std::min(border.x, std::abs(p.width) / 2);
    const float by = std::min(border.y, std::abs(p.height) / 2);
    // Three columns by three rows. At width 10 and border 8, bx is 5 and the middle column has no
    // width, so Quad drops it. The texture borders stay whole, so narrow corners are squeezed
    // rather than cropped.
    const float xs[4] = {p.x, p.x + bx, p.x + p.width - bx, p.x + p.width};
    const float ys[4] = {p.y, p.y + by, p.y + p.height - by, p.y + p.height};
    const float us[4] = {0, uvBorder.x, 1 - uvBorder.x, 1};
    const float vs[4] = {0, uvBorder.y, 1 - uvBorder.y, 1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            Quad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                 {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, color, Sampling::Texture,
                 texture);
        }
    }
}

void UiPainter::Rect(util::Rect pixels, util::Color color, GLuint texture, util::Rect uv) {
    // Both ways of saying "no texture" become 0, so such rectangles share one key for their runs;
    // Flush binds the white texture for it.
    if (texture == white_ || texture == 0) {
        Quad(pixels, uv, color, Sampling::Plain, 0);
    } else {
        Quad(pixels, uv, color, Sampling::Texture, texture);
    }
}

void UiPainter::Text(std::string_view text, util::Vec2 baselineStart, float pixelHeight,
                     util::Color color) {
    // Glyph corners come in line heights from the baseline start. Texture 0 is passed because the
    // atlas has its own texture unit in Flush.
    for (const GlyphAtlas::Quad& q : atlas_.Layout(text)) {
        const util::Rect at{baselineStart.x + q.x0 * pixelHeight,
                            baselineStart.y + q.y0 * pixelHeight, (q.x1 - q.x0) * pixelHeight,
                            (q.y1 - q.y0) * pixelHeight};
        Quad(at, {q.u0, q.v0, q.u1 - q.u0, q.v1 - q.v0}, color, Sampling::Coverage, 0);
    }
}

void UiPainter::TextInBox(std::string_view text, util::Rect box, float pixelHeight,
                          util::Color color, util::Color outline) {
    std::vector<std::string_view> lines;
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        // A trailing '\n' yields an empty last line, which still takes up a line's height in the
        // centring.
        lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    std::vector<float> widths(lines.size());
    float widest = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Measured in line heights before the size is chosen, because the size depends on the
        // widest line.
        atlas_.Layout(lines[i], &widths[i]);
        widest = std::max(widest, widths[i]);
    }
    // Also keeps the division below from dividing by zero.
    if (widest <= 0) return;
    // A widest line of 10 line heights in a box 200 wide allows 20, so a pixelHeight of 30 drops
    // to 20. Only the width limits the size; many lines can reach beyond the box's top and bottom.
    const float fit = box.width > 0 ? box.width / widest : pixelHeight;
    const float height = std::min(pixelHeight, fit);
    const util::Vec2 centre = box.Center();
    const auto count = static_cast<float>(lines.size());
    const float rim = height * 0.1f;
    // Shortened by about the square root of one half, so the diagonal copies lie as far out as the
    // straight ones.
    const float diagonal = rim * 0.7071f;
    const util::Vec2 rimOffsets[8] = {{rim, 0},
                                      {-rim, 0},
                                      {0, rim},
                                      {0, -rim},
                                      {diagonal, diagonal},
                                      {-diagonal, diagonal},
                                      {diagonal, -diagonal},
                                      {-diagonal, -diagonal}};
    for (size_t i = 0; i < lines.size(); ++i) {
        // Line i's middle, lines one line height apart around the box's centre.
        const float middle = centre.y + ((count - 1) / 2 - static_cast<float>(i)) * height;
        const util::Vec2 start{centre.x - widths[i] * height / 2,
                               middle - atlas_.middle() * height};
        if (outline.a > 0) {
            for (const util::Vec2& d : rimOffsets)
                Text(lines[i], {start.x + d.x, start.y + d.y}, height, outline);
        }
        Text(lines[i], start, height, color);
    }
}

void UiPainter::AddCanvases(host::Engine& engine, int widthPx, int heightPx,
                            GlTextureCache& textures) {
    // The UI model's size may differ from the framebuffer's: a model 1080 wide on 540 pixels gives
    // sx = 0.5. A screen size of 0 counts as 1 to avoid dividing by zero.
    const host::Input& input = host::Input::Current();
    const float sx =
        static_cast<float>(widthPx) / static_cast<float>(std::max(input.screenWidth(), 1));
    const float sy =
        static_cast<float>(heightPx) / static_cast<float>(std::max(input.screenHeight(), 1));
    for (host::Canvas* canvas : CanvasesInOrder(engine)) {
        canvas->Apply();
        canvas->gameObject().VisitSubtree(false, [&](host::SceneObject& o) {
            const auto* layout = o.GetComponent<host::RectTransform>();
            if (layout == nullptr) return true;
            const util::Rect r = layout->screenRect();
            const util::Rect px{r.x * sx, r.y * sy, r.width * sx, r.height * sy};
            const float groupAlpha = host::CanvasGroup::AlphaFor(o);
            if (groupAlpha <= 0) return true;
            placement_ = PlacementOf(*layout, sx, sy);
            // Cleared first, so an element without a mask does not inherit an earlier one's clip.
            clip_.reset();
            if (const auto clip = host::RectMask::ClipFor(o)) {
                clip_ = util::Rect{clip->x * sx, clip->y * sy, clip->width * sx, clip->height * sy};
            }
            const util::Vec3 scale = layout->worldScale();
            for (const auto& component : o.components()) {
                if (!component->enabled()) continue;
                if (auto* image = dynamic_cast<const host::UIImage*>(component.get())) {
                    const float fill = util::Clamp01(image->fillAmount);
                    util::Color tint = Faded(image->color, groupAlpha);
                    const auto* button = o.GetComponent<host::UIButton>();
                    // A disabled button component does not dim its image. The shade scales only
                    // the colour channels, leaving the opacity to the canvas groups.
                    if (button && button->enabled() && !button->IsInteractable()) {
                        tint = {tint.r * kDisabledShade, tint.g * kDisabledShade,
                                tint.b * kDisabledShade, tint.a};
                    }
                    const GLuint texture = textures.Prepare(image->sprite);
                    const host::Texture* sprite = image->sprite.get();
                    // Slicing needs a real picture and a border; the white texture has no corners
                    // to keep.
                    if (texture != white_ && sprite != nullptr && sprite->sliceBorder > 0) {
                        const auto b = static_cast<float>(sprite->sliceBorder);
                        // The fill shortens the rectangle before slicing, so a part-filled bar
                        // keeps both of its ends. The border follows the element's scale, made
                        // positive so that a mirrored element still has a valid one.
                        Sliced({px.x, px.y, px.width * fill, px.height},
                               {b * std::abs(scale.x) * sx, b * std::abs(scale.y) * sy},
                               {b / static_cast<float>(sprite->width),
                                b / static_cast<float>(sprite->height)},
                               tint, texture);
                    } else {
                        // Here the picture is cut, not squeezed: a fill of 0.25 shows its left
                        // quarter in a quarter of the width.
                        Rect({px.x, px.y, px.width * fill, px.height}, tint, texture,
                             {0, 0, fill, 1});
                    }
                } else if (auto* text = dynamic_cast<const host::UIText*>(component.get())) {
                    // The outline is also multiplied by the text's own alpha, so the rim fades
                    // along with the glyphs.
                    TextInBox(text->text, px, text->fontSize * scale.y * sy,
                              Faded(text->color, groupAlpha),
                              Faded(text->outline, groupAlpha * text->color.a));
                }
            }
            // Back to identity and no clip, so that later direct calls to Rect or Text are
            // unaffected.
            placement_ = {};
            clip_.reset();
            return true;
        });
    }
}

void UiPainter::Flush(GlShader& shader, int widthPx, int heightPx, DrawStats& stats) {
    if (runs_.empty()) return;
    // The UI covers the 3D picture whatever its depth, and mirrored quads wind the other way, so
    // both tests are off. These states and the blending are not restored; a later pass must set
    // what it needs.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one, so coverage adds up properly: half-opaque paint over
    // an opaque pixel leaves 0.5 + 0.5 = 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shader.Use();
    const GlMatrix projection =
        GlMatrix::ScreenPixels(static_cast<float>(widthPx), static_cast<float>(heightPx));
    glUniformMatrix4fv(shader.Uniform("uProjection"), 1, GL_FALSE, projection.data());
    glUniform1i(shader.Uniform("uTexture"), 0);
    glUniform1i(shader.Uniform("uAtlas"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    // Unit 0 must be active again, because the loop below binds each run's texture there while the
    // atlas stays on unit 1.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const std::vector<float>& vertices = runs_.vertices();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STREAM_DRAW);
    for (const VertexRuns::Run& run : runs_.runs()) {
        glBindTexture(GL_TEXTURE_2D, run.texture != 0 ? run.texture : white_);
        // first and count are in vertices, not floats; a quad is six of them and counts as two
        // triangles.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++stats.drawCalls;
        stats.triangles += static_cast<long long>(run.count / 3);
    }
    glBindVertexArray(0);
    // Without this the next frame would draw these quads again.
    runs_.Clear();
}

}  // namespace sdl
