// Times the desktop renderer on the track tour: the game scene played headless by the tour's
// script (content/scripts/test_level_2.json, 19 s of game time at 1/60 s a frame) and every frame
// drawn into a hidden 540 x 960 window, waiting for the GL driver to finish each one. Prints the
// frames per second of the drawing alone, the median and worst frame times, and the draw calls
// and triangles of the frames. It needs a display: under CI, run it through xvfb-run with
// LIBGL_ALWAYS_SOFTWARE=1 (llvmpipe). See docs/performance.md, section "Window".
//   viralrush_render_bench [--reference] [--png FILE [SECONDS]]
// --reference draws the scene of tools/reference_scene.h instead of the game's; FILE receives the
// frame at SECONDS (default: the last one), to look at.
#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "backend/headless/headless_platform.h"
#include "backend/headless/headless_runner.h"
#include "backend/headless/script_player.h"
#include "backend/sdl/gl_renderer.h"
#include "game/game_types.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/host_types.h"
#include "host/io/files.h"
#include "host/platform/input.h"
#include "reference_scene.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr double kSeconds = 19;

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path source = VIRALRUSH_SOURCE_DIR;
    int arg = 1;
    const bool reference = arg < argc && std::string(argv[arg]) == "--reference";
    if (reference) ++arg;
    const std::string png =
        arg + 1 < argc && std::string(argv[arg]) == "--png" ? argv[arg + 1] : "";
    double pngAt = arg + 2 < argc ? std::atof(argv[arg + 2]) : kSeconds;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        SDL_CreateWindow("render bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                         kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "no GL context: %s\n", SDL_GetError());
        return 1;
    }
    int status = 1;
    {
        std::string error;
        const auto createStart = std::chrono::steady_clock::now();
        auto renderer = sdl::GlRenderer::Create(error);
        const double createMs = std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - createStart)
                                    .count();
        if (!renderer) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        const fs::path data = fs::temp_directory_path() / "viralrush-render-bench";
        fs::remove_all(data);
        fs::create_directories(data);
        host::Files::Current().SetDataFolder(data.string());
        host::Log::SetConsoleEnabled(false);
        host::RegisterHostTypes();
        RegisterGameTypes();
        headless::ScriptPlayer script;
        headless::HeadlessPlatform platform;
        host::Engine engine;
        headless::RunOptions options;
        options.seconds = kSeconds;
        options.scene = "Game";
        options.content = source / "content";
        options.seed = 1;
        headless::HeadlessRunner runner(engine, options);
        runner.SetScript(&script);
        host::SceneObject* referenceRunner = nullptr;
        if (reference) {
            engine.LoadEmptyScene("Reference");
            referenceRunner = render_bench::BuildReferenceScene(engine);
        } else if (!script.Load(source / "content/scripts/test_level_2.json") ||
                   !runner.Prepare(error)) {
            std::fprintf(stderr, "the track tour does not load: %s\n", error.c_str());
            return 1;
        }
        host::Input::Current().SetScreenSize(kWidth, kHeight);
        std::vector<double> frameMs;
        std::vector<double> drawCalls, triangles;
        const int frames = static_cast<int>(kSeconds / options.step);
        for (int i = 0; i < frames; ++i) {
            if (reference) {
                engine.Frame(options.step);
                render_bench::MoveAlong(engine, *referenceRunner, engine.clock().time());
            } else {
                runner.Step();
            }
            const auto start = std::chrono::steady_clock::now();
            renderer->DrawScene(engine, kWidth, kHeight);
            glFinish();
            const auto end = std::chrono::steady_clock::now();
            frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            drawCalls.push_back(renderer->lastFrameStats().drawCalls);
            triangles.push_back(static_cast<double>(renderer->lastFrameStats().triangles));
            if (!png.empty() && (i + 1 == frames || (i + 1) * options.step >= pngAt)) {
                const std::vector<uint8_t> pixels = renderer->ReadPixels(kWidth, kHeight);
                stbi_write_png(png.c_str(), kWidth, kHeight, 4, pixels.data(), kWidth * 4);
                pngAt = kSeconds * 2;
            }
        }
        // The first frames of a context pay for the driver compiling its shader variants and for
        // the uploads; they are reported apart from the steady frames.
        constexpr size_t kWarmUp = 60;
        const std::vector<double> steady(frameMs.begin() + static_cast<std::ptrdiff_t>(kWarmUp),
                                         frameMs.end());
        const double median = Percentile(steady, 0.5);
        std::printf("%d frames at %dx%d (%s), renderer made in %.1f ms, first frame %.1f ms\n",
                    frames, kWidth, kHeight,
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)), createMs,
                    frameMs.front());
        std::printf(
            "%.1f fps, frame %.2f ms median, %.2f ms 99th percentile, %.2f ms worst after "
            "the first second, %.0f draw calls median, %.0f most, %.0f triangles median\n",
            1000.0 / median, median, Percentile(steady, 0.99), Percentile(steady, 1.0),
            Percentile(drawCalls, 0.5), Percentile(drawCalls, 1.0), Percentile(triangles, 0.5));
        host::Log::SetConsoleEnabled(true);
        host::Files::Current().SetDataFolder("");
        status = 0;
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
