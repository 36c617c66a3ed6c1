// A material asset: the colour and texture a renderer draws with. Renderers share materials;
// Clone() makes a per-object instance so that one object can change colour alone.
#pragma once

#include <memory>

#include "host/core/asset.h"
#include "host/render/texture.h"
#include "util/math.h"

namespace host {

class Material : public Asset {
  public:
    util::Color color = util::Color::White();
    std::shared_ptr<Texture> mainTexture;

    // An independent copy named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;
};

}  // namespace host
