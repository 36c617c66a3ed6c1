/*
 * Keeps one GL texture per model texture, found by the model object's address. Prepare checks that
 * the entry still stands for the same living object at the same version and otherwise flips the
 * rows and uploads afresh, while DropDead clears out entries whose owner has gone. The GL context
 * must be current for every call that makes or deletes textures, the destructor included.
 */
#include "backend/sdl/gl_texture_cache.h"

#include <vector>

#include "backend/sdl/gl_mipmaps.h"

namespace sdl {

namespace {

GLuint MakeTexture(int width, int height, const uint8_t* rgba) {
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // The new texture stays bound to the active texture unit, so a caller of Prepare cannot count
    // on its earlier binding.
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    UploadWithMipmaps(GL_RGBA8, GL_RGBA, 4, std::vector<uint8_t>(rgba, rgba + bytes), width,
                      height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

// The model's rows run from the top; GL's first row is the bottom one (v = 0).
std::vector<uint8_t> BottomRowFirst(const host::Texture& texture) {
    const size_t rowBytes = static_cast<size_t>(texture.width) * 4;
    std::vector<uint8_t> flipped(texture.pixels.size());
    for (int y = 0; y < texture.height; ++y) {
        // With 3 rows of 2 pixels a row is 8 bytes, so output row 0 is read from byte (3 - 1 - 0)
        // * 8 = 16, the last row.
        const size_t from = static_cast<size_t>(texture.height - 1 - y) * rowBytes;
        std::copy_n(
            texture.pixels.begin() + static_cast<std::ptrdiff_t>(from), rowBytes,
            flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * rowBytes));
    }
    return flipped;
}

// The size must match exactly, because the flip and the upload both read width * height * 4 bytes
// without checking again.
bool HasPixels(const host::Texture& texture) {
    return texture.width > 0 && texture.height > 0 &&
           texture.pixels.size() ==
               static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4;
}

}  // namespace

GlTextureCache::GlTextureCache() {
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, white);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [texture, entry] : entries_) {
        if (entry.name != 0) glDeleteTextures(1, &entry.name);
    }
    glDeleteTextures(1, &white_);
}

GLuint GlTextureCache::Prepare(const std::shared_ptr<const host::Texture>& texture) {
    if (!texture || !HasPixels(*texture)) return white_;
    Entry& entry = entries_[texture.get()];
    // An address can be reused by a new texture after the old one died. The weak pointer then
    // locks to null, which differs from `texture`, so the old copy is replaced even if the
    // versions happen to agree.
    const bool stale = entry.owner.lock() != texture || entry.version != texture->version();
    if (entry.name == 0 || stale) {
        if (entry.name != 0) glDeleteTextures(1, &entry.name);
        const std::vector<uint8_t> rows = BottomRowFirst(*texture);
        entry.name = MakeTexture(texture->width, texture->height, rows.data());
        entry.owner = texture;
        entry.version = texture->version();
    }
    return entry.name;
}

void GlTextureCache::DropDead() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.name != 0) glDeleteTextures(1, &it->second.name);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sdl
