#include "backend/headless/script_player.h"

#include <fstream>

#include "backend/headless/headless_platform.h"
#include "backend/headless/headless_runner.h"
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
        if (input.touchCount() == 0) return;
        const host::Touch t = input.GetTouch();
        if (t.phase == host::TouchPhase::Stationary) return;
        host::Trace::Emit(
            "probe",
            {{"phase", static_cast<int>(t.phase)}, {"x", t.position.x}, {"y", t.position.y}});
    }
    void Poke(int amount) { host::Trace::Emit("poke", {{"amount", amount}}); }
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
        std::ofstream(content.path() / "scenes" / "probe.json") << R"({"objects": [
            {"name": "Manager", "id": 1, "components": [{"type": "Probe"}]},
            {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
                {"name": "Start", "components": [
                    {"type": "RectTransform", "fields": {"sizeDelta": [200, 80]}},
                    {"type": "UIImage"},
                    {"type": "UIButton", "fields": {"onClick": [
                        {"target": {"ref": 1}, "operation": "Poke", "args": [7]}]}}]}]}]})";
    }

    std::vector<nlohmann::json> Run(const std::string& script) {
        headless::ScriptPlayer player;
        EXPECT_TRUE(player.LoadJson(nlohmann::json::parse(script), "test"));
        headless::HeadlessPlatform platform;
        host::Engine engine;
        headless::RunOptions options;
        options.seconds = 1;
        options.scene = "probe";
        options.content = content.path();
        headless::HeadlessRunner runner(engine, options);
        runner.SetScript(&player);
        host::TraceCapture capture;
        EXPECT_TRUE(runner.Run().ok);
        std::vector<nlohmann::json> out;
        for (const auto& e : capture.events()) {
            const std::string ev = e["ev"].get<std::string>();
            if (ev == "probe" || ev == "poke") out.push_back(e);
        }
        return out;
    }

    host_test::TempDataFolder content;
};

TEST_F(ScriptPlayerTest, TimedTouchesReachInputInTheirFramesAndTapsAndCallsRun) {
    const auto events = Run(R"({"events": [
        {"at": 0.1, "do": "touch", "phase": "down", "x": 100, "y": 200},
        {"at": 0.2, "do": "touch", "phase": "drag", "x": 300, "y": 200},
        {"at": 0.3, "do": "touch", "phase": "up"},
        {"at": 0.5, "do": "tap", "object": "Start"},
        {"at": 0.6, "do": "call", "object": "Manager", "operation": "Poke", "args": [2]}]})");
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0]["phase"], 0);  // Began
    EXPECT_EQ(events[0]["x"], 100.0);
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
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["amount"], 9);
    // Start saw the value, so the set came before the first frame.
}

TEST_F(ScriptPlayerTest, BadScriptsNameTheEntryAndTheProblem) {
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
    };
    for (const Case& c : cases) {
        headless::ScriptPlayer player;
        EXPECT_FALSE(player.LoadJson(nlohmann::json::parse(c.script), "s.json")) << c.script;
        ASSERT_FALSE(player.errors().empty());
        EXPECT_NE(player.errors().front().find(c.error), std::string::npos)
            << player.errors().front();
    }
}

}  // namespace
