// Mipmapped texture uploads with the levels made on the CPU.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace sdl {

// Uploads `level` (width x height pixels of `channels` bytes, rows packed) to the bound 2D
// texture as level 0, then every smaller level down to 1 x 1, each pixel the rounded average of
// the 2 x 2 above it. Made here rather than by glGenerateMipmap: a software driver builds its
// mipmaps with a shader it first has to compile, which cost a tenth of a second of the game's
// start.
void UploadWithMipmaps(GLenum internalFormat, GLenum format, int channels,
                       std::vector<uint8_t> level, int width, int height);

}  // namespace sdl
