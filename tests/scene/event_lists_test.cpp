/*
 * Checks lists of calls that scene data binds to objects: when an entry is called, what drops it,
 * and how faults are reported. A Counter component is the target; tests read entries from JSON
 * through the fixture's load context, invoke them directly or through enable, disable and loop
 * components, then run frames and compare counts and frame numbers. Delayed entries run as
 * routines on one shared runner object, so their fate depends on the runner and its scene as well
 * as on the object that asked. Tests that change the static time scale set it back themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/bound_call.h"
#include "host/core/log.h"
#include "host/core/scene.h"
#include "host/core/time.h"
#include "host/engine_fixture.h"
#include "host/temp_content_folder.h"
#include "scene/execute_functions_on_disable.h"
#include "scene/execute_functions_on_enable.h"
#include "scene/functions_loop.h"
#include "scene/scene_types.h"
#include "scene/ui_events.h"
#include "scene/ui_events_mono.h"
#include "scene/update_function_names.h"
#include "util/random.h"

namespace {

using host::SceneObject;

// The target of the calls: counts them and notes the frame of each.
class Counter : public host::Component {
  public:
    int hits = 0;
    // Sum of the numbers passed to Add. Lists use 1 and 10, so the sum tells which entries ran: 11
    // is one of each, 12 means the first ran twice.
    int total = 0;
    std::string text;
    // Frame number of each Hit and Add, in call order; subtracting the frame of the invoke gives
    // the delay in frames.
    std::vector<long long> frames;

    void Hit() {
        ++hits;
        frames.push_back(host::Time::frameCount());
    }
    void Add(int n) {
        total += n;
        frames.push_back(host::Time::frameCount());
    }
    // The second parameter is unnamed because its value is not checked. It is there so that label
    // and fault tests have an operation with two arguments of different types.
    void Say(std::string s, float) { text = std::move(s); }
    void Point(host::Ref<SceneObject> at) { pointed = at.get(); }
    SceneObject* pointed = nullptr;

    // The strings are the names that JSON entries use under "operation"; a method left out here
    // cannot be called from a list.
    static void Describe(host::TypeBuilder<Counter>& t) {
        t.Operation("Hit", &Counter::Hit);
        t.Operation("Add", &Counter::Add);
        t.Operation("Say", &Counter::Say);
        t.Operation("Point", &Counter::Point);
    }
};

constexpr double kFrame = 1.0 / 60.0;

class EventListsTest : public testing_support::EngineTest {
  protected:
    EventListsTest() {
        RegisterSceneTypes();
        // Registered by name so that the scenes written by these tests can create a Counter from
        // its type string.
        host::Registry::Global().Register<Counter>("Counter", &Counter::Describe);
        targetObject = Make("Target");
        counter = targetObject->AddComponent<Counter>();
    }

    // An entry read from scene data, its call bound to the counter.
    UIEvent Entry(nlohmann::json j) {
        // Points the call at id 1, so entries in the tests can leave the target out. The id is
        // resolved through ctx, which means that ctx.object decides what the entry is bound to.
        j["ev"]["target"] = {{"ref", 1}};
        UIEvent e;
        std::string err;
        // Reads through the same field traits as other scene data. It must be an EXPECT: the fatal
        // ASSERT macros return without a value and do not compile in a function that returns one.
        EXPECT_TRUE(host::FieldTraits<UIEvent>::Read(e, j, ctx, err)) << j.dump() << ": " << err;
        return e;
    }
    UIEvents List(std::vector<nlohmann::json> entries) {
        UIEvents list;
        for (auto& j : entries)
            list.events.push_back(Entry(std::move(j)));
        return list;
    }

    // Resolves id 1 to whatever object is set at that moment. Tests repoint it between reads to
    // bind entries to different objects.
    class Ids : public host::LoadContext {
      public:
        SceneObject* object = nullptr;
        SceneObject* ObjectById(long long id) override { return id == 1 ? object : nullptr; }
    };

    // Id 1 means the counter's object unless a test changes it.
    void SetUp() override { ctx.object = targetObject; }

    SceneObject* targetObject = nullptr;
    Counter* counter = nullptr;
    Ids ctx;
};

TEST_F(EventListsTest, OnlyANonZeroDelayTakesTheDelayedPath) {
    struct Case {
        const char* entry;
        // Whether the call has been made by the time Invoke returns.
        bool atOnce;
        int frameOfCall;  // frames after the invoke in which the call is made (0: that frame)
    };
    // At 60 frames a second a wait of 0.5 s is 30 frames and 0.25 s is 15. The last case shows
    // that a random range replaces the fixed delay and is not added to it: 0.1 s gives 6 frames,
    // where the sum would give 36.
    const Case cases[] = {
        {R"({"ev": {"operation": "Hit"}})", true, 0},
        // delay 0: the random wait and the end of the frame belong to the delayed path only.
        {R"({"ev": {"operation": "Hit"}, "randomDelay": [1, 2]})", true, 0},
        {R"({"ev": {"operation": "Hit"}, "delayByFrame": true})", true, 0},
        // A negative delay takes the delayed path without a fixed wait.
        {R"({"ev": {"operation": "Hit"}, "delay": -1})", true, 0},
        {R"({"ev": {"operation": "Hit"}, "delay": -1, "delayByFrame": true})", false, 1},
        {R"({"ev": {"operation": "Hit"}, "delay": -1, "randomDelay": [0.25, 0.25]})", false, 15},
        {R"({"ev": {"operation": "Hit"}, "delay": 0.5})", false, 30},
        {R"({"ev": {"operation": "Hit"}, "delay": 0.5, "randomDelay": [0.1, 0.1]})", false, 6},
    };
    for (const Case& c : cases) {
        counter->hits = 0;
        counter->frames.clear();
        const long long invokedIn = host::Time::frameCount();
        // The list is a temporary that is gone after this statement, so an entry still waiting
        // cannot depend on it.
        List({nlohmann::json::parse(c.entry)}).Invoke(targetObject);
        EXPECT_EQ(counter->hits, c.atOnce ? 1 : 0) << c.entry;
        // Longer than the longest wait of 30 frames, so a count of exactly 1 afterwards also rules
        // out a second call.
        Frames(40, kFrame);
        ASSERT_EQ(counter->hits, 1) << c.entry;
        EXPECT_EQ(counter->frames[0] - invokedIn, c.frameOfCall) << c.entry;
    }
}

TEST_F(EventListsTest, SkipsEntriesWithoutACallOrDisabledAndKeepsOrder) {
    UIEvents list = List({
        nlohmann::json::parse(R"({"ev": {"operation": "Add", "args": [1]}})"),
        nlohmann::json::parse(R"({"ev": {"operation": "Hit"}, "disable": true})"),
        nlohmann::json::parse(R"({"ev": {"operation": "Add", "args": [10]}})"),
    });
    list.events.push_back(UIEvent{});  // no call at all
    host::LogCapture log;
    list.Invoke(targetObject);
    // 1 + 10: both enabled entries ran, and the disabled one and the empty one between and after
    // them did not stop the list.
    EXPECT_EQ(counter->total, 11);
    EXPECT_EQ(counter->hits, 0);
    EXPECT_EQ(log.Count(host::LogLevel::Warning), 0);
    // No frame has been run since the start, so the calls were made inside Invoke.
    EXPECT_EQ(host::Time::frameCount(), 0);
    EXPECT_EQ(UIEventsMono::instance(), nullptr);  // nothing delayed, no runner made
}

TEST_F(EventListsTest, DelayedEntriesShareOneRunnerThatOutlivesTheRequester) {
    SceneObject* panel = Make("Panel");
    const UIEvents list = List({nlohmann::json::parse(
        R"({"ev": {"operation": "Hit"}, "delay": 0.2, "invokeOnlyIfActive": false})")});
    // Two requests while no runner exists yet: the first has to make it and the second has to find
    // it, which the single instance below confirms.
    list.Invoke(panel);
    list.Invoke(panel);
    UIEventsMono* runner = UIEventsMono::instance();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->gameObject().name(), "UIEventsMonoInstance");
    EXPECT_EQ(scene().Find("UIEventsMonoInstance"), &runner->gameObject());
    // The requester is destroyed while both calls wait. They still come, because the routines
    // belong to the runner and the entry does not ask for an active requester.
    scene().DestroyImmediate(*panel);
    Frames(15, kFrame);
    EXPECT_EQ(counter->hits, 2);
    EXPECT_EQ(UIEventsMono::instance(), runner);

    // The plain timed call skips only a requester that is there and off.
    SceneObject* off = Make("Off");
    off->SetActive(false);
    const host::BoundCall hit = list.events[0].ev;
    // The requester that is off suppresses its call, while a null requester does not, so the count
    // rises by one, from 2 to 3.
    runner->StartRoutine(runner->invokeUIEventWithDelay(hit, 0.1f, off));
    runner->StartRoutine(runner->invokeUIEventWithDelay(hit, 0.1f, nullptr));
    Frames(7, kFrame);
    EXPECT_EQ(counter->hits, 3);

    runner->gameObject().SetActive(false);
    // A runner that is switched off is not offered as the instance, although its object still
    // exists.
    EXPECT_EQ(UIEventsMono::instance(), nullptr);
}

TEST_F(EventListsTest, DelayedDisableEntryIsDroppedUnlessItsObjectIsOnAgain) {
    SceneObject* panel = Make("Panel");
    auto* onDisable = panel->AddComponent<ExecuteFunctionsOnDisable>();
    // Entry 0 waits half a second and by default asks whether its object is on when the wait ends;
    // entry 1 runs directly.
    onDisable->functionsToRun =
        List({nlohmann::json::parse(R"({"ev": {"operation": "Hit"}, "delay": 0.5})"),
              nlohmann::json::parse(R"({"ev": {"operation": "Add", "args": [1]}})")});

    panel->SetActive(false);
    EXPECT_EQ(counter->total, 1);  // the entry without delay runs while switching off
    Frames(40, kFrame);
    EXPECT_EQ(counter->hits, 0);  // still off when the wait ended

    panel->SetActive(true);
    panel->SetActive(false);
    // The panel is off for 10 of the 30 frames of the wait and on for the rest. Only its state
    // when the wait ends counts, so the call is made.
    Frames(10, kFrame);
    panel->SetActive(true);
    Frames(30, kFrame);
    EXPECT_EQ(counter->hits, 1);  // on again in time

    // Without the check the call is made although the panel stays off, which is the same sequence
    // that gave no hit at the top.
    onDisable->functionsToRun.events[0].invokeOnlyIfActive = false;
    panel->SetActive(false);
    Frames(40, kFrame);
    EXPECT_EQ(counter->hits, 2);
}

TEST_F(EventListsTest, EnableListWithoutFrameDelayRunsDuringActivation) {
    SceneObject* panel = Make("Panel");
    // Switched off first, so that adding the component does not fire its list before the list has
    // been filled.
    panel->SetActive(false);
    auto* onEnable = panel->AddComponent<ExecuteFunctionsOnEnable>();
    onEnable->functionsToRun = List({nlohmann::json::parse(R"({"ev": {"operation": "Hit"}})")});
    // The check runs inside the activation, after the list's OnEnable on the same object.
    auto* recorder = panel->AddComponent<testing_support::Recorder>();
    (void)recorder;
    panel->SetActive(true);
    EXPECT_EQ(counter->hits, 1);

    // From here the list waits two frames after activation: nothing during SetActive or the first
    // frame, and the call in the second.
    onEnable->delayInvokeByFrames = 2;
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(counter->hits, 1);
    Frames(1, kFrame);
    EXPECT_EQ(counter->hits, 1);
    Frames(1, kFrame);
    EXPECT_EQ(counter->hits, 2);

    // Switched off before the frames are over: the routine ends with its object.
    panel->SetActive(false);
    panel->SetActive(true);
    Frames(1, kFrame);
    // Just one of the two frames has passed. The three that follow would be enough for the call if
    // the routine had survived the switch.
    panel->SetActive(false);
    Frames(3, kFrame);
    EXPECT_EQ(counter->hits, 2);
}

// Adds a loop and fills its steps through the registered field, as loading a scene would.
// References are resolved through ctx during the call, so ctx.object must be set beforehand. It
// does not start the loop.
FunctionsLoop* MakeLoop(SceneObject& object, bool loop, const char* stepsJson,
                        host::LoadContext& ctx) {
    auto* f = object.AddComponent<FunctionsLoop>();
    f->loop = loop;
    std::string err;
    const host::FieldInfo* field = f->typeInfo()->FindField("eventsArrayWithWait");
    EXPECT_TRUE(field->read(*f, nlohmann::json::parse(stepsJson), ctx, err)) << err;
    return f;
}

// Adds 1, waits 0.1 s, adds 10, waits 0.1 s. Run repeatedly, the total goes 1, 11, 12, 22, 23, so
// each value marks one point in the sequence.
constexpr const char* kTwoSteps = R"([
    {"events": {"events": [{"ev": {"target": {"ref": 1}, "operation": "Add", "args": [1]}}]},
     "waitTime": [0.1, 0.1]},
    {"events": {"events": [{"ev": {"target": {"ref": 1}, "operation": "Add", "args": [10]}}]},
     "waitTime": [0.1, 0.1]}])";

TEST_F(EventListsTest, LoopWithoutRepeatRunsEachStepOnceAndEnds) {
    SceneObject* holder = Make("Holder");
    FunctionsLoop* f = MakeLoop(*holder, false, kTwoSteps, ctx);
    f->StartEventsLoop();
    EXPECT_EQ(counter->total, 1);  // the first step runs at once
    // Three frames are 0.05 s, inside the first pause; with four more it is 0.117 s, past the
    // pause of 0.1 s but before the second one ends.
    Frames(3, kFrame);
    EXPECT_EQ(counter->total, 1);
    Frames(4, kFrame);
    EXPECT_EQ(counter->total, 11);
    Frames(60, kFrame);
    EXPECT_EQ(counter->total, 11);
    // A loop that has ended must not leave a routine behind, waiting for nothing.
    EXPECT_EQ(engine.routines().count(), 0);
}

TEST_F(EventListsTest, RepeatingLoopStartsOverWithoutTheInitialDelayAndStops) {
    SceneObject* holder = Make("Holder");
    FunctionsLoop* f = MakeLoop(*holder, true, kTwoSteps, ctx);
    // Both ends are the same, so the random wait is exactly 0.5 s: nothing after 29 frames, the
    // first step in the 30th.
    f->initialDelay = {true, 0.5f, 0.5f};
    f->StartEventsLoop();
    Frames(29, kFrame);
    EXPECT_EQ(counter->total, 0);
    Frames(1, kFrame);
    EXPECT_EQ(counter->total, 1);
    Frames(24, kFrame);  // 0.4 s: two whole passes
    // Steps fall at 0.1, 0.2, 0.3 and 0.4 s after the first one, making 23. If the initial delay
    // were repeated, the second pass would not have begun yet.
    EXPECT_EQ(counter->total, 1 + 10 + 1 + 10 + 1);
    f->StopEventsLoop();
    Frames(30, kFrame);
    EXPECT_EQ(counter->total, 23);
}

TEST_F(EventListsTest, ALoopStepMayStopItsOwnLoop) {
    SceneObject* holder = Make("Holder");
    // Id 1 now means the loop's own object, so the step read below is bound to the loop that runs
    // it. It is set back afterwards, because the Hit entry must reach the counter.
    ctx.object = holder;
    FunctionsLoop* f = MakeLoop(*holder, true, R"([
        {"events": {"events": [{"ev": {"target": {"ref": 1}, "operation": "StopEventsLoop"}}]},
         "waitTime": [0.1, 0.1]}])",
                                ctx);
    ctx.object = targetObject;
    // Puts a Hit step before the stopping one: hit, wait 0.1 s, stop. A loop that failed to stop
    // would hit again every 0.2 s and reach several hits within the 60 frames.
    f->eventsArrayWithWait.insert(
        f->eventsArrayWithWait.begin(),
        EventsWithWait{List({nlohmann::json::parse(R"({"ev": {"operation": "Hit"}})")}),
                       {true, 0.1f, 0.1f}});
    f->StartEventsLoop();
    Frames(60, kFrame);
    EXPECT_EQ(counter->hits, 1);
    EXPECT_EQ(engine.routines().count(), 0);
}

TEST_F(EventListsTest, LoopStartsOnlyOnAnActiveObject) {
    SceneObject* holder = Make("Holder");
    FunctionsLoop* f = MakeLoop(*holder, true, kTwoSteps, ctx);
    // A start on an object that is off is ignored, not remembered: nothing runs now, and the later
    // activation starts the loop only because startOnEnable is set.
    holder->SetActive(false);
    f->StartEventsLoop();
    Frames(30, kFrame);
    EXPECT_EQ(counter->total, 0);

    f->startOnEnable = true;
    holder->SetActive(true);
    EXPECT_EQ(counter->total, 1);
}

TEST_F(EventListsTest, LoopWithNoWaitAtAnyStepNeverHoldsTheFrame) {
    SceneObject* holder = Make("Holder");
    // A repeating loop with no pause would spin forever inside one frame unless it gave way after
    // each pass. One call a frame shows that it does.
    FunctionsLoop* f = MakeLoop(*holder, true, R"([
        {"events": {"events": [{"ev": {"target": {"ref": 1}, "operation": "Hit"}}]},
         "waitTime": [0, 0]}])",
                                ctx);
    host::Time::SetTimeScale(0.5f);  // real-time pauses: [0, 0] is no wait at all
    f->StartEventsLoop();
    Frames(3, kFrame);
    EXPECT_EQ(counter->hits, 4);  // once at the start, then once a frame

    // A repeating loop without steps ends at once.
    FunctionsLoop* empty = Make("Empty")->AddComponent<FunctionsLoop>();
    // The loop above is still running, so the count is compared with its value before the start
    // and not with zero.
    const int before = engine.routines().count();
    empty->StartEventsLoop();
    EXPECT_EQ(engine.routines().count(), before);
    host::Time::SetTimeScale(1);
}

TEST_F(EventListsTest, DelaysRunInRealTimeWhileTheTimeScaleIsChanged) {
    host::Time::SetTimeScale(0.01f);
    // In scaled time a wait of 2 s would take 200 s at this scale. The second entry also shows
    // that its range [2, 2] replaces the delay of 1, since it has not run at 1.9 s.
    List({nlohmann::json::parse(R"({"ev": {"operation": "Hit"}, "delay": 2})"),
          nlohmann::json::parse(
              R"({"ev": {"operation": "Add", "args": [1]}, "delay": 1, "randomDelay": [2, 2]})")})
        .Invoke(targetObject);
    Frames(114, kFrame);  // 1.9 s
    EXPECT_EQ(counter->hits, 0);
    EXPECT_EQ(counter->total, 0);
    Frames(12, kFrame);  // 2.1 s
    EXPECT_EQ(counter->hits, 1);
    EXPECT_EQ(counter->total, 1);
    host::Time::SetTimeScale(1);
}

TEST_F(EventListsTest, RandomDelaysComeFromTheSeededGenerator) {
    // Seeds the generator, invokes one entry and returns how many frames later the call came, or
    // -1 if it did not. Seventy frames cover the longest wait, 1 s or 60 frames.
    const auto frameOfCall = [&](std::uint64_t seed) {
        util::Random::SeedGlobal(seed);
        counter->frames.clear();
        const long long start = host::Time::frameCount();
        List({nlohmann::json::parse(
                 R"({"ev": {"operation": "Hit"}, "delay": 1, "randomDelay": [0.1, 1]})")})
            .Invoke(targetObject);
        Frames(70, kFrame);
        EXPECT_EQ(counter->frames.size(), 1u);
        return counter->frames.empty() ? -1 : counter->frames[0] - start;
    };
    const long long first = frameOfCall(7);
    // The ends of the range in frames: 0.1 s is 6 and 1 s is 60. The same seed must then give the
    // same frame again.
    EXPECT_GE(first, 6);
    EXPECT_LE(first, 60);
    EXPECT_EQ(frameOfCall(7), first);
}

TEST_F(EventListsTest, LabelsShowIndexDelaysCallArgumentsAndTargetType) {
    struct Case {
        size_t index;
        const char* entry;
        const char* label;
    };
    // A disabled entry shows an X where the others have the dot after the index, and a delay of -1
    // is left out, as 0 is. Text arguments are cut before " (". The Box case needs the raw-string
    // delimiter j, because its JSON contains a parenthesis followed by a quote, which would end a
    // plain raw string.
    const Case cases[] = {
        {0, R"({"ev": {"operation": "Hit"}})", "0.   Hit ()  [Counter]"},
        {3, R"({"ev": {"operation": "Add", "args": [5]}, "delay": 0.5, "randomDelay": [0.2, 1]})",
         "3.   0.5 [0.2,1] Add (5)  [Counter]"},
        {12, R"({"ev": {"operation": "Hit"}, "disable": true, "delay": -1})",
         "12  X Hit ()  [Counter]"},
        {1, R"j({"ev": {"operation": "Say", "args": ["Box (Panel)", 1.5]}})j",
         "1.   Say (Box,1.5)  [Counter]"},
        {2, R"({"ev": {"operation": "Say", "args": [null, 2]}})", "2.   Say (Null,2)  [Counter]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EventEntryLabel(c.index, Entry(nlohmann::json::parse(c.entry))), c.label);

    SceneObject* holder = Make("Holder");
    FunctionsLoop* f = MakeLoop(*holder, false, kTwoSteps, ctx);
    // Writes the labels into the entries themselves. Numbering starts again in each step, so the
    // only entry of the second step is 0 and not 1.
    f->UpdateFunctionNames();
    EXPECT_EQ(f->eventsArrayWithWait[1].events.events[0].label, "0.   Add (10)  [Counter]");
}

TEST_F(EventListsTest, BoundCallFaultsNameTheCallerTargetAndOperation) {
    struct Case {
        const char* call;
        const char* error;
    };
    // All six calls can be read from JSON; the fault shows up only when the call is executed,
    // since that is when the component, operation and arguments are matched.
    const Case cases[] = {
        {R"({"operation": "Jump"})", "no component of 'Target' has that operation"},
        {R"({"operation": "Hit", "component": "Recorder"})", "no component 'Recorder' of 'Target'"},
        {R"({"operation": "Add"})", "expects 1 argument(s), got 0"},
        {R"({"operation": "Add", "args": [1, 2]})", "expects 1 argument(s), got 2"},
        {R"({"operation": "Add", "args": ["five"]})", "expected a whole number"},
        {R"({"operation": "Say", "args": [3, 1]})", "expected a text"},
    };
    for (const Case& c : cases) {
        auto j = nlohmann::json::parse(c.call);
        j["target"] = {{"ref", 1}};
        host::BoundCall call;
        std::string err;
        ASSERT_TRUE(host::FieldTraits<host::BoundCall>::Read(call, j, ctx, err)) << err;
        host::LogCapture log;
        // A failed call returns false and does not throw. The caller text is passed in so that the
        // log line can say who asked.
        EXPECT_FALSE(call.Execute("caller 'Menu'"));
        // One fault, one line: the checks below need the reason, caller, operation and target
        // together in that line.
        ASSERT_EQ(log.lines().size(), 1u) << c.call;
        const std::string& line = log.lines()[0].text;
        EXPECT_NE(line.find(c.error), std::string::npos) << line;
        EXPECT_NE(line.find("caller 'Menu'"), std::string::npos) << line;
        EXPECT_NE(line.find("'" + j["operation"].get<std::string>() + "'"), std::string::npos)
            << line;
        EXPECT_NE(line.find("'Target'"), std::string::npos) << line;
    }
    EXPECT_EQ(counter->total, 0);
}

TEST_F(EventListsTest, ACopiedObjectsListCallsItsOwnCopiesOfInnerTargets) {
    SceneObject* tmpl = Make("Popup");
    // Kept off while it is being built, so that neither the enable list nor the loop fires on the
    // template itself.
    tmpl->SetActive(false);
    SceneObject* inner = Make("Inner", tmpl);
    auto* innerCounter = inner->AddComponent<Counter>();
    // From here id 1 is the child, so the entries and the loop steps are bound to an object inside
    // the template.
    ctx.object = inner;
    auto* onEnable = tmpl->AddComponent<ExecuteFunctionsOnEnable>();
    onEnable->functionsToRun =
        List({nlohmann::json::parse(R"({"ev": {"operation": "Hit"}})"),
              nlohmann::json::parse(R"({"ev": {"operation": "Point", "args": [{"ref": 1}]}})")});
    auto* loop = MakeLoop(*tmpl, false, kTwoSteps, ctx);
    loop->startOnEnable = true;

    SceneObject* copy = scene().Instantiate(*tmpl);
    // The template is off, so the copy has to be switched on; this fires its enable list and its
    // loop. The original child's counter must stay at 0, and the copied child gets one hit plus
    // the loop's first step of 1.
    copy->SetActive(true);
    EXPECT_EQ(innerCounter->hits, 0);
    Counter* copied = copy->node().GetChild(0)->object().GetComponent<Counter>();
    EXPECT_EQ(copied->hits, 1);
    EXPECT_EQ(copied->total, 1);
    EXPECT_EQ(copied->pointed, &copied->gameObject());  // a reference argument follows too
}

// ENTRY stands inside the events array, so the text put there may be one entry or several
// separated by commas.
constexpr const char* kSceneTemplate = R"({"objects": [
    {"id": 1, "name": "Target", "components": [{"type": "Counter"}]},
    {"id": 2, "name": "Panel", "components": [{"type": "ExecuteFunctionsOnEnable", "fields": {
        "functionsToRun": {"events": [ENTRY]}}}]}]})";

std::string SceneWith(const std::string& entry) {
    std::string s = kSceneTemplate;
    // The 5 is the length of the word ENTRY; changing the marker means changing this number too.
    s.replace(s.find("ENTRY"), 5, entry);
    return s;
}

TEST_F(EventListsTest, SceneDataLoadsEntriesAndNamesWhatIsWrong) {
    host_test::TempContentFolder content(engine);
    content.WriteScene("good",
                       SceneWith(R"({"ev": {"target": {"ref": 1}, "operation": "Add", "args": [2]}},
                             {"ev": {"target": {"ref": 1}, "operation": "Point",
                                     "args": [{"ref": 2}]}},
                             {"ev": {"target": {"ref": 1}, "operation": "Hit"}, "delay": 0.1,
                              "delayByFrame": true, "randomDelay": [0.1, 0.2]})"));
    const auto errors = engine.LoadScene("good");
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
    auto* loaded = scene().Find("Target")->GetComponent<Counter>();
    // Checked before a frame has run: the panel's enable list made its undelayed calls while the
    // scene was loading.
    EXPECT_EQ(loaded->total, 2);
    EXPECT_EQ(loaded->pointed, scene().Find("Panel"));
    // A third of a second, enough for the longest random wait of 0.2 s and the extra frame wait.
    Frames(20, kFrame);
    EXPECT_EQ(loaded->hits, 1);

    struct Case {
        const char* entry;
        const char* error;
    };
    // Messages list the keys from the outside in, so a fault in an argument reads "ev", then
    // "args", then the entry's index. Ids 9 and 5 are not in the scene, which defines only 1 and
    // 2.
    const Case cases[] = {
        {R"({"ev": {"target": {"ref": 1}, "operation": "Hit"}, "randomDelay": [1]})",
         "\"randomDelay\": expected [] or the two ends"},
        {R"({"ev": {"target": {"ref": 1}, "operation": "Hit"}, "dealy": 1})",
         "unknown key \"dealy\""},
        {R"({"ev": {"target": {"ref": 9}, "operation": "Hit"}})", "\"ev\": \"target\""},
        {R"({"ev": {"target": {"ref": 1}}})", "\"ev\": \"operation\""},
        {R"({"ev": {"target": {"ref": 1}, "operation": "Point", "args": [{"ref": 5}]}})",
         "\"ev\": \"args\": entry 0: dangling reference"},
        {R"({"ev": {"target": {"ref": 1}, "operation": "Hit"}, "delay": "soon"})",
         "\"delay\": expected a number"},
    };
    for (const Case& c : cases) {
        content.WriteScene("bad", SceneWith(c.entry));
        const auto bad = engine.LoadScene("bad");
        ASSERT_FALSE(bad.empty()) << c.entry;
        EXPECT_NE(bad.front().ToString().find(c.error), std::string::npos)
            << bad.front().ToString();
    }
}

TEST_F(EventListsTest, LoopStepsNeedBothEndsOfTheirPause) {
    auto* f = Make("Holder")->AddComponent<FunctionsLoop>();
    const host::FieldInfo* steps = f->typeInfo()->FindField("eventsArrayWithWait");
    const host::FieldInfo* initial = f->typeInfo()->FindField("initialDelay");
    std::string err;
    // A step must state its pause: leaving waitTime out fails just as a range with one end does.
    // For initialDelay an empty list is accepted, but a single number is not.
    EXPECT_FALSE(
        steps->read(*f, nlohmann::json::parse(R"([{"events": {"events": []}}])"), ctx, err));
    EXPECT_NE(err.find("waitTime"), std::string::npos) << err;
    EXPECT_FALSE(steps->read(
        *f, nlohmann::json::parse(R"([{"events": {"events": []}, "waitTime": [1]}])"), ctx, err));
    EXPECT_NE(err.find("waitTime"), std::string::npos) << err;
    EXPECT_FALSE(initial->read(*f, nlohmann::json::parse("[0.5]"), ctx, err));
    EXPECT_TRUE(initial->read(*f, nlohmann::json::parse("[]"), ctx, err)) << err;
}

TEST_F(EventListsTest, PendingEntriesOfASceneBeingLeftNeitherCallNorCrash) {
    host_test::TempContentFolder content(engine);
    // The entry does not ask for an active requester. Otherwise it would be dropped because the
    // panel is off, and the later checks would say nothing about the missing target.
    content.WriteScene("first", R"({"objects": [
        {"id": 1, "name": "Target", "components": [{"type": "Counter"}]},
        {"id": 2, "name": "Panel", "components": [{"type": "ExecuteFunctionsOnDisable", "fields": {
            "functionsToRun": {"events": [{"ev": {"target": {"ref": 1}, "operation": "Hit"},
                                           "delay": 0.2, "invokeOnlyIfActive": false}]}}}]}]})");
    content.WriteScene("second", R"({"objects": []})");
    ASSERT_TRUE(engine.LoadScene("first").empty());
    // Fires the disable list, whose delayed entry creates the runner; the scene is then left while
    // that entry still has 0.2 s to wait.
    scene().Find("Panel")->SetActive(false);
    ASSERT_NE(UIEventsMono::instance(), nullptr);
    ASSERT_TRUE(engine.LoadScene("second").empty());
    EXPECT_EQ(UIEventsMono::instance(), nullptr);  // the runner went with its scene
    // Runs past the end of the wait, so a routine that had survived the change of scene would make
    // its call on a destroyed target here.
    Frames(20, kFrame);

    // Left while the panel is on: its list fires as the scene ends, after the first runner has
    // gone; the call made later finds its target gone and says so.
    ASSERT_TRUE(engine.LoadScene("first").empty());
    Counter* first = scene().Find("Target")->GetComponent<Counter>();
    host::LogCapture log;
    ASSERT_TRUE(engine.LoadScene("second").empty());
    Frames(20, kFrame);
    EXPECT_TRUE(log.Contains("target object is gone"));
    (void)first;

    // And once more left on, so the engine's own teardown fires the list as well.
    ASSERT_TRUE(engine.LoadScene("first").empty());
}

}  // namespace
