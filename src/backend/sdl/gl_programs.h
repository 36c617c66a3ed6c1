// The renderer's shader programs, built together once per context:
//   mesh     lit, instanced meshes: soft toon bands of one directional light over ambient, fog
//   shadow   instanced soft dark discs on the ground (blob shadows)
//   world    unlit textured triangles in world space (3D text, sprites), fogged like the rest
//   particle instanced camera-facing round billboards
//   screen   textured triangles in screen pixels (the UI layer and the overlays)
// The world and screen programs sample per vertex a colour texture, the glyph atlas or nothing.
#pragma once

#include <string>

#include "backend/sdl/gl_shader.h"

namespace sdl {

class GlPrograms {
  public:
    bool Build(std::string& error);

    GlShader mesh;
    GlShader shadow;
    GlShader world;
    GlShader particle;
    GlShader screen;
};

}  // namespace sdl
