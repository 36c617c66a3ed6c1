#include "backend/sdl/window_runner.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "app/program_runs.h"
#include "backend/headless/recorder.h"
#include "backend/headless/script_player.h"
#include "backend/sdl/program_screenshots.h"
#include "game/game_types.h"
#include "host/core/registry.h"
#include "host/core/scene_object.h"
#include "host/core/trace.h"
#include "host/host_types.h"
#include "host/io/files.h"
#include "host/platform/ad_service.h"
#include "host/platform/input.h"
#include "host/temp_data_folder.h"
#include "host/unique_temp_folder.h"

namespace {

const std::string kSource = VIRALRUSH_SOURCE_DIR;
constexpr double kStep = 1.0 / 60.0;

// The game scene in a hidden 540 x 960 window, stepped at a fixed rate by the test.
class WindowRunnerTest : public ::testing::Test {
  protected:
    WindowRunnerTest() {
        host::RegisterHostTypes();
        RegisterGameTypes();
    }

    // Opens the window on `scene` (empty: an empty scene); the start control is tapped at 0.5 s
    // when `start` is set.
    void Open(const std::string& scene, bool start = false) {
        sdl::WindowOptions options;
        options.hidden = true;
        options.scene = scene;
        options.content = kSource + "/content";
        options.seed = 1;
        runner_ = std::make_unique<sdl::WindowRunner>(engine_, platform_, options);
        if (start) {
            ASSERT_TRUE(script_.LoadJson(
                nlohmann::json::parse(
                    R"({"events": [{"at": 0.5, "do": "tap", "object": "TapToPlay"}]})"),
                "start"));
            runner_->SetBeforeFrame(
                [this](host::Engine& e, double next) { script_.Feed(e, next); });
        }
        std::string error;
        ASSERT_TRUE(runner_->Open(error)) << error;
    }

    void Steps(double seconds) {
        for (double t = 0; t < seconds; t += kStep)
            ASSERT_TRUE(runner_->Step(kStep));
    }

    // A mouse event as SDL would queue it for the window, at window coordinates from the top-left.
    static void PushMouse(Uint32 type, int x, int y, bool held) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = held ? SDL_BUTTON_LMASK : 0;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
            e.button.clicks = 1;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void PushKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void PushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    float PlayerX() {
        host::SceneObject* player = engine_.scene().Find("Player");
        EXPECT_NE(player, nullptr);
        return player != nullptr ? player->node().position().x : 0;
    }

    host_test::TempDataFolder data_;
    sdl::DesktopPlatform platform_;
    host::Engine engine_;
    headless::ScriptPlayer script_;
    std::unique_ptr<sdl::WindowRunner> runner_;
};

TEST_F(WindowRunnerTest, MouseEventsFromSdlsQueueSteerTheRunner) {
    Open("Game", true);
    EXPECT_EQ(host::Input::Current().screenWidth(), 540);
    EXPECT_EQ(host::Input::Current().screenHeight(), 960);
    Steps(0.6);
    const float start = PlayerX();
    // Pressed below the middle (the start screen's control, laid out for a 1080-pixel width,
    // covers the middle half), dragged to the left edge: the runner goes left.
    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 760, true);
    Steps(0.1);
    PushMouse(SDL_MOUSEMOTION, 90, 760, true);
    Steps(0.8);
    const float left = PlayerX();
    EXPECT_LT(left, start - 0.5f);
    // Then across to the right.
    PushMouse(SDL_MOUSEMOTION, 470, 760, true);
    Steps(0.8);
    EXPECT_GT(PlayerX(), left + 1.0f);
    PushMouse(SDL_MOUSEBUTTONUP, 470, 760, false);
    Steps(0.1);
    EXPECT_EQ(host::Input::Current().touchCount(), 0);
}

TEST_F(WindowRunnerTest, EscapePausesAndResumesThroughTheScenesOperations) {
    Open("Game");
    Steps(0.1);
    PushKey(SDLK_ESCAPE);
    Steps(0.05);
    EXPECT_TRUE(runner_->paused());
    EXPECT_FLOAT_EQ(engine_.clock().timeScale(), 0.01f);
    PushKey(SDLK_ESCAPE);
    Steps(0.05);
    EXPECT_FALSE(runner_->paused());
    EXPECT_FLOAT_EQ(engine_.clock().timeScale(), 1.0f);
}

TEST_F(WindowRunnerTest, WithoutFocusTheGameStopsAndResumesWhereItWas) {
    Open("");
    Steps(0.1);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    const long long frames = engine_.clock().frameCount();
    const double time = engine_.clock().time();
    Steps(0.2);
    EXPECT_TRUE(runner_->suspended());
    EXPECT_EQ(engine_.clock().frameCount(), frames);
    EXPECT_DOUBLE_EQ(engine_.clock().time(), time);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Steps(0.1);
    EXPECT_FALSE(runner_->suspended());
    EXPECT_GT(engine_.clock().frameCount(), frames);
}

TEST_F(WindowRunnerTest, ClosingTheWindowQuitsThroughOnApplicationQuitWhichSaves) {
    Open("Game");
    Steps(0.2);
    // Saves of the level's set-up are heard before the quit.
    host::Files::Current().FinishWrites();
    int saves = 0;
    host::TraceListening listening([&saves](const nlohmann::ordered_json& line) {
        if (line.value("ev", "") == "save") ++saves;
    });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    const sdl::WindowSummary summary = runner_->Run();
    ASSERT_TRUE(summary.ok) << summary.error;
    EXPECT_EQ(saves, 1);
}

TEST_F(WindowRunnerTest, AnAdvertCardTakesTheMouseFromTheGameUntilItsCloseButton) {
    Open("");
    sdl::OverlayAdService& ads = platform_.ads;
    // Asked through the service, as the game asks: reaching it has the running engine deliver the
    // service's callbacks, which is also what makes the card ready.
    host::AdService::Current().LoadRewardedAd("unit");
    Steps(0.6);
    ASSERT_TRUE(ads.IsRewardedAdReady("unit"));
    ads.ShowRewardedAd("unit");
    Steps(0.1);
    ASSERT_EQ(ads.card(), sdl::OverlayAdService::Card::Rewarded);

    // A press on the card is not the game's.
    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 480, true);
    Steps(kStep);
    EXPECT_FALSE(host::Input::Current().GetMouseButton(0));
    EXPECT_EQ(host::Input::Current().touchCount(), 0);
    PushMouse(SDL_MOUSEBUTTONUP, 270, 480, false);
    Steps(kStep);
    EXPECT_EQ(ads.card(), sdl::OverlayAdService::Card::Rewarded);

    // The close button, in window coordinates from the top-left.
    const util::Rect close = sdl::OverlayAdService::CloseButtonRect(540, 960);
    const util::Vec2 centre = close.Center();
    PushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(centre.x), static_cast<int>(960 - centre.y),
              true);
    Steps(kStep);
    EXPECT_EQ(ads.card(), sdl::OverlayAdService::Card::None);
    // Once it is gone the game hears the mouse again.
    PushMouse(SDL_MOUSEBUTTONUP, 270, 480, false);
    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 480, true);
    Steps(kStep);
    EXPECT_TRUE(host::Input::Current().GetMouseButton(0));
}

// What reaches the game past the input model in a window is recorded too: the pause the
// window calls on Escape, the presses its advert card takes, and each frame's real time.
TEST_F(WindowRunnerTest, ARecordingKeepsThePauseTheCardsPressesAndEachFrameTime) {
    Open("Game");
    headless::Recorder recorder(data_.path() / "run.json");
    std::string error;
    ASSERT_TRUE(recorder.Start(error)) << error;
    recorder.Attach(engine_);
    sdl::WindowRunner::Observer observer;
    observer.frame = [&](double dt) { recorder.NoteFrame(dt); };
    observer.call = [&](const host::Component& c, const std::string& op) {
        recorder.NoteCall(c, op);
    };
    observer.overlayPress = [&](util::Vec2 p, int w, int h) { recorder.NoteOverlayPress(p, w, h); };
    runner_->SetObserver(observer);

    ASSERT_TRUE(runner_->Step(1.0 / 30));
    PushKey(SDLK_ESCAPE);
    ASSERT_TRUE(runner_->Step(1.0 / 90));
    sdl::OverlayAdService& ads = platform_.ads;
    ads.LoadRewardedAd("unit");
    Steps(0.6);
    ads.ShowRewardedAd("unit");
    Steps(0.1);
    ASSERT_EQ(ads.card(), sdl::OverlayAdService::Card::Rewarded);
    const util::Vec2 close = sdl::OverlayAdService::CloseButtonRect(540, 960).Center();
    PushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(close.x), static_cast<int>(960 - close.y),
              true);
    Steps(kStep);
    ASSERT_EQ(ads.card(), sdl::OverlayAdService::Card::None);

    const nlohmann::json script = recorder.Script();
    ASSERT_TRUE(script["frames"].is_array());
    EXPECT_EQ(script["frames"][0], 1.0 / 30);
    EXPECT_EQ(script["frames"][1], 1.0 / 90);
    const auto has = [&](const nlohmann::json& wanted) {
        for (const auto& e : script["events"]) {
            bool all = true;
            for (const auto& [k, v] : wanted.items())
                all = all && e.contains(k) && e[k] == v;
            if (all) return true;
        }
        return false;
    };
    EXPECT_TRUE(has({{"frame", 1}, {"do", "key"}, {"key", "Escape"}})) << script.dump();
    EXPECT_TRUE(has({{"frame", 1}, {"do", "call"}, {"operation", "OnGamePaused"}}))
        << script.dump();
    EXPECT_TRUE(has({{"do", "overlay"}, {"width", 540}, {"height", 960}})) << script.dump();
    // The press was the card's, so the game never heard it.
    EXPECT_FALSE(has({{"do", "mouse"}, {"phase", "down"}})) << script.dump();
}

// The window's frames come as fast as the display allows, so no two runs have the same frame
// times; the recording keeps them and the headless replay steps by them. The trace lines that
// tell of this machine's audio device are the window's alone.
TEST(WindowRecording, AScriptedWindowRunReplaysHeadlessToTheSameTrace) {
    const host_test::UniqueTempFolder work("viralrush-window-replay-");
    const std::string w = work.path().string();
    const std::string content = " --content " + kSource + "/content";
    int status = 0;
    const std::string played = sdl_test::RunProgram(
        "--script " + kSource + "/content/scripts/test_level_2.json --seconds 4" + content +
            " --record " + w + "/run.json --trace " + w + "/played.jsonl --data-dir " + w + "/a",
        status);
    ASSERT_EQ(status, 0) << played;
    std::ifstream in(w + "/run.json");
    const nlohmann::json recording = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(recording.is_object()) << played;
    EXPECT_EQ(recording["screen"], nlohmann::json::array({540, 960}));
    ASSERT_TRUE(recording["frames"].is_array());
    const nlohmann::json& frames = recording["frames"];
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(),
                            [&](const nlohmann::json& dt) { return dt != frames.front(); }));

    const std::string replayed =
        program_test::Run(VIRALRUSH_BINARY,
                          "--headless --script " + w + "/run.json" + content + " --trace " + w +
                              "/replayed.jsonl --data-dir " + w + "/b",
                          status);
    ASSERT_EQ(status, 0) << replayed;
    auto original = program_test::GameTrace(w + "/played.jsonl");
    std::erase_if(original, [](const std::string& line) {
        return line.find(R"("ev":"log")") != std::string::npos &&
               line.find(R"("text":"audio:)") != std::string::npos;
    });
    const auto replay = program_test::GameTrace(w + "/replayed.jsonl");
    ASSERT_GT(original.size(), 20u);
    EXPECT_EQ(program_test::FirstDifference(original, replay), -1) << "played:\n"
                                                                   << played << "replayed:\n"
                                                                   << replayed;
}

}  // namespace
