// A hidden SDL window with a current OpenGL context, for tests of the desktop backend. The window
// tests run under a virtual display (xvfb-run, Mesa's llvmpipe): see tests/backend/sdl/README.md.
#pragma once

#include <SDL.h>

#include <string>

namespace testing_support {

class GlTestContext {
  public:
    // Opens a hidden window of that size in pixels and makes its context current; ok() says
    // whether it worked and error() why not.
    GlTestContext(int width, int height);
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }
    SDL_Window* window() const { return window_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string error_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace testing_support
