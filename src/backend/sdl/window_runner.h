// The desktop backend's frame loop: one SDL window with an OpenGL context, the game scene drawn
// by GlRenderer, input from SDL's event queue, the phone services' stand-ins over the game.
//
// Each pass of the loop:
// 1. SDL's events: input goes to the engine's input model (InputTranslator) unless an overlay
//    takes it; the window's own keys act (Escape pauses and resumes through the scene's pause
//    operations, F11 toggles fullscreen, F12 writes a screenshot); a close quits.
// 2. While the window has focus and is not minimised, one frame of the real time since the last
//    one (the engine caps the game's delta), drawn in the engine's render phase, overlays on top,
//    then presented with vsync; the game's target frame rate, when it sets one, is a cap. Without
//    focus nothing advances, as a phone suspends an app, and the time away is not counted.
// With a screenshot time the frames advance at a fixed 1/60 s instead, so the picture at a
// given game time is the same on every machine; the run ends once it is written.
#pragma once

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/sdl/desktop_platform.h"
#include "backend/sdl/frame_stats.h"
#include "backend/sdl/gl_renderer.h"
#include "backend/sdl/input_translator.h"
#include "host/audio/audio_sink.h"
#include "host/core/engine.h"

namespace sdl {

struct WindowOptions {
    int width = 540;  // the window's size in points; the game sees its drawable in pixels
    int height = 960;
    bool fullscreen = false;
    bool hidden = false;         // tests: the window is made but never shown
    bool stats = false;          // print FrameStats' line once a second
    std::string scene = "Game";  // empty: an empty scene
    std::filesystem::path content = "content";
    std::optional<uint64_t> seed;
    std::optional<double> seconds;     // end the run at this game time
    std::filesystem::path screenshot;  // with screenshotAt: write this PNG, then end the run
    double screenshotAt = 0;           // game seconds
    std::filesystem::path screenshotFolder = "screenshots";  // where F12 writes
    // Saves are delivered a fixed number of frames after they are asked for, as in a headless
    // run, rather than as soon as they are written: a recorded run then replays exactly.
    bool fixedWriteDelivery = false;
    // When the program started, for the cold start figure `--stats` prints after the first
    // presented frame.
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
};

struct WindowSummary {
    bool ok = false;
    std::string error;
    long long frames = 0;
    double gameSeconds = 0;
    double realSeconds = 0;
};

class WindowRunner {
  public:
    // Called before each frame with the unscaled time that frame will have (scripts, the bot).
    using BeforeFrame = std::function<void(host::Engine&, double realTimeOfNextFrame)>;
    // Makes the audio sink; nullptr with a warning when there is no audio device.
    using AudioSinkFactory = std::function<std::unique_ptr<host::AudioSink>(std::string& warning)>;

    WindowRunner(host::Engine& engine, DesktopPlatform& platform, WindowOptions options);
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    // Whether there is a display to open a window on: a desktop session (DISPLAY or
    // WAYLAND_DISPLAY, or a driver named by SDL_VIDEODRIVER) and SDL's video starts on it; why
    // not in `why`. When it is, SDL's video is left running for the next window to take over.
    static bool VideoAvailable(std::string& why);

    void SetBeforeFrame(BeforeFrame hook) { beforeFrame_ = std::move(hook); }
    void SetAudioSinkFactory(AudioSinkFactory factory) { audioFactory_ = std::move(factory); }
    // Hears what reaches the game from outside the input model, for a recording: the real
    // seconds of each frame just before it runs, the scene operations the window calls (the
    // pause), and each press its overlays take (at a point of a w x h pixel screen).
    struct Observer {
        std::function<void(double dt)> frame;
        std::function<void(const host::Component&, const std::string& operation)> call;
        std::function<void(util::Vec2, int w, int h)> overlayPress;
    };
    void SetObserver(Observer observer) { observer_ = std::move(observer); }
    // The run also ends once this says so (the bot has played its levels).
    void SetStopWhen(std::function<bool()> stop) { stopWhen_ = std::move(stop); }

    // Opens the window, its context and the renderer, installs the audio sink and loads the
    // scene. False with the reason in `error`.
    bool Open(std::string& error);
    // Opens (unless open) and loops until the window is closed, the game quits, the time is up or
    // the screenshot is written; the game's OnApplicationQuit runs at the end.
    WindowSummary Run();
    // One pass of the loop with a frame of `dt` real seconds (none: the time since the last).
    // False once the run is over.
    bool Step(std::optional<double> dt = std::nullopt);

    // Writes the frame last drawn as a PNG; false with the reason in `error`.
    bool WriteScreenshot(const std::filesystem::path& file, std::string& error);

    bool paused() const { return paused_; }        // by Escape, through the scene's operations
    bool suspended() const { return suspended_; }  // no focus, or minimised
    const WindowGeometry& geometry() const { return geometry_; }
    SDL_Window* window() const { return window_; }
    GlRenderer& renderer() { return *renderer_; }

  private:
    void HandleEvent(const SDL_Event& e);
    void HandleWindowEvent(const SDL_WindowEvent& e);
    void HandleKey(const SDL_KeyboardEvent& e);
    void TogglePause();
    void ToggleFullscreen();
    void UpdateGeometry();
    void RunFrame(double dt);
    void Draw();
    void WaitForFrameCap();
    bool Finished() const;
    void Print(const std::string& line) const;

    host::Engine& engine_;
    DesktopPlatform& platform_;
    WindowOptions options_;
    BeforeFrame beforeFrame_;
    AudioSinkFactory audioFactory_;
    std::function<bool()> stopWhen_;
    Observer observer_;

    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    InputTranslator translator_;
    WindowGeometry geometry_;
    FrameStats stats_;
    DrawStats lastDraw_;

    bool open_ = false;
    bool closed_ = false;
    bool paused_ = false;
    bool suspended_ = false;
    bool screenshotDone_ = false;
    bool warnedNoPause_ = false;
    bool presentedOnce_ = false;
    uint64_t lastTick_ = 0;
    uint64_t frameStartTick_ = 0;
    uint64_t lastPresentTick_ = 0;
};

}  // namespace sdl
