#include "backend/headless/headless_runner.h"

#include <chrono>

#include "host/core/log.h"
#include "host/platform/input.h"
#include "util/random.h"

namespace headless {

HeadlessRunner::HeadlessRunner(host::Engine& engine, RunOptions options)
    : engine_(engine), options_(std::move(options)) {}

bool HeadlessRunner::Prepare(std::string& error) {
    engine_.SetContentFolder(options_.content);
    if (options_.seed) util::Random::SeedGlobal(*options_.seed);
    if (options_.screen) {
        engine_.Service<host::Input>().SetScreenSize(options_.screen->first,
                                                     options_.screen->second);
    }
    if (options_.scene.empty()) {
        engine_.LoadEmptyScene("Empty");
        return true;
    }
    const std::vector<host::LoadError> errors = engine_.LoadScene(options_.scene);
    if (errors.empty()) return true;
    error = std::to_string(errors.size()) + " error(s) loading scene '" + options_.scene +
            "'; first: " + errors.front().ToString();
    return false;
}

void HeadlessRunner::Step() {
    const double dt = script_ != nullptr && script_->hasFrames()
                          ? script_->FrameTime(engine_.clock().frameCount())
                          : options_.step;
    if (script_ != nullptr) script_->Feed(engine_, engine_.clock().unscaledTime() + dt);
    if (bot_ != nullptr) bot_->Feed(engine_);
    // The bot learns that the game went on from its last level only before a frame; that frame
    // would already set up a level it was not asked to play.
    if (bot_ != nullptr && bot_->done()) return;
    if (onFrame_) onFrame_(dt);
    engine_.Frame(dt);
}

bool HeadlessRunner::FramesLeft() const {
    return script_ == nullptr || !script_->hasFrames() ||
           engine_.clock().frameCount() < script_->frameCount();
}

RunSummary HeadlessRunner::Run() {
    RunSummary summary;
    const auto start = std::chrono::steady_clock::now();
    RunReport report(onLevel_);
    if (!Prepare(summary.error)) return summary;
    while (engine_.clock().time() + 1e-9 < options_.seconds && !(bot_ != nullptr && bot_->done()) &&
           FramesLeft()) {
        const double before = engine_.clock().time();
        Step();
        // Game time stopped (time scale 0) must not hang a headless run: real time bounds it too.
        if (engine_.clock().time() == before &&
            engine_.clock().unscaledTime() >= options_.seconds * 4 + 60) {
            host::Log::Warning("Game time stands still; the headless run stops on real time");
            break;
        }
    }
    // What the recorded run did after its last frame (the bot's last call, say) happened
    // before it quit.
    if (script_ != nullptr && script_->hasFrames() && !FramesLeft()) {
        script_->Feed(engine_, engine_.clock().unscaledTime());
    }
    engine_.Quit();
    const auto end = std::chrono::steady_clock::now();
    summary.ok = true;
    summary.frames = engine_.clock().frameCount();
    summary.gameSeconds = engine_.clock().time();
    summary.realMilliseconds = std::chrono::duration<double, std::milli>(end - start).count();
    report.Finish();
    summary.totals = report.totals();
    summary.events = report.eventCounts();
    return summary;
}

}  // namespace headless
