// A mesh asset: a named shape. The model knows its local bounds, which layout code measures;
// geometry is the backend's business.
#pragma once

#include "host/asset.h"
#include "host/bounds.h"

namespace host {

class Mesh : public Asset {
  public:
    Bounds bounds;  // in the mesh's own (unscaled) units
};

}  // namespace host
