// The GL copies of the render model's textures, uploaded on first use and again when a texture's
// version changes, dropped once the texture is gone. A texture without pixels (known only by
// name) and no texture at all both draw as plain white, so the tint alone shows.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "host/render/texture.h"

namespace sdl {

class GlTextureCache {
  public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture to sample for this model texture (the white one for none).
    GLuint Prepare(const std::shared_ptr<const host::Texture>& texture);
    GLuint white() const { return white_; }
    // Frees the copies of textures that no longer exist.
    void DropDead();

  private:
    struct Entry {
        std::weak_ptr<const host::Texture> owner;
        uint64_t version = 0;
        GLuint name = 0;
    };

    std::unordered_map<const host::Texture*, Entry> entries_;
    GLuint white_ = 0;
};

}  // namespace sdl
