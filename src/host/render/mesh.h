// A mesh asset: a named shape. The model knows its local bounds, which layout code measures;
// geometry is the backend's business.
#pragma once

#include "host/core/asset.h"
#include "host/render/bounds.h"

namespace host {

class Mesh : public Asset {
  public:
    Bounds bounds;  // in the mesh's own (unscaled) units
};

}  // namespace host
