// A texture asset: a named image that materials, sprites and UI images refer to. Its pixels are
// data of the engine's model (made by code at start-up); a backend uploads them.
#pragma once

#include <cstdint>
#include <vector>

#include "host/core/asset.h"

namespace host {

class Texture : public Asset {
  public:
    int width = 0;
    int height = 0;
    // RGBA, 8 bits a channel, rows from the top, width * height * 4 bytes; empty for a texture
    // known only by name and size.
    std::vector<uint8_t> pixels;
    // For a UI image: the pixels at each edge that keep their size when the image is stretched
    // (nine-slice), one texture pixel to one UI unit, so rounded corners stay round at any size.
    // 0 stretches the whole image.
    int sliceBorder = 0;

    // Replaces the image and bumps the version.
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);
    // Bumped whenever the pixels change, so that a backend knows to upload them again.
    uint64_t version() const { return version_; }

  private:
    uint64_t version_ = 0;
};

}  // namespace host
