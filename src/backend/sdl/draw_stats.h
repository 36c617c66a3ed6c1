// What drawing one frame cost the GPU driver: the number of draw calls and of triangles drawn.
#pragma once

namespace sdl {

struct DrawStats {
    int drawCalls = 0;
    long long triangles = 0;
};

}  // namespace sdl
