/*
 * Draws one red box on an OpenGL ES 3.0 context and checks the centre pixel and the draw call
 * count. SDL is set up by hand and the steps run straight down: attributes, window, context,
 * renderer, scene, read-back, teardown. The renderer and the engine live in an inner scope so that
 * they are gone before the context is deleted.
 */
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "backend/sdl/gl_driver.h"
#include "backend/sdl/gl_renderer.h"
#include "backend/sdl/renderer_fixture.h"
#include "host/core/scene_object.h"
#include "host/platform/input.h"
#include "host/render/mesh_renderer.h"

namespace {

// Phones give the renderer an OpenGL ES 3.0 context: the same shaders must build and draw there.
TEST(GlRendererEsTest, DrawsTheSameSceneOnAnEs3Context) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // SDL reads these attributes when it creates the window and the context, so they are set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    constexpr int kSize = 64;
    SDL_Window* window = SDL_CreateWindow("es", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          kSize, kSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    sdl::GlDriver::KeepLoaded();
    // Proves the context really is ES; on a desktop one the pixel checks could pass without trying
    // the ES path.
    EXPECT_FALSE(epoxy_is_desktop_gl());
    {
        std::string error;
        auto renderer = sdl::GlRenderer::Create(error);
        ASSERT_NE(renderer, nullptr) << error;
        host::Engine engine;
        host::Input::Current().SetScreenSize(kSize, kSize);
        host::SceneObject* cam = engine.scene().CreateObject("Camera");
        cam->SetTag("MainCamera");
        cam->node().SetPosition({0, 0, -5});
        cam->AddComponent<host::Camera>();
        host::SceneObject* box = engine.scene().CreateObject("Box");
        auto* r = box->AddComponent<host::MeshRenderer>();
        r->mesh = testing_support::MakeBoxMesh();
        auto material = std::make_shared<host::Material>();
        material->color = {1, 0, 0, 1};
        r->SetSharedMaterial(material);
        renderer->DrawScene(engine, kSize, kSize);
        const std::vector<uint8_t> pixels = renderer->ReadPixels(kSize, kSize);
        // Four bytes a pixel, row after row: (32 * 64 + 32) * 4 = 8320 is the red byte of the
        // middle pixel.
        const size_t centre = (static_cast<size_t>(kSize / 2) * kSize + kSize / 2) * 4;
        EXPECT_GT(pixels[centre], 150);  // the red box, lit
        EXPECT_LT(pixels[centre + 1], 30);
        EXPECT_EQ(renderer->lastFrameStats().drawCalls, 1);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    // Attributes belong to SDL as a whole, not to the window: the ES request must not outlive this
    // test.
    SDL_GL_ResetAttributes();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
