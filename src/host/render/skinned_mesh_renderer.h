// Draws a mesh that bends with an animated skeleton; to the model it is a renderer like any other.
#pragma once

#include "host/render/renderer.h"

namespace host {

class SkinnedMeshRenderer : public Renderer {
  public:
    static void Describe(TypeBuilder<SkinnedMeshRenderer>& t) { DescribeRenderer(t); }
};

}  // namespace host
