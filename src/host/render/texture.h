// A texture asset: a named image that materials, sprites and UI images refer to. Its pixels are
// the backend's business; the model knows the name and size.
#pragma once

#include "host/core/asset.h"

namespace host {

class Texture : public Asset {
  public:
    int width = 0;
    int height = 0;
};

}  // namespace host
