/*
 * Bakes a font into a coverage texture and turns text into quads that sample it. Load reads the
 * file, keeps each character's atlas box, offsets and advance in `glyphs_`, and uploads the
 * bitmap; it needs a current GL context. Layout moves a pen along the text, looks up each
 * character by its code and divides by the baked line height, which makes its result independent
 * of size.
 */
#include "backend/sdl/glyph_atlas.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

#include "backend/sdl/gl_mipmaps.h"

namespace sdl {

namespace {

constexpr int kFirstChar = 32;
constexpr int kCharCount = 95;
// Rasterised this many pixels per line: large UI texts still look crisp, and the printable
// ASCII set fits the atlas below.
constexpr float kBakedLineHeight = 64;
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasHeight = 512;

// The next code point of UTF-8 text (anything malformed counts as one unknown byte).
uint32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto byte = static_cast<uint8_t>(text[i++]);
    if (byte < 0x80) return byte;
    // The lead byte tells how many continuation bytes to skip, so a whole character gives one '?'.
    // For the bytes C3 A9, C3 sets `extra` to 1, A9 is skipped and a single '?' comes back.
    int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    while (extra-- > 0 && i < text.size() && (static_cast<uint8_t>(text[i]) & 0xC0) == 0x80)
        ++i;
    return '?';
}

}  // namespace

GlyphAtlas::~GlyphAtlas() {
    if (texture_ != 0) glDeleteTextures(1, &texture_);
}

bool GlyphAtlas::Load(const std::string& fontPath, std::string& error) {
    std::ifstream in(fontPath, std::ios::binary);
    const std::vector<unsigned char> font((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // A file that cannot be opened reads as empty, so it ends here as well.
    if (font.empty() || stbtt_InitFont(&info, font.data(), 0) == 0) {
        error = "cannot read the font " + fontPath;
        return false;
    }
    std::vector<unsigned char> coverage(static_cast<size_t>(kAtlasWidth) * kAtlasHeight);
    std::vector<stbtt_bakedchar> baked(kCharCount);
    // stb_truetype returns a positive row count only when every character fitted. Members are
    // changed after this point, so a failed Load leaves an earlier font usable.
    if (stbtt_BakeFontBitmap(font.data(), 0, kBakedLineHeight, coverage.data(), kAtlasWidth,
                             kAtlasHeight, kFirstChar, kCharCount, baked.data()) <= 0) {
        error = "the glyphs of " + fontPath + " do not fit the atlas";
        return false;
    }
    glyphs_.clear();
    for (const stbtt_bakedchar& b : baked) {
        glyphs_.push_back({static_cast<float>(b.x0), static_cast<float>(b.y0),
                           static_cast<float>(b.x1), static_cast<float>(b.y1), b.xoff, b.yoff,
                           b.xadvance});
    }
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (stbtt_GetCodepointBox(&info, '8', &x0, &y0, &x1, &y1) != 0) {
        // Half the height of '8' as a share of the line. If its box runs from 0 to 1400 font units
        // and the line spans 2000, this gives 700 / 2000 = 0.35.
        middle_ = stbtt_ScaleForPixelHeight(&info, kBakedLineHeight) * (y0 + y1) * 0.5f /
                  kBakedLineHeight;
    }
    atlasWidth_ = kAtlasWidth;
    atlasHeight_ = kAtlasHeight;
    // A second Load refills the same texture name, so a name handed out earlier stays valid.
    if (texture_ == 0) glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    UploadWithMipmaps(GL_R8, GL_RED, 1, std::move(coverage), kAtlasWidth, kAtlasHeight);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

std::vector<GlyphAtlas::Quad> GlyphAtlas::Layout(std::string_view text, float* width) const {
    std::vector<Quad> quads;
    float pen = 0;
    // Before a successful Load there are no glyphs, so the result is empty and the width 0.
    for (size_t i = 0; i < text.size() && !glyphs_.empty();) {
        uint32_t c = NextCodePoint(text, i);
        if (c < kFirstChar || c >= kFirstChar + kCharCount) c = '?';
        const Glyph& g = glyphs_[c - kFirstChar];
        const float w = g.x1 - g.x0, h = g.y1 - g.y0;
        // A space has an empty box: it gets no quad but still moves the pen.
        if (w > 0 && h > 0) {
            // The baked offsets have y pointing down, so the sign flips. With yoff = -48 and h =
            // 50 the quad runs from -2/64 to 48/64 of a line, dipping just below the baseline. Its
            // lower edge takes the larger v, since the atlas rows run downwards.
            const float left = pen + g.xoff, top = -g.yoff;
            quads.push_back(
                {left / kBakedLineHeight, (top - h) / kBakedLineHeight,
                 (left + w) / kBakedLineHeight, top / kBakedLineHeight,
                 g.x0 / static_cast<float>(atlasWidth_), g.y1 / static_cast<float>(atlasHeight_),
                 g.x1 / static_cast<float>(atlasWidth_), g.y0 / static_cast<float>(atlasHeight_)});
        }
        pen += g.advance;
    }
    if (width != nullptr) *width = pen / kBakedLineHeight;
    return quads;
}

}  // namespace sdl
