/*
 * Takes over a new image whose byte count must match its size, 2 by 3 pixels needing 24 bytes.
 */
#include "host/render/texture.h"

#include <cassert>
#include <utility>

namespace host {

void Texture::SetPixels(int newWidth, int newHeight, std::vector<uint8_t> rgba) {
    assert(newWidth >= 0 && newHeight >= 0);
    assert(rgba.size() == static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight) * 4);
    width = newWidth;
    height = newHeight;
    pixels = std::move(rgba);
    ++version_;
}

}  // namespace host
