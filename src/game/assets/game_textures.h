// Every texture of the game, painted by code into RGBA pixel buffers: the post pictures, colour
// gradients, the viral stamp and the building fronts.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "host/render/texture.h"

class GameTextures {
  public:
    // The names in the order Install adds them ("textures/post_sunset", ...).
    static std::vector<std::string_view> Names();
    // The pictures a post may show, a subset of Names().
    static std::vector<std::string_view> PostPictureNames();
    // The texture of that name with its pixels, or nullptr for a name not listed.
    static std::shared_ptr<host::Texture> Make(std::string_view name);
};
