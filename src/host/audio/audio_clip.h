// A sound asset. Sounds are made by code at start-up; the model knows the name and length, and
// carries the samples for a backend that plays them (a clip without samples plays as silence).
#pragma once

#include <vector>

#include "host/core/asset.h"

namespace host {

class AudioClip : public Asset {
  public:
    float length = 0;            // seconds at pitch 1
    int frequency = 44100;       // samples per second
    std::vector<float> samples;  // mono, -1..1
};

}  // namespace host
