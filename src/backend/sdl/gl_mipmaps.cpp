/*
 * Halves an image on the CPU again and again and gives GL a texture level after each step, until
 * both sides are 1. A 5 x 3 image goes up as 5 x 3, 2 x 1 and 1 x 1.
 */
#include "backend/sdl/gl_mipmaps.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace sdl {

namespace {

// The next level down: each pixel the rounded average of the (up to) 2 x 2 pixels above it.
std::vector<uint8_t> HalfSize(const std::vector<uint8_t>& level, int width, int height,
                              int channels, int w, int h) {
    std::vector<uint8_t> next(static_cast<size_t>(w) * static_cast<size_t>(h) * channels);
    const auto at = [&](int x, int y, int c) {
        return level[(static_cast<size_t>(y) * width + x) * channels + c];
    };
    for (int y = 0; y < h; ++y) {
        // The clamp matters once a side is down to 1: both rows are then row 0, which is averaged
        // with itself.
        const int y0 = std::min(2 * y, height - 1);
        const int y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, width - 1);
            const int x1 = std::min(2 * x + 1, width - 1);
            for (int c = 0; c < channels; ++c) {
                const int sum = at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c);
                // Adding 2 rounds to nearest: 1, 1, 0, 0 sum to 2 and give 1 instead of 0.
                next[(static_cast<size_t>(y) * w + x) * channels + c] =
                    static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return next;
}

}  // namespace

// Rows carry no padding, so the unpack alignment in force must allow that.
void UploadWithMipmaps(GLenum internalFormat, GLenum format, int channels,
                       std::vector<uint8_t> level, int width, int height) {
    for (int index = 0;; ++index) {
        glTexImage2D(GL_TEXTURE_2D, index, static_cast<GLint>(internalFormat), width, height, 0,
                     format, GL_UNSIGNED_BYTE, level.data());
        if (width <= 1 && height <= 1) return;
        const int w = std::max(1, width / 2);
        const int h = std::max(1, height / 2);
        // Needs the old width and height to read the level, so they change afterwards.
        level = HalfSize(level, width, height, channels, w, h);
        width = w;
        height = h;
    }
}

}  // namespace sdl
