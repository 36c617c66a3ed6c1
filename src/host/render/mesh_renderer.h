// Draws a mesh with its materials.
#pragma once

#include "host/render/renderer.h"

namespace host {

class MeshRenderer : public Renderer {
  public:
    static void Describe(TypeBuilder<MeshRenderer>& t) { DescribeRenderer(t); }
};

}  // namespace host
