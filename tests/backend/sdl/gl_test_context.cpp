/*
 * Opens a hidden window with an OpenGL 3.3 core context, step by step. A failing step records its
 * reason and returns, leaving the context null, which is how callers learn of the failure.
 */
#include "backend/sdl/gl_test_context.h"

#include "backend/sdl/gl_driver.h"

namespace testing_support {

GlTestContext::GlTestContext(int width, int height) : width_(width), height_(height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        return;
    }
    // These must precede the window, whose pixel format depends on them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                               height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
        error_ = std::string("SDL window: ") + SDL_GetError();
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        error_ = std::string("GL context: ") + SDL_GetError();
        return;
    }
    sdl::GlDriver::KeepLoaded();
}

// Also runs after a partial setup, hence the null checks. SDL_Quit ends every SDL subsystem, not
// just video.
GlTestContext::~GlTestContext() {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
}

}  // namespace testing_support
