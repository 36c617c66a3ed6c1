// A flat picture in the 3D world, tinted by its colour.
#pragma once

#include <memory>

#include "host/core/component.h"
#include "host/core/registry.h"
#include "host/render/texture.h"
#include "util/math.h"

namespace host {

class SpriteRenderer : public Component {
  public:
    util::Color color = util::Color::White();
    std::shared_ptr<Texture> sprite;

    static void Describe(TypeBuilder<SpriteRenderer>& t) {
        t.Field("color", &SpriteRenderer::color);
        t.Field("sprite", &SpriteRenderer::sprite);
    }
};

}  // namespace host
