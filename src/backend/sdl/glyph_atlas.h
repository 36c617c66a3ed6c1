// The printable ASCII glyphs of one TrueType font rasterised once into a single-channel texture
// (stb_truetype), and the layout of a line of text into textured quads. Lengths are in lines:
// 1 is the font's full line height (ascent to descent), so a caller scales a layout to any size.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <vector>

namespace sdl {

class GlyphAtlas {
  public:
    // A glyph's rectangle from the start of the baseline, y up, and its place in the atlas.
    struct Quad {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
    };

    GlyphAtlas() = default;
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Reads and rasterises the font file; false with the reason in `error`.
    bool Load(const std::string& fontPath, std::string& error);

    // One quad per visible character of a UTF-8 line; characters outside printable ASCII show as
    // '?'. `width` receives the advance of the whole line.
    std::vector<Quad> Layout(std::string_view text, float* width = nullptr) const;
    // Where the middle of capitals and digits sits above the baseline, in lines, for centring.
    float middle() const { return middle_; }
    // The atlas as a GL texture whose red channel is the coverage.
    GLuint texture() const { return texture_; }

  private:
    struct Glyph {
        float x0, y0, x1, y1;  // atlas pixels, y down
        float xoff, yoff, advance;
    };

    std::vector<Glyph> glyphs_;  // for characters 32..126
    float middle_ = 0.35f;
    int atlasWidth_ = 0;
    int atlasHeight_ = 0;
    GLuint texture_ = 0;
};

}  // namespace sdl
