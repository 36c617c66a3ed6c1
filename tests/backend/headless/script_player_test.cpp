/*
 * Plays scripts of touches, taps, calls and field changes through a headless run and checks what
 * reached the scene, and when. A Probe component writes what it sees into the trace, and Run sets
 * up a fresh platform, engine and runner, plays the script and returns the probe's events. The
 * same path serves recordings: a scripted run is recorded, loaded as a script and played again,
 * and the two event lists must be equal. The remaining tests load a recording that was cut short
 * and scripts that must be refused.
 */
#include "backend/headless/script_player.h"

#include <fstream>

#include "backend/headless/headless_platform.h"
#include "backend/headless/headless_runner.h"
#include "backend/headless/recorder.h"
#include "host/core/trace.h"
#include "host/engine_fixture.h"
#include "host/host_types.h"
#include "host/platform/input.h"
#include "host/temp_data_folder.h"

namespace {

// Writes what the finger does each frame and counts pokes, both into the trace.
class Probe : public host::Component {
  public:
    int startPoke = 0;  // poked with this in Start when set
    void Start() override {
        if (startPoke != 0) Poke(startPoke);
    }
    void Update() override {
        const host::Input& input = host::Input::Current();
        // GetTouch is asked for only once there is a touch to return.
        if (input.touchCount() == 0) return;
        const host::Touch t = input.GetTouch();
        // A finger held still would otherwise add an event in every frame, and the tests count
        // events exactly.
        if (t.phase == host::TouchPhase::Stationary) return;
        // The phase is stored as its number, which the tests compare: 0 Began, 1 Moved, 3 Ended.
        host::Trace::Current().Emit(
            "probe",
            {{"phase", static_cast<int>(t.phase)}, {"x", t.position.x}, {"y", t.position.y}});
    }
    void Poke(int amount) { host::Trace::Current().Emit("poke", {{"amount", amount}}); }
    // The names given here are the ones the scene's button and the scripts' "set" and "call"
    // entries use, so renaming one means changing the JSON too.
    static void Describe(host::TypeBuilder<Probe>& t) {
        t.Field("startPoke", &Probe::startPoke);
        t.Operation("Poke", &Probe::Poke);
    }
};

class ScriptPlayerTest : public ::testing::Test {
  protected:
    ScriptPlayerTest() {
        host::RegisterHostTypes();
        host::Registry::Global().Register<Probe>("Probe", &Probe::Describe);
        std::filesystem::create_directories(content.path() / "scenes");
        // The button's onClick calls Poke with 7 on the object with id 1, the Manager. The
        // scripts' own calls use other amounts, so the amount tells where a poke came from.
        std::ofstream(content.path() / "scenes" / "probe.json") << R"({"objects": [
            {"name": "Manager", "id": 1, "components": [{"type": "Probe"}]},
            {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
                {"name": "Start", "components": [
                    {"type": "RectTransform", "fields": {"sizeDelta": [200, 80]}},
                    {"type": "UIImage"},
                    {"type": "UIButton", "fields": {"onClick": [
                        {"target": {"ref": 1}, "operation": "Poke", "args": [7]}]}}]}]}]})";
    }

    std::vector<nlohmann::json> Run(const std::string& script,
                                    headless::Recorder* recorder = nullptr) {
        headless::ScriptPlayer player;
        // A script that fails to load marks the test as failed, but the run still goes ahead.
        EXPECT_TRUE(player.LoadJson(nlohmann::json::parse(script), "test"));
        return Run(player, recorder);
    }

    // Runs the probe scene with the script (recording it when asked); the probe's and the
    // pokes' trace events, and every frame's game time in `frameTimes`.
    std::vector<nlohmann::json> Run(headless::ScriptPlayer& player,
                                    headless::Recorder* recorder = nullptr) {
        headless::HeadlessPlatform platform;
        host::Engine engine;
        headless::RunOptions options;
        // Length of a run whose script has no "frames": 60 frames of 1/60 s. A "frames" list sets
        // the length itself, even when it adds up to less than a second.
        options.seconds = 1;
        options.scene = "probe";
        options.content = content.path();
        options.screen = player.screen();
        headless::HeadlessRunner runner(engine, options);
        runner.SetScript(&player);
        // Everything is hooked up before Run, so the recording has the first frame and its steps.
        // The lambdas keep the bare pointer, so the recorder must live as long as the player and
        // the runner may call them.
        if (recorder != nullptr) {
            recorder->Attach(engine);
            player.SetStepListener([recorder](const nlohmann::json& e) { recorder->NoteStep(e); });
            runner.SetFrameListener([recorder](double dt) { recorder->NoteFrame(dt); });
        }
        // Starts after the set-up, so the list holds the events of this run alone.
        host::TraceCapture capture;
        const headless::RunSummary summary = runner.Run();
        EXPECT_TRUE(summary.ok);
        frames = summary.frames;
        gameSeconds = summary.gameSeconds;
        std::vector<nlohmann::json> out;
        for (const auto& e : capture.events()) {
            const std::string ev = e["ev"].get<std::string>();
            // Events are kept whole, with their frame "f" and time "t", so comparing two lists
            // compares the timing too.
            if (ev == "probe" || ev == "poke") out.push_back(e);
        }
        return out;
    }

    host_test::TempDataFolder content;
    long long frames = 0;
    double gameSeconds = 0;
};

TEST_F(ScriptPlayerTest, TimedTouchesReachInputInTheirFramesAndTapsAndCallsRun) {
    const auto events = Run(R"({"events": [
        {"at": 0.1, "do": "touch", "phase": "down", "x": 100, "y": 200},
        {"at": 0.2, "do": "touch", "phase": "drag", "x": 300, "y": 200},
        {"at": 0.3, "do": "touch", "phase": "up"},
        {"at": 0.5, "do": "tap", "object": "Start"},
        {"at": 0.6, "do": "call", "object": "Manager", "operation": "Poke", "args": [2]}]})");
    // Three finger events and two pokes. The tap adds only its button's poke, no touch that the
    // probe would see.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0]["phase"], 0);  // Began
    EXPECT_EQ(events[0]["x"], 100.0);
    // The touch is seen in a frame close to its due time, at most one frame of 1/60 s away; the
    // 1e-9 allows for rounding.
    EXPECT_NEAR(events[0]["t"].get<double>(), 0.1, 1.0 / 60 + 1e-9);
    EXPECT_EQ(events[1]["phase"], 1);  // Moved
    EXPECT_EQ(events[1]["x"], 300.0);
    EXPECT_EQ(events[2]["phase"], 3);  // Ended, where the finger was
    EXPECT_EQ(events[2]["x"], 300.0);
    EXPECT_EQ(events[3]["amount"], 7);  // the button's own call
    EXPECT_EQ(events[4]["amount"], 2);
}

TEST_F(ScriptPlayerTest, ASetAtZeroIsSeenByTheFirstFrame) {
    const auto events = Run(R"({"events": [
        {"at": 0, "do": "set", "object": "Manager", "component": "Probe", "field": "startPoke",
         "value": 9},
        {"at": 0.5, "do": "set", "object": "Manager", "component": "Probe", "field": "startPoke",
         "value": "not a number"}]})");
    // Start runs once, so the only poke is its 9. The later value of the wrong type neither pokes
    // nor makes the run fail, as Run also expects summary.ok.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["amount"], 9);
    // Start saw the value, so the set came before the first frame.
}

TEST_F(ScriptPlayerTest, ARecordingsFramesGiveTheRunItsLengthTimesAndStepsByFrame) {
    // The entries are out of order on purpose: frame 1 must still be played before frame 2. Script
    // frames count from 0 while the trace counts from 1, so the down at "frame" 1 appears with f
    // 2.
    const auto events = Run(R"({"frames": [0.25, 0.05, 0.3, 0.2], "screen": [540, 960],
        "events": [
        {"frame": 2, "do": "touch", "phase": "up", "x": 30, "y": 40},
        {"frame": 1, "do": "touch", "phase": "down", "x": 10, "y": 20},
        {"frame": 3, "do": "call", "object": "Manager", "operation": "Poke", "args": [4]}]})");
    // Exactly the four frames, at their own times rather than the fixed 1/60 s.
    EXPECT_EQ(frames, 4);
    EXPECT_DOUBLE_EQ(gameSeconds, 0.25 + 0.05 + 0.3 + 0.2);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["f"], 2);  // the down, before the second frame (frame counts from 1)
    // The time includes the frame's own step: 0.25 for the first frame plus 0.05 for the second.
    EXPECT_EQ(events[0]["t"], 0.25 + 0.05);
    EXPECT_EQ(events[1]["phase"], 3);  // the up at its own point, one frame later
    EXPECT_EQ(events[1]["x"], 30.0);
    EXPECT_EQ(events[2]["amount"], 4);
}

TEST_F(ScriptPlayerTest, ARecordingOfAScriptedRunPlaysBackToTheSameEvents) {
    const std::string script = R"({"events": [
        {"at": 0.1, "do": "touch", "phase": "down", "x": 100, "y": 200},
        {"at": 0.2, "do": "touch", "phase": "drag", "x": 300, "y": 250},
        {"at": 0.3, "do": "touch", "phase": "up"},
        {"at": 0.5, "do": "tap", "object": "Start"},
        {"at": 0.6, "do": "call", "object": "Manager", "operation": "Poke", "args": [2]}]})";
    const std::filesystem::path file = content.path() / "recording.json";
    headless::Recorder recorder(file);
    std::string error;
    ASSERT_TRUE(recorder.Start(error)) << error;
    const auto original = Run(script, &recorder);
    ASSERT_EQ(original.size(), 5u);
    ASSERT_TRUE(recorder.Finish(error)) << error;
    // Recording goes to a partial file beside the target, and Finish leaves only the finished one.
    EXPECT_FALSE(std::filesystem::exists(headless::Recorder::PartialOf(file)));

    headless::ScriptPlayer replay;
    ASSERT_TRUE(replay.Load(file)) << replay.errors().front();
    // One second at 1/60 s, each frame recorded with its own time, so the replay takes its length
    // from the file.
    EXPECT_EQ(replay.frameCount(), 60);
    // The events match in frame, time and position, not just in kind and order.
    EXPECT_EQ(Run(replay), original);
}

TEST_F(ScriptPlayerTest, TheRecordingOfARunCutShortLoadsFromItsPartialFile) {
    const std::filesystem::path file = content.path() / "crashed.json";
    headless::Recorder recorder(file);
    std::string error;
    ASSERT_TRUE(recorder.Start(error)) << error;
    // No runner is used; the test feeds the recorder its header, touch and frames by hand.
    host::Engine engine;
    recorder.Attach(engine);
    recorder.SetHeader("seed", 42);
    host::Input::Current().QueueTouch(host::TouchPhase::Began, {5, 6});
    // Exactly as many frames as the recorder collects before it writes them out, so they are on
    // disk although Finish is never called.
    for (int i = 0; i < headless::Recorder::kFlushEveryFrames; ++i)
        recorder.NoteFrame(0.02);
    // The process died while the next line was written; the recorder never finished.
    const std::filesystem::path partial = headless::Recorder::PartialOf(file);
    // Half an entry, cut inside a word. Loading has to drop this last line and keep the whole ones
    // before it.
    std::ofstream(partial, std::ios::app) << R"({"frame": 60, "do": "to)";

    headless::ScriptPlayer player;
    ASSERT_TRUE(player.Load(partial)) << player.errors().front();
    EXPECT_EQ(player.seed(), 42u);
    EXPECT_EQ(player.frameCount(), headless::Recorder::kFlushEveryFrames);
    // The recorded 0.02 comes back, not the usual 1/60 s.
    EXPECT_DOUBLE_EQ(player.FrameTime(7), 0.02);
    EXPECT_FALSE(player.finished());  // the touch is in it
    // Only Finish makes the file under its final name, so a run cut short never looks like a
    // complete recording.
    EXPECT_FALSE(std::filesystem::exists(file));

    // A new recording to the same file keeps what the dead run left.
    headless::Recorder next(file);
    // Starting again on the same target moves the earlier partial file to a numbered name, here
    // crashed.json.1.partial, before writing its own.
    ASSERT_TRUE(next.Start(error)) << error;
    headless::ScriptPlayer kept;
    ASSERT_TRUE(kept.Load(content.path() / "crashed.json.1.partial"));
    EXPECT_EQ(kept.frameCount(), headless::Recorder::kFlushEveryFrames);
}

TEST_F(ScriptPlayerTest, BadScriptsNameTheEntryAndTheProblem) {
    // error is a fragment looked for in the first problem reported, so each script is built around
    // one fault.
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {R"({"steps": []})", "a list \"events\""},
        {R"({"events": [{"at": 1, "do": "dance"}]})", "event 0: \"do\" must be one of"},
        {R"({"events": [{"do": "tap", "object": "A"}]})", "\"at\" must be a number"},
        {R"({"events": [{"at": 1, "do": "touch", "phase": "down"}]})", "needs numbers \"x\""},
        {R"({"events": [{"at": 1, "do": "key", "key": "F13"}]})", "\"key\" must name a key"},
        {R"({"events": [{"at": 1, "do": "call", "object": "A"}]})", "\"operation\""},
        {R"({"events": [{"at": 0, "do": "set", "object": "A", "field": "f", "value": 1}]})",
         "\"component\" must name"},
        {R"({"events": [{"at": 0, "do": "set", "object": "A", "component": "C", "field": "f"}]})",
         "needs a \"value\""},
        {R"({"events": [{"do": "ad", "kind": "popup"}]})", "\"kind\" must be"},
        {R"({"events": [{"frame": 1, "at": 1, "do": "key", "key": "P"}]})", "not both"},
        {R"({"events": [{"frame": -1, "do": "key", "key": "P"}]})", "\"frame\" must be"},
        {R"({"events": [{"frame": 0, "do": "mouse", "phase": "down", "x": 1, "y": 2}]})",
         "\"button\" must be"},
        {R"({"events": [{"frame": 0, "do": "overlay", "x": 1, "y": 2}]})", "\"width\""},
        {R"({"events": [{"frame": 0, "do": "screen", "width": 0, "height": 5}]})", "\"width\""},
        {R"({"frames": [0.016, 0], "events": []})", "\"frames\" must be"},
        {R"({"frames": {"step": 0.016}, "events": []})", "\"frames\" must be"},
        {R"({"seed": -3, "events": []})", "\"seed\" must be"},
        {R"({"screen": [1080], "events": []})", "\"screen\" must be"},
        {R"({"adverts": "real", "events": []})", "\"adverts\" must be"},
    };
    // All the scripts are valid JSON, so parse does not throw and the refusal comes from LoadJson.
    // Among the limits covered are a frame time and a screen width of 0, and a frame number and a
    // seed below 0.
    for (const Case& c : cases) {
        headless::ScriptPlayer player;
        EXPECT_FALSE(player.LoadJson(nlohmann::json::parse(c.script), "s.json")) << c.script;
        // Stops the test before front() is called on an empty list.
        ASSERT_FALSE(player.errors().empty());
        EXPECT_NE(player.errors().front().find(c.error), std::string::npos)
            << player.errors().front();
    }
}

}  // namespace
