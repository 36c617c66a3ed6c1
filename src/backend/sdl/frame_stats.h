// The figures `--stats` prints once a second: frames per second, the median and worst frame time
// of that second, and what the last frame drew.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/sdl/gl_renderer.h"

namespace sdl {

class FrameStats {
  public:
    // `60.0 fps, frame 16.4 ms median, 17.9 ms worst, 31 draw calls, 12400 triangles`.
    static std::string Line(double fps, double medianMs, double worstMs, const DrawStats& draw);

    // One presented frame: the real seconds since the one before, and what it drew.
    void Add(double frameSeconds, const DrawStats& draw);
    // Once at least `interval` seconds of frames have gathered: their line, and a fresh start.
    std::optional<std::string> TakeLine(double interval = 1.0);

  private:
    std::vector<double> frames_;
    double seconds_ = 0;
    DrawStats last_;
};

}  // namespace sdl
