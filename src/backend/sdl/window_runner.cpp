/*
 * Opens an SDL window with an OpenGL context and drives the engine through it frame by frame. Open
 * takes over SDL's video, makes the window, the context and the renderer in that order and loads
 * the scene; Step then handles the queued events, picks the length of the frame and hands it to
 * RunFrame. The engine reaches Draw through the RenderPhase service while its frame runs, and
 * RunFrame swaps the buffers afterwards. The flags closed_, suspended_ and screenshotDone_, set by
 * events and by Draw, decide whether Step goes on.
 */
#include "backend/sdl/window_runner.h"

#include <fmt/core.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "backend/sdl/gl_driver.h"
#include "backend/sdl/screenshot.h"
#include "host/audio/audio_output.h"
#include "host/core/log.h"
#include "host/core/registry.h"
#include "host/core/scene_object.h"
#include "host/io/files.h"
#include "host/platform/input.h"
#include "util/random.h"

namespace sdl {
namespace {

// The step of a run that takes a screenshot at a game time: the same pictures on every machine.
constexpr double kScreenshotStep = 1.0 / 60.0;
// How long a suspended window sleeps between looks at its events.
constexpr int kSuspendedWaitMs = 100;

// Draws the frame at the engine's render step (after LateUpdate, before the end-of-frame
// routines), which the engine runs as a phase of its services.
class RenderPhase final : public host::EngineService {
  public:
    explicit RenderPhase(host::Engine&) {}
    void OnPhase(host::FramePhase phase) override {
        if (phase == host::FramePhase::Render && draw) draw();
    }
    // Empty until WindowRunner::Open sets it and again after the runner's destructor; OnPhase then
    // draws nothing.
    std::function<void()> draw;
};

// The scene's pause and resume operations, by the names the game registers them under.
struct PauseOperations {
    const char* pause;
    const char* resume;
};
constexpr PauseOperations kPauseOperations[] = {
    {"OnGamePaused", "OnGameResumed"},
    {"PauseGame", "ResumeGame"},
};

// The first active component that registers one of the pairs, and the pair.
host::Component* FindPauseComponent(host::Engine& engine, const PauseOperations*& pair) {
    host::Component* found = nullptr;
    engine.scene().VisitHierarchy(false, [&](host::SceneObject& o) {
        for (const auto& c : o.components()) {
            const host::TypeInfo* info = c->typeInfo();
            // Disabled components and those without type information are passed over, so they
            // cannot answer Escape.
            if (info == nullptr || !c->enabled()) continue;
            for (const PauseOperations& p : kPauseOperations) {
                // Both names must be registered, so that a scene paused through a pair also has
                // the operation to resume it. `pair` is written only together with `found`.
                if (info->FindOperation(p.pause) && info->FindOperation(p.resume)) {
                    found = c.get();
                    pair = &p;
                    return false;
                }
            }
        }
        return true;
    });
    return found;
}

double Seconds(uint64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Set while SDL's video runs because VideoAvailable started it and no window has taken it over.
bool videoStartedByCheck = false;

}  // namespace

WindowRunner::WindowRunner(host::Engine& engine, DesktopPlatform& platform, WindowOptions options)
    : engine_(engine), platform_(platform), options_(std::move(options)) {}

// The hook goes first because it holds `this` and the engine outlives the runner. The renderer
// goes while its GL context still exists, then the context, the window and SDL's video. Each step
// checks what was made, so this also cleans up after an Open that failed halfway.
WindowRunner::~WindowRunner() {
    if (RenderPhase* phase = engine_.FindService<RenderPhase>()) phase->draw = nullptr;
    renderer_.reset();
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (sdlStarted_) {
        host::Files::Current().SetWriteDelivery(host::WriteDelivery::AfterFixedFrames);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool WindowRunner::VideoAvailable(std::string& why) {
    // Without a desktop session SDL may still start on a console or an off-screen driver, where
    // nobody would see the window; a driver asked for by name is taken as meant.
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as not set.
        return value != nullptr && *value != '\0';
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    // SDL counts the starts of a subsystem, so a second check must not add one that no window
    // would take over.
    if (videoStartedByCheck) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return false;
    }
    // Kept up for the window that follows: starting SDL's video again costs tens of
    // milliseconds of the start.
    videoStartedByCheck = true;
    return true;
}

bool WindowRunner::Open(std::string& error) {
    if (open_) return true;
    // The window takes over the start of the availability check, if there was one.
    if (!videoStartedByCheck && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    // The one start now belongs to this runner: with sdlStarted_ set, the destructor makes the
    // matching SDL_QuitSubSystem call.
    videoStartedByCheck = false;
    sdlStarted_ = true;
    // Saves are delivered as they finish; no frame waits for the disk.
    if (!options_.fixedWriteDelivery)
        host::Files::Current().SetWriteDelivery(host::WriteDelivery::WhenReady);
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Viral Rush", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, flags);
    if (window_ == nullptr) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return false;
    }
    GlDriver::KeepLoaded();
    // A screenshot run steps at a fixed rate and need not wait for the display.
    if (options_.screenshot.empty() && SDL_GL_SetSwapInterval(1) != 0) {
        host::Log::Info(std::string("no vsync: ") + SDL_GetError());
    }
    // Interval 0 presents at once, so a screenshot run goes through its frames as fast as they can
    // be drawn.
    if (options_.screenshot.empty() == false) SDL_GL_SetSwapInterval(0);
    std::string rendererError;
    renderer_ = GlRenderer::Create(rendererError);
    if (renderer_ == nullptr) {
        error = "the renderer cannot start: " + rendererError;
        return false;
    }
    // Needs the window, and comes before the scene loads so that the input model already has the
    // screen size in pixels by then.
    UpdateGeometry();
    if (audioFactory_) {
        std::string warning;
        std::unique_ptr<host::AudioSink> sink = audioFactory_(warning);
        if (sink != nullptr) {
            engine_.Service<host::AudioOutput>().SetSink(std::move(sink));
        } else {
            host::Log::Warning(warning.empty() ? "no audio device; the game plays silently"
                                               : warning);
        }
    }
    // Captures `this`, which is why the destructor has to empty the hook.
    engine_.Service<RenderPhase>().draw = [this] { Draw(); };
    engine_.SetContentFolder(options_.content);
    // Seeded before the scene loads, so that random numbers drawn from the global generator during
    // loading follow the seed too.
    if (options_.seed) util::Random::SeedGlobal(*options_.seed);
    if (options_.scene.empty()) {
        engine_.LoadEmptyScene("Empty");
    } else {
        // A single load error fails the whole Open; the message gives the number of errors and the
        // text of the first.
        const std::vector<host::LoadError> errors = engine_.LoadScene(options_.scene);
        if (!errors.empty()) {
            error = std::to_string(errors.size()) + " error(s) loading scene '" + options_.scene +
                    "'; first: " + errors.front().ToString();
            return false;
        }
    }
    open_ = true;
    // Taken after loading, so that the first frame is not charged with the time the scene took to
    // load.
    lastTick_ = SDL_GetPerformanceCounter();
    return true;
}

// When Open fails, the summary comes back with `ok` false and the reason in `error`. The real time
// is counted from after Open, so it leaves out the start and the loading.
WindowSummary WindowRunner::Run() {
    WindowSummary summary;
    if (!Open(summary.error)) return summary;
    const uint64_t start = SDL_GetPerformanceCounter();
    while (Step()) {
    }
    engine_.Quit();
    summary.ok = true;
    summary.frames = engine_.clock().frameCount();
    summary.gameSeconds = engine_.clock().time();
    summary.realSeconds = Seconds(SDL_GetPerformanceCounter() - start);
    return summary;
}

bool WindowRunner::Step(std::optional<double> dt) {
    if (!open_) return false;
    // The frame cap counts from here, so time spent on events is part of the frame's budget.
    frameStartTick_ = SDL_GetPerformanceCounter();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e);
    if (Finished()) return false;
    const uint64_t now = SDL_GetPerformanceCounter();
    if (suspended_) {
        // The time away is not the game's: it resumes where it stopped.
        lastTick_ = now;
        // Zero means there is no earlier frame to measure from; otherwise the time away would
        // enter the statistics as one very long frame.
        lastPresentTick_ = 0;
        // With a null event SDL only waits and leaves the event queued for the next pass to poll.
        // A caller that passes `dt` sets its own pace and is not held up.
        if (!dt) SDL_WaitEventTimeout(nullptr, kSuspendedWaitMs);
        return true;
    }
    double frame = Seconds(now - lastTick_);
    if (!options_.screenshot.empty()) frame = kScreenshotStep;
    // A `dt` from the caller wins over the fixed screenshot step, which wins over the measured
    // time.
    if (dt) frame = *dt;
    lastTick_ = now;
    RunFrame(frame);
    if (!dt && options_.screenshot.empty()) WaitForFrameCap();
    // Asked again because the frame itself may have written the screenshot or reached the time
    // limit.
    return !Finished();
}

// The hook runs first and may act on the game, then the observer hears the step, then the engine
// runs it, with Draw inside Frame. With a clock at 2.0 s and a `dt` of 0.5, the hook is told 2.5.
void WindowRunner::RunFrame(double dt) {
    if (beforeFrame_) beforeFrame_(engine_, engine_.clock().unscaledTime() + dt);
    if (observer_.frame) observer_.frame(dt);
    engine_.Frame(dt);
    SDL_GL_SwapWindow(window_);
    // Frame times are real ones, also when the game steps at a fixed rate.
    const uint64_t presented = SDL_GetPerformanceCounter();
    // The first frame, and the first after a suspension, has no earlier present to measure from
    // and counts as `dt`.
    const double real = lastPresentTick_ == 0 ? dt : Seconds(presented - lastPresentTick_);
    lastPresentTick_ = presented;
    if (!options_.stats) return;
    if (!presentedOnce_) {
        presentedOnce_ = true;
        const std::chrono::duration<double, std::milli> cold =
            std::chrono::steady_clock::now() - options_.startedAt;
        Print(fmt::format("first frame presented {:.0f} ms after start", cold.count()));
    }
    stats_.Add(real, lastDraw_);
    if (std::optional<std::string> line = stats_.TakeLine()) Print(*line);
}

void WindowRunner::Draw() {
    renderer_->DrawScene(engine_, geometry_.pixelWidth, geometry_.pixelHeight);
    platform_.Draw(*renderer_, geometry_.pixelWidth, geometry_.pixelHeight);
    lastDraw_ = renderer_->lastFrameStats();
    if (options_.screenshot.empty() || screenshotDone_) return;
    // The small margin catches rounding: a time built up from steps of 1/60 s may land a hair
    // under the time asked for, which would put the picture one frame late.
    if (engine_.clock().time() + 1e-9 < options_.screenshotAt) return;
    std::string error;
    if (WriteScreenshot(options_.screenshot, error)) {
        Print("screenshot at " + fmt::format("{:.2f}", engine_.clock().time()) +
              " s: " + options_.screenshot.string());
    } else {
        host::Log::Error("screenshot: " + error);
    }
    // Set after a failed write too, so the run ends instead of trying again on each frame.
    screenshotDone_ = true;
}

bool WindowRunner::WriteScreenshot(const std::filesystem::path& file, std::string& error) {
    const std::vector<uint8_t> pixels =
        renderer_->ReadPixels(geometry_.pixelWidth, geometry_.pixelHeight);
    return WritePng(file, pixels, geometry_.pixelWidth, geometry_.pixelHeight, error);
}

void WindowRunner::WaitForFrameCap() {
    const int target = engine_.clock().targetFrameRate();
    if (target <= 0) return;
    const double budget = 1.0 / target;
    const double spent = Seconds(SDL_GetPerformanceCounter() - frameStartTick_);
    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000));
}

bool WindowRunner::Finished() const {
    if (closed_ || screenshotDone_) return true;
    if (options_.seconds && engine_.clock().time() + 1e-9 >= *options_.seconds) return true;
    return stopWhen_ && stopWhen_();
}

// Quit and window events end here. Keys do not: after HandleKey they still go on to the
// translator, so the game hears Escape and the function keys as well.
void WindowRunner::HandleEvent(const SDL_Event& e) {
    host::Input& input = engine_.Service<host::Input>();
    switch (e.type) {
        case SDL_QUIT:
            closed_ = true;
            return;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(e.window);
            return;
        case SDL_KEYDOWN:
            HandleKey(e.key);
            break;
        default:
            break;
    }
    // A press an overlay takes is the overlay's alone; while one covers the window, the game
    // hears no pointer at all.
    const bool pointer = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                         e.type == SDL_MOUSEMOTION || e.type == SDL_FINGERDOWN ||
                         e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION;
    if (pointer) {
        const std::optional<util::Vec2> press = InputTranslator::PressPosition(e, geometry_);
        const bool down = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN;
        const int w = geometry_.pixelWidth;
        const int h = geometry_.pixelHeight;
        if (press && down && platform_.TakesPress(*press, w, h)) {
            // Drops a finger the game may still be following, since the events that belong to this
            // press may no longer reach it.
            translator_.CancelFinger(input);
            if (observer_.overlayPress) observer_.overlayPress(*press, w, h);
            platform_.Press(*press, w, h);
            return;
        }
        if (platform_.Modal()) {
            translator_.CancelFinger(input);
            return;
        }
    }
    translator_.Feed(e, geometry_, input);
}

void WindowRunner::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // A window made hidden on purpose must not suspend its run by reporting that it is
            // hidden.
            if (options_.hidden && e.event == SDL_WINDOWEVENT_HIDDEN) return;
            suspended_ = true;
            // The release may happen while another window has the focus and never arrive here,
            // which would leave the finger down in the game.
            translator_.CancelFinger(engine_.Service<host::Input>());
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            suspended_ = false;
            return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateGeometry();
            return;
        case SDL_WINDOWEVENT_CLOSE:
            closed_ = true;
            return;
        default:
            return;
    }
}

void WindowRunner::HandleKey(const SDL_KeyboardEvent& e) {
    // Without this, holding Escape down would pause and resume over and over.
    if (e.repeat != 0) return;
    switch (e.keysym.sym) {
        case SDLK_ESCAPE:
            TogglePause();
            return;
        case SDLK_F11:
            ToggleFullscreen();
            return;
        case SDLK_F12: {
            // Unlike the screenshot from the options, this one leaves screenshotDone_ alone, so
            // the run goes on.
            const std::filesystem::path file = NextScreenshotFile(options_.screenshotFolder);
            std::string error;
            if (WriteScreenshot(file, error)) {
                Print("screenshot: " + file.string());
            } else {
                host::Log::Error("screenshot: " + error);
            }
            return;
        }
        default:
            return;
    }
}

// Looks the component up afresh on each press, since the scene may have changed. The observer is
// told before the call, and paused_ flips only when the call succeeds, so after a failure the next
// press tries the same operation again.
void WindowRunner::TogglePause() {
    const PauseOperations* pair = nullptr;
    host::Component* target = FindPauseComponent(engine_, pair);
    if (target == nullptr) {
        if (!warnedNoPause_)
            host::Log::Info("this scene has no pause operations; Escape does nothing");
        warnedNoPause_ = true;
        return;
    }
    const char* operation = paused_ ? pair->resume : pair->pause;
    if (observer_.call) observer_.call(*target, operation);
    if (host::CallOperation(*target, operation)) paused_ = !paused_;
}

void WindowRunner::ToggleFullscreen() {
    // SDL's desktop fullscreen value includes the plain fullscreen bit, so either kind of
    // fullscreen counts as full here.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    UpdateGeometry();
}

// The two sizes differ on a high-density display: at a scale of 2, a window of 540 x 960 has 1080
// x 1920 pixels. Each side is held at 1 or more, so no zero size reaches the renderer, the
// overlays or the input model.
void WindowRunner::UpdateGeometry() {
    SDL_GetWindowSize(window_, &geometry_.windowWidth, &geometry_.windowHeight);
    SDL_GL_GetDrawableSize(window_, &geometry_.pixelWidth, &geometry_.pixelHeight);
    if (geometry_.windowWidth < 1) geometry_.windowWidth = 1;
    if (geometry_.windowHeight < 1) geometry_.windowHeight = 1;
    if (geometry_.pixelWidth < 1) geometry_.pixelWidth = 1;
    if (geometry_.pixelHeight < 1) geometry_.pixelHeight = 1;
    engine_.Service<host::Input>().SetScreenSize(geometry_.pixelWidth, geometry_.pixelHeight);
}

void WindowRunner::Print(const std::string& line) const {
    fmt::print("{}\n", line);
    // Output to a pipe or a file is buffered in blocks; the flush lets a reader see the line at
    // once.
    std::fflush(stdout);
}

}  // namespace sdl
