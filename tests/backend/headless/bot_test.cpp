#include "backend/headless/bot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "host/core/trace.h"
#include "host/core/value_range_traits.h"
#include "host/engine_fixture.h"
#include "host/host_types.h"
#include "host/platform/input.h"
#include "host/temp_content_folder.h"
#include "host/ui/rect_transform.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_image.h"
#include "host/ui/ui_text.h"
#include "util/value_range.h"

namespace {

enum class FlowState { Idle, Gameplay, Completed, Failed };

// Holds the game state and counts what the bot asks of the flow.
class Flow : public host::Component {
  public:
    // The tests often write this field directly, which stands for the game reaching that state by
    // itself.
    FlowState _State = FlowState::Idle;
    int starts = 0;
    int continues = 0;
    int retries = 0;

    // Wired to the start button in the scene JSON, so the count grows only when a tap really
    // reaches the button or a test calls it.
    void Begin() {
        ++starts;
        _State = FlowState::Gameplay;
    }
    // Goes back to Idle as Retry does, so the bot finds itself on the start screen again after
    // either result.
    void Continue() {
        ++continues;
        _State = FlowState::Idle;
    }
    void Retry() {
        ++retries;
        _State = FlowState::Idle;
    }
    // The bot's profile refers to the field and the operations by these strings.
    static void Describe(host::TypeBuilder<Flow>& t) {
        t.Field("_State", &Flow::_State);
        t.Operation("Begin", &Flow::Begin);
        t.Operation("Continue", &Flow::Continue);
        t.Operation("Retry", &Flow::Retry);
    }
};

// Steers like a relative finger drag: the finger's offset since it went down, one screen width
// for the whole x range.
class Runner : public host::Component {
  public:
    util::MinMaxFloat _XRange{-2, 2};
    // The shooting profile multiplies this by 0.1 m, so 100 means a reach of 10 m.
    float _Range = 100;
    // Where the finger and the player were when the touch began. Later moves are measured from
    // these two and not from the previous frame, so steps do not add up rounding errors.
    float downFinger = 0;
    float downX = 0;

    void Update() override {
        const host::Input& input = host::Input::Current();
        if (input.touchCount() == 0) return;
        const host::Touch t = input.GetTouch();
        util::Vec3 p = transform().position();
        // The first frame of a touch only records the starting points, so putting the finger down
        // never moves the player.
        if (t.phase == host::TouchPhase::Began) {
            downFinger = t.position.x;
            downX = p.x;
            return;
        }
        if (t.phase != host::TouchPhase::Moved) return;
        // With a range of 4 m on a screen 1080 pixels wide, a drag of 270 pixels moves the player
        // by 1 m.
        const float perPixel = (_XRange.max - _XRange.min) / input.screenWidth();
        // Clamped after the offset is applied, so a drag that goes too far leaves the player at
        // the edge of the range.
        p.x = util::Clamp(downX + (t.position.x - downFinger) * perPixel, _XRange.min, _XRange.max);
        transform().SetPosition(p);
    }
    static void Describe(host::TypeBuilder<Runner>& t) {
        t.Field("_XRange", &Runner::_XRange);
        t.Field("_Range", &Runner::_Range);
    }
};

class Item : public host::Component {
  public:
    int _Count = 0;
    static void Describe(host::TypeBuilder<Item>& t) { t.Field("_Count", &Item::_Count); }
};

enum class GateKind { Up, Down };

// The value is stored without a sign, and the kind says whether it helps or harms. This tests a
// profile that takes the sign from another field.
class SignedGate : public host::Component {
  public:
    GateKind type = GateKind::Up;
    float value = 0;
    static void Describe(host::TypeBuilder<SignedGate>& t) {
        t.Field("type", &SignedGate::type);
        t.Field("value", &SignedGate::value);
    }
};

// The profile most tests use. The onFailed entry leaves out the component, so the operation has to
// be found on the object alone. With 60 steps a second, startWait is 6 steps and resultWait 60.
constexpr const char* kProfile = R"({
    "startControl": "TapToPlay",
    "state": {"object": "GameController", "component": "Flow", "field": "_State"},
    "onCompleted": {"object": "GameController", "component": "Flow", "operation": "Continue"},
    "onFailed": {"object": "GameController", "operation": "Retry"},
    "player": {"object": "Player"},
    "lanes": 5,
    "lookAhead": 20,
    "startWait": 0.1,
    "resultWait": 1,
    "targets": [
        {"tag": "NumberItem", "component": "Item", "value": "_Count"},
        {"tag": "Gate", "component": "SignedGate", "value": "value",
         "negative": {"field": "type", "in": ["Down"]}}
    ]})";

class BotTest : public testing_support::EngineTest {
  protected:
    BotTest() {
        // Types come first, because loading the scene below creates components by these names.
        host::RegisterHostTypes();
        auto& r = host::Registry::Global();
        r.Register<Flow>("Flow", &Flow::Describe);
        r.Register<Runner>("Runner", &Runner::Describe);
        r.Register<Item>("Item", &Item::Describe);
        r.Register<SignedGate>("SignedGate", &SignedGate::Describe);
        // The names are given without values, so they have to follow the order of the enumerators.
        r.RegisterEnum<FlowState>({"Idle", "Gameplay", "Completed", "Failed"});
        r.RegisterEnum<GateKind>({"Up", "Down"});
        // A player at the origin, the state holder and one button. The button's onClick refers to
        // the state holder by its id, 1.
        content.Write("scenes/bot.json", R"({"objects": [
            {"name": "GameController", "id": 1, "components": [{"type": "Flow"}]},
            {"name": "Player", "components": [{"type": "Runner"}]},
            {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
                {"name": "TapToPlay", "components": [
                    {"type": "RectTransform", "fields": {"sizeDelta": [400, 200]}},
                    {"type": "UIImage"},
                    {"type": "UIButton", "fields": {"onClick": [
                        {"target": {"ref": 1}, "operation": "Begin"}]}}]}]}]})");
        // EXPECT and not ASSERT, since ASSERT returns from the function and that does not compile
        // in a constructor.
        EXPECT_TRUE(engine.LoadScene("bot").empty());
        EXPECT_TRUE(bot.LoadJson(nlohmann::json::parse(kProfile), "profile"));
    }

    void UseProfile(const char* profile) {
        // A new bot, so no timer, count or scene lookup from the former profile carries over. A
        // seed or level limit has to be set again after this call.
        bot = headless::Bot{};
        ASSERT_TRUE(bot.LoadJson(nlohmann::json::parse(profile), "profile"))
            << bot.errors().front();
    }
    // Looked up on each call and dereferenced without a check, so it must not be used once a test
    // has destroyed the object.
    Flow& flow() { return *scene().Find("GameController")->GetComponent<Flow>(); }
    Runner& runner() { return *scene().Find("Player")->GetComponent<Runner>(); }
    host::Node& player() { return scene().Find("Player")->node(); }

    // Feed comes before Frame, so the touch is in place when the runner's Update reads the input
    // of that frame. Each step is a sixtieth of a second.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            bot.Feed(engine);
            engine.Frame(1.0 / 60.0);
        }
    }
    // Every object made here is named "Item", so finding one by name is clear only while there is
    // a single one.
    Item& AddItem(const char* tag, util::Vec3 at, int count) {
        host::SceneObject* o = Make("Item");
        o->SetTag(tag);
        o->node().SetPosition(at);
        Item* item = o->AddComponent<Item>();
        item->_Count = count;
        return *item;
    }
    // Lists only what the bot itself traced, in order. Events with another "ev" are left out.
    std::vector<std::string> BotEvents() const {
        std::vector<std::string> out;
        for (const auto& e : capture.events()) {
            if (e["ev"] == "bot") out.push_back(e["what"].get<std::string>());
        }
        return out;
    }

    // The fixture's engine belongs to the base class, so it already exists when this member is
    // built with it.
    host_test::TempContentFolder content{engine};
    // Built before the constructor body runs, so events are captured from the loading of the scene
    // on.
    host::TraceCapture capture;
    headless::Bot bot;
};

TEST_F(BotTest, PressesTheStartControlWithAFingerTapAtItsCentre) {
    // Three steps are 0.05 s, still short of the 0.1 s wait. The ten further steps leave time for
    // the wait to end and for the tap to go down and up.
    Steps(3);
    EXPECT_EQ(flow().starts, 0) << "waits startWait before pressing";
    Steps(10);
    EXPECT_EQ(flow().starts, 1);
    EXPECT_EQ(flow()._State, FlowState::Gameplay);
    ASSERT_FALSE(BotEvents().empty());
    EXPECT_EQ(BotEvents().front(), "start");
    nlohmann::json start;
    // Keeps the first bot event only. Once start is set it is no longer null, so later events do
    // not replace it.
    for (const auto& e : capture.events()) {
        if (e["ev"] == "bot" && start.is_null()) start = e;
    }
    // The button sits in the middle of the screen, so the tap is expected at half its width and
    // half its height.
    EXPECT_FLOAT_EQ(start["x"].get<float>(), 540);
    EXPECT_FLOAT_EQ(start["y"].get<float>(), 960);
}

// One scene for the steering test, with the x the bot should choose. The range from -2 to 2 with 5
// lanes puts them at -2, -1, 0, 1 and 2.
struct SteerCase {
    const char* name;
    std::vector<std::pair<util::Vec3, int>> items;  // position and value of each item
    float expectedX;
};

// Makes GoogleTest print the case by its name when it fails, instead of as raw bytes.
void PrintTo(const SteerCase& c, std::ostream* os) {
    *os << c.name;
}

class BotSteerTest : public BotTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(BotSteerTest, SteersTowardWhatRaisesTheCountAndAwayFromWhatLowersIt) {
    for (const auto& [at, count] : GetParam().items)
        AddItem("NumberItem", at, count);
    // Set directly, so the bot steers from the first step without having to tap the start button.
    flow()._State = FlowState::Gameplay;
    Steps(10);
    EXPECT_FLOAT_EQ(bot.targetX(), GetParam().expectedX);
    EXPECT_TRUE(bot.fingerDown());
    // The drag moved the player there through the input path.
    EXPECT_NEAR(player().position().x, GetParam().expectedX, 0.01);
}

// With a harmful item at x 0, the lanes at -1 and 1 are equally near and free, and the left one is
// expected. An item 30 m ahead lies beyond the look-ahead of 20 and one at z -3 is behind the
// player, so both leave the bot at 0 however much they are worth.
INSTANTIATE_TEST_SUITE_P(
    Lanes, BotSteerTest,
    ::testing::Values(SteerCase{"positive_right", {{{2, 0, 10}, 5}}, 2},
                      SteerCase{"negative_ahead_nearest_free_lane", {{{0, 0, 8}, -5}}, -1},
                      SteerCase{
                          "negative_ahead_positive_left", {{{0, 0, 5}, -10}, {{-2, 0, 12}, 3}}, -2},
                      SteerCase{"larger_of_two_positives", {{{-2, 0, 6}, 2}, {{2, 0, 6}, 9}}, 2},
                      SteerCase{"beyond_look_ahead_unseen", {{{2, 0, 30}, 50}}, 0},
                      SteerCase{"behind_player_unseen", {{{-2, 0, -3}, 50}}, 0}),
    [](const ::testing::TestParamInfo<SteerCase>& info) { return std::string(info.param.name); });

// A spread misses the chosen x by up to its metres, the same way for the same seed; a choice
// at the edge of the x range stays inside it.
TEST_F(BotTest, ASpreadMissesTheChoiceByTheSeedsDraw) {
    // Index 1 is just behind the opening brace, so the new key becomes the first one in the
    // object.
    const std::string profile = std::string(kProfile).insert(1, R"("spread": 0.5, )");
    AddItem("NumberItem", {0, 0, 10}, 5);
    auto chosen = [&](std::uint64_t seed) {
        UseProfile(profile.c_str());
        // After UseProfile, which replaces the bot and with it any seed set before.
        bot.SetSeed(seed);
        flow()._State = FlowState::Gameplay;
        Steps(3);
        return bot.targetX();
    };
    const float one = chosen(1);
    // The same seed with a new bot must give the same miss, while another seed gives a different
    // one.
    EXPECT_FLOAT_EQ(chosen(1), one);
    EXPECT_NE(chosen(2), one);
    for (std::uint64_t seed = 1; seed <= 20; ++seed)
        EXPECT_LE(std::fabs(chosen(seed)), 0.5f) << seed;

    // The chosen x is now 2, so a miss of up to 0.5 would reach from 1.5 to 2.5. The upper part
    // has to be cut back to the range's end at 2.
    scene().Find("Item")->node().SetPosition({2, 0, 10});  // at the right end of the x range
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const float x = chosen(seed);
        EXPECT_GE(x, 1.5f) << seed;
        EXPECT_LE(x, 2.0f) << seed;
    }
}

// What the bot found in the scene is kept between frames; each case changes the scene after the
// bot has looked at it, and the next frame must see the change.
host::SceneObject& PlaceItem(host::Scene& scene, const char* tag, bool withItem = true) {
    host::SceneObject* o = scene.CreateObject("Item");
    o->SetTag(tag);
    o->node().SetPosition({2, 0, 10});
    if (withItem) o->AddComponent<Item>()->_Count = 5;
    return *o;
}

host::SceneObject& TheItem(host::Scene& scene) {
    // The second argument lets the search find inactive objects too, which is needed while the
    // item lies below an inactive parent.
    return *scene.Find("Item", true);
}

// An item worth more than the first, on the other side: the bot goes for it while it is there.
void PlaceTwoItems(host::Scene& scene) {
    PlaceItem(scene, "NumberItem");
    host::SceneObject* big = scene.CreateObject("Big");
    big->SetTag("NumberItem");
    big->node().SetPosition({-2, 0, 10});
    // Worth 9 against 5, so the bot goes to -2 first and turns to 2 once this one is gone.
    big->AddComponent<Item>()->_Count = 9;
}

host::SceneObject& TheBigItem(host::Scene& scene) {
    return *scene.Find("Big", true);
}

// One change to the scene, with the target expected before and after it. An xBefore of 0 means the
// bot saw nothing worth steering to.
struct SceneChangeCase {
    const char* name;
    std::function<void(host::Scene&)> before;  // the scene the bot first looks at
    std::function<void(host::Scene&)> change;
    float xBefore;
    float xAfter;
};

void PrintTo(const SceneChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class BotSceneChangeTest : public BotTest, public ::testing::WithParamInterface<SceneChangeCase> {};

TEST_P(BotSceneChangeTest, TheNextFrameSeesTheChange) {
    GetParam().before(scene());
    flow()._State = FlowState::Gameplay;
    // Several steps, so the bot has surely looked at the scene and stored what it found before the
    // change is made.
    Steps(4);
    EXPECT_FLOAT_EQ(bot.targetX(), GetParam().xBefore);
    GetParam().change(scene());
    // One step only: a stored list that is refreshed later than the next frame fails here.
    Steps(1);
    EXPECT_FLOAT_EQ(bot.targetX(), GetParam().xAfter);
}

// Each case changes the set of usable targets in a different way: creation, destruction, activity,
// tag, component and parent. An implementation that watches only for created and destroyed objects
// would miss the others.
INSTANTIATE_TEST_SUITE_P(
    Changes, BotSceneChangeTest,
    ::testing::Values(
        SceneChangeCase{"made", [](host::Scene&) {},
                        [](host::Scene& s) { PlaceItem(s, "NumberItem"); }, 0, 2},
        SceneChangeCase{"destroyed", PlaceTwoItems,
                        [](host::Scene& s) { s.DestroyImmediate(TheBigItem(s)); }, -2, 2},
        SceneChangeCase{"deactivated", PlaceTwoItems,
                        [](host::Scene& s) { TheBigItem(s).SetActive(false); }, -2, 2},
        SceneChangeCase{"retagged", [](host::Scene& s) { PlaceItem(s, "Untagged"); },
                        [](host::Scene& s) { TheItem(s).SetTag("NumberItem"); }, 0, 2},
        SceneChangeCase{"component_added",
                        [](host::Scene& s) { PlaceItem(s, "NumberItem", false); },
                        [](host::Scene& s) { TheItem(s).AddComponent<Item>()->_Count = 5; }, 0, 2},
        SceneChangeCase{"moved_out_of_an_inactive_parent",
                        [](host::Scene& s) {
                            // The item's own active flag stays set and only its parent is
                            // inactive. Moving it out makes it active without any SetActive call
                            // on the item itself.
                            host::SceneObject* shelf = s.CreateObject("Shelf");
                            shelf->SetActive(false);
                            PlaceItem(s, "NumberItem").node().SetParent(&shelf->node(), true);
                        },
                        [](host::Scene& s) { TheItem(s).node().SetParent(nullptr, true); }, 0, 2}),
    [](const ::testing::TestParamInfo<SceneChangeCase>& info) {
        return std::string(info.param.name);
    });

// Of two objects with the state's name the first in hierarchy order holds the state, so a move
// that puts the other one first must be seen even though nothing was made or destroyed.
TEST_F(BotTest, AMoveThatReordersWhatItReadsIsSeen) {
    struct Case {
        const char* name;
        std::function<void(host::SceneObject&)> putFirst;
    };
    // Two ways to come first: moving up among its siblings, or moving below an object that already
    // stands at the front.
    const Case cases[] = {
        {"sibling_index", [](host::SceneObject& o) { o.node().SetSiblingIndex(0); }},
        {"new_parent",
         [](host::SceneObject& o) {
             host::SceneObject* front = o.scene().CreateObject("Front");
             front->node().SetSiblingIndex(0);
             o.node().SetParent(&front->node(), false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created after the scene's own GameController, so it comes second and its Completed state
        // must not be read yet.
        host::SceneObject* other = Make("GameController");
        other->AddComponent<Flow>()->_State = FlowState::Completed;
        // Two steps are well below startWait, so the bot has looked at the scene but not pressed
        // start, and the first object is still Idle.
        Steps(2);
        ASSERT_EQ(bot.levelsPlayed(), 0) << "the first GameController is still Idle";
        c.putFirst(*other);
        Steps(1);
        EXPECT_EQ(bot.levelsPlayed(), 1) << "the moved one, first now, reads Completed";
        // The extra object is removed and the bot replaced, so the next case starts with one
        // GameController and a level count of 0.
        scene().DestroyImmediate(*other);
        bot = headless::Bot{};
        ASSERT_TRUE(bot.LoadJson(nlohmann::json::parse(kProfile), "profile"));
    }
}

TEST_F(BotTest, TheSignCanComeFromAnotherField) {
    // Both gates hold the value 4 and stand in the same row. Only the kind makes the left one
    // count as -4, so a bot that ignored it would see two equal gains.
    auto gate = [&](util::Vec3 at, GateKind kind) {
        host::SceneObject* o = Make("Gate");
        o->SetTag("Gate");
        o->node().SetPosition(at);
        SignedGate* g = o->AddComponent<SignedGate>();
        g->type = kind;
        g->value = 4;
    };
    gate({-2, 0, 6}, GateKind::Down);
    gate({1, 0, 6}, GateKind::Up);
    flow()._State = FlowState::Gameplay;
    Steps(5);
    EXPECT_FLOAT_EQ(bot.targetX(), 1);
}

using Shoot = headless::Bot::Shoot;

// Shortens the tables below. The arguments come in a different order from the struct's fields:
// shoot stands before halfWidth here, since cases change it more often, and the return line puts
// them back in order.
headless::Bot::Seen Seen(float x, float ahead, float worth, Shoot shoot = Shoot::WhileNegative,
                         float halfWidth = 0.75f) {
    return {x, ahead, worth, halfWidth, shoot};
}

// The target is an index into seen, so the order of the objects in a case matters.
struct ChoiceCase {
    const char* name;
    std::vector<headless::Bot::Seen> seen;
    float expectedX;
    int expectedTarget;  // the object lined up with; -1: contact decides
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

// Needs no engine, because Choose is static and works only on the values passed in.
class BotChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// The player at x 0 in [-2, 2] with lanes at -2, -1, 0, 1, 2; throws reach 10 m, contact
// decides from 2 m on.
TEST_P(BotChoiceTest, LinesUpToShootThenLetsContactDecide) {
    headless::Bot::View view;
    view.xMin = -2;
    view.xMax = 2;
    view.lanes = 5;
    view.lookAhead = 20;
    view.shootRange = 10;
    view.dodgeAt = 2;
    // An object counts as one to shoot when it is ahead by more than dodgeAt and within
    // shootRange. Two that are 6 and 6.5 m ahead are treated as one row, where the most negative
    // goes first, while 5 and 9 m are separate rows and the nearer goes first.
    const headless::Bot::Choice choice = headless::Bot::Choose(GetParam().seen, view);
    EXPECT_FLOAT_EQ(choice.x, GetParam().expectedX);
    EXPECT_EQ(choice.target, GetParam().expectedTarget);
    // Shooting and having a target go together: there is no target index unless the bot is lining
    // up a throw.
    EXPECT_EQ(choice.shooting, GetParam().expectedTarget >= 0);
}

// An object covers the lanes within its half width. At x 0.6 with 0.75 it blocks lanes 0 and 1, so
// -1 is the nearest free one. A gate at 1.5 with 1.25 covers 0.25 to 2.75, so lane 1 is enough to
// take it. An object at 2.5 can be hit from the range's end at 2, being 0.5 away, but one at 3 is
// 1 away and is ignored.
INSTANTIATE_TEST_SUITE_P(
    Situations, BotChoiceTest,
    ::testing::Values(
        ChoiceCase{"negative_in_range_lined_up_exactly", {Seen(0.6f, 8, -5)}, 0.6f, 0},
        ChoiceCase{"negative_beyond_range_avoided", {Seen(0.6f, 15, -5)}, -1, -1},
        ChoiceCase{"negative_within_dodge_distance_left", {Seen(0, 1.5f, -5)}, -1, -1},
        ChoiceCase{"shot_positive_within_dodge_distance_taken", {Seen(0.6f, 1.5f, 3)}, 0, -1},
        ChoiceCase{"positive_item_steered_to_not_lined_up", {Seen(2, 8, 5)}, 2, -1},
        ChoiceCase{"post_lined_up_while_positive", {Seen(-1.3f, 6, 4, Shoot::Always)}, -1.3f, 0},
        ChoiceCase{"kind_that_never_shoots_only_avoided", {Seen(0, 8, -5, Shoot::Never)}, -1, -1},
        ChoiceCase{"higher_of_two_positive_gates",
                   {Seen(-1.5f, 1.5f, 2, Shoot::WhileNegative, 1.25f),
                    Seen(1.5f, 1.5f, 5, Shoot::WhileNegative, 1.25f)},
                   1,
                   -1},
        ChoiceCase{"negative_gate_shot_beside_a_positive_one",
                   {Seen(1.5f, 8, 2, Shoot::WhileNegative, 1.25f),
                    Seen(-1.5f, 8, -3, Shoot::WhileNegative, 1.25f)},
                   -1.5f,
                   1},
        ChoiceCase{"nearest_row_first", {Seen(1, 9, -10), Seen(-1, 5, -2)}, -1, 1},
        ChoiceCase{"most_negative_of_a_row_first", {Seen(1, 6, -2), Seen(-1, 6.5f, -8)}, -1, 1},
        ChoiceCase{"same_worth_in_a_row_nearest_the_player",
                   {Seen(-1.5f, 6, -4), Seen(0.5f, 6, -4)},
                   0.5f,
                   1},
        ChoiceCase{"imminent_gain_before_lining_up", {Seen(1, 8, -5), Seen(-2, 1, 5)}, -2, -1},
        ChoiceCase{"past_the_x_range_edge_within_reach", {Seen(2.5f, 8, -5)}, 2, 0},
        ChoiceCase{"out_of_reach_of_throws_ignored", {Seen(3, 8, -5)}, 0, -1}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// The first target names a component that is not registered, and the second one with the same tag
// must still work. The range is the player's _Range times 0.1. The weight of -1 turns a positive
// count into something harmful, and "after" hides the posts until the player has passed the
// marker.
constexpr const char* kShootingProfile = R"({
    "state": {"object": "GameController", "component": "Flow", "field": "_State"},
    "player": {"object": "Player"},
    "lanes": 5,
    "lookAhead": 20,
    "shooting": {"rangeField": "_Range", "metresPerRange": 0.1, "dodgeAt": 2},
    "targets": [
        {"tag": "NumberItem", "component": "NotRegisteredHere", "value": "_Count", "shoot": true},
        {"tag": "NumberItem", "component": "Item", "value": "_Count", "shoot": "negative"},
        {"tag": "EndPost", "component": "Item", "value": "_Count", "weight": -1, "shoot": true,
         "after": "FinishLine"}
    ]})";

TEST_F(BotTest, ShootsANegativeItemDownThenTakesIt) {
    UseProfile(kShootingProfile);
    Item& item = AddItem("NumberItem", {0.6f, 0, 8}, -5);
    flow()._State = FlowState::Gameplay;
    // The item is 8 m ahead and the reach is 100 * 0.1 = 10 m, so the bot lines up with it exactly
    // instead of choosing a lane.
    Steps(5);
    EXPECT_TRUE(bot.shooting());
    EXPECT_NEAR(player().position().x, 0.6f, 0.01) << "lined up through the finger drag";
    Steps(1);
    EXPECT_FALSE(bot.fingerDown()) << "lined up, it lets go so the runner throws at full rate";
    EXPECT_NEAR(player().position().x, 0.6f, 0.01) << "and the runner keeps its x";

    // Still negative when it comes near: out of its lane.
    item.transform().SetPosition({0.6f, 0, 1.5f});
    // At 1.5 m the item is nearer than dodgeAt, so contact decides now. It is still worth -5, so
    // the bot puts the finger down again and leaves the item's width of 0.75 to either side.
    Steps(3);
    EXPECT_FALSE(bot.shooting());
    EXPECT_TRUE(bot.fingerDown());
    EXPECT_GT(std::fabs(player().position().x - 0.6f), 0.75f);

    // Shot positive: back into its lane to take it.
    item._Count = 3;
    // The item is now worth 3 at the same place, so touching it is a gain and any x within 0.75 of
    // it will do.
    Steps(3);
    EXPECT_LE(std::fabs(player().position().x - 0.6f), 0.75f);
}

TEST_F(BotTest, TheShootingRangeIsThePlayersRangeField) {
    UseProfile(kShootingProfile);
    AddItem("NumberItem", {0.6f, 0, 8}, -5);
    // Changed after the profile was loaded, so the bot has to read the field from the player and
    // not keep a number from the profile.
    runner()._Range = 50;  // 5 m: the item is out of reach and only avoided
    flow()._State = FlowState::Gameplay;
    Steps(5);
    EXPECT_FALSE(bot.shooting());
    EXPECT_FLOAT_EQ(bot.targetX(), -1);
    // A range of 90 gives 9 m, just enough for the item at 8 m. The change is picked up in the
    // middle of a level.
    runner()._Range = 90;
    Steps(2);
    EXPECT_TRUE(bot.shooting());
    EXPECT_FLOAT_EQ(bot.targetX(), 0.6f);
}

TEST_F(BotTest, AKindWithAMarkerIsSeenOnlyOnceThePlayerIsPastIt) {
    // Started before the profile is loaded, so a warning about the unregistered component would be
    // caught at loading as well as during play.
    host::LogCapture log;
    UseProfile(kShootingProfile);
    AddItem("EndPost", {1.3f, 0, 6}, 60);
    host::SceneObject* finish = Make("Finish");
    finish->SetTag("FinishLine");
    // The marker is 3 m ahead of the player at z 0, so the post behind it must stay unseen.
    finish->node().SetPosition({0, 0, 3});
    flow()._State = FlowState::Gameplay;
    Steps(5);
    EXPECT_FALSE(bot.shooting());
    EXPECT_FLOAT_EQ(bot.targetX(), 0);

    // The player does not run in this test, so the marker is moved behind it instead.
    finish->node().SetPosition({0, 0, -1});
    Steps(3);
    EXPECT_TRUE(bot.shooting());
    EXPECT_NEAR(player().position().x, 1.3f, 0.01);
    EXPECT_TRUE(log.lines().empty()) << "a kind whose component is missing is no mistake";
}

TEST_F(BotTest, GoesOnAfterEachResultAndStopsAfterTheWantedLevels) {
    bot.SetLevels(2);
    // About 0.33 s: the start wait of 0.1 s, the tap, and some steps of steering with the finger
    // down.
    Steps(20);
    ASSERT_EQ(flow()._State, FlowState::Gameplay);
    EXPECT_TRUE(bot.fingerDown());

    flow()._State = FlowState::Completed;
    // 30 steps are 0.5 s, half of resultWait. The level is counted when the result appears, not
    // when the bot goes on.
    Steps(30);
    EXPECT_EQ(bot.levelsPlayed(), 1);
    EXPECT_FALSE(bot.fingerDown()) << "the finger lifts when the level ends";
    EXPECT_EQ(flow().continues, 0) << "waits resultWait before going on";
    // Together with the 30 steps before this is about 1.17 s, past the wait of 1 s, so exactly one
    // continue has been called.
    Steps(40);
    EXPECT_EQ(flow().continues, 1);
    EXPECT_EQ(flow().retries, 0);
    EXPECT_FALSE(bot.done());

    Steps(20);  // Idle again: the bot starts the next level
    ASSERT_EQ(flow()._State, FlowState::Gameplay);
    flow()._State = FlowState::Failed;
    // Again about 1.17 s. The failed level counts toward the wanted two just as the completed one
    // does, but leads to a retry.
    Steps(70);
    EXPECT_EQ(flow().retries, 1);
    EXPECT_EQ(flow().continues, 1);
    EXPECT_EQ(bot.levelsPlayed(), 2);
    EXPECT_TRUE(bot.done());
    // The retry put the flow back to Idle, yet no third start follows, because the wanted levels
    // have been played.
    EXPECT_EQ(flow().starts, 2);

    const std::vector<std::string> events = BotEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "continue"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "retry"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "start"), 2);
}

// The claim through the buttons: a plain claim on most levels, the advert button on every
// second completed one; an advert that comes to nothing is followed by the plain claim, one that
// pays (the game goes on by itself) by nothing.
TEST_F(BotTest, ClaimsThroughTheButtonsAndWithAnAdvertOnEverySecondLevel) {
    // No startControl is given here, and the bot still finds the TapToPlay button by default. The
    // claim is a tap on a button instead of a call to an operation.
    UseProfile(R"({
        "state": {"object": "GameController", "component": "Flow", "field": "_State"},
        "onCompleted": {"tap": "ClaimButton"},
        "onFailed": {"object": "GameController", "operation": "Retry"},
        "startWait": 0.1, "resultWait": 0.5,
        "advert": {"tap": "AdButton", "every": 2, "wait": 1}})");
    host::SceneObject* hud = scene().Find("Hud");
    int claims = 0;
    int adverts = 0;
    bool advertPays = false;
    // The buttons are added below the same canvas as the start button and are placed lower on the
    // screen, apart from it and from each other, so a tap lands on one only.
    auto button = [&](const char* name, float y, std::function<void()> click) {
        host::SceneObject* o = Make(name, hud);
        o->AddComponent<host::RectTransform>()->SetAnchoredPosition({0, y});
        o->AddComponent<host::UIImage>();
        o->AddComponent<host::UIButton>()->AddListener(std::move(click));
    };
    button("ClaimButton", -500, [&] {
        ++claims;
        flow()._State = FlowState::Idle;
    });
    // An advert that does not pay leaves the state at Completed, and this is how the bot can tell
    // that it still has to claim.
    button("AdButton", -800, [&] {
        ++adverts;
        if (advertPays) flow()._State = FlowState::Idle;
    });
    // The 20 steps cover the start wait and the tap. An ASSERT failing in here leaves only the
    // lambda, and the test itself goes on.
    auto playAndComplete = [&] {
        Steps(20);
        ASSERT_EQ(flow()._State, FlowState::Gameplay);
        flow()._State = FlowState::Completed;
    };

    playAndComplete();
    // 40 steps are about 0.67 s, past the resultWait of 0.5 s.
    Steps(40);  // level 1: the plain claim after resultWait
    EXPECT_EQ(claims, 1);
    EXPECT_EQ(adverts, 0);

    playAndComplete();
    Steps(40);  // level 2: the advert button; this advert comes to nothing
    EXPECT_EQ(adverts, 1);
    EXPECT_EQ(claims, 1);
    // Now about 1.67 s since the level ended: 0.5 s before the advert and its wait of 1 s are both
    // over.
    Steps(60);  // a second later the level is still complete: the plain claim
    EXPECT_EQ(claims, 2);

    playAndComplete();
    Steps(40);  // level 3: plain again
    EXPECT_EQ(claims, 3);
    EXPECT_EQ(adverts, 1);

    advertPays = true;
    playAndComplete();
    // About 2.17 s, long enough that a claim would have come at 1.5 s if the bot had not noticed
    // that the game went on.
    Steps(130);  // level 4: the advert pays and the game goes on without a claim
    EXPECT_EQ(adverts, 2);
    EXPECT_EQ(claims, 3);
    // Four levels were played, so the fifth start shows that the bot went on without a claim.
    EXPECT_EQ(flow().starts, 5);  // and the bot has started the next level
    const std::vector<std::string> events = BotEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "advert"), 2);
}

// A shop like the start screen's: each card shows its price on a label and an advert mark while
// the money is below it; a tap on a card the money reaches pays and doubles its price, a tap on
// one it does not reach is counted as a request for an advert.
class BotShopTest : public BotTest {
  protected:
    // The first two members come from the table at the end of the class, and SetUp fills in the
    // pointers. The two counters record taps the card could pay for and taps it could not.
    struct Card {
        const char* name;
        double price;
        host::SceneObject* button = nullptr;
        host::SceneObject* mark = nullptr;
        host::UIText* label = nullptr;
        int bought = 0;
        int advertAsks = 0;
    };

    void SetUp() override {
        // Replaces the profile loaded by the constructor. The names of the buttons, labels and
        // marks must match those SetUp builds from each card's name, such as "ThrowButton".
        UseProfile(R"({
            "state": {"object": "GameController", "component": "Flow", "field": "_State"},
            "startWait": 0.1,
            "upgrades": {"rule": "cheapest", "max": 10, "wait": 0.1, "buttons": [
                {"name": "income", "tap": "IncomeButton", "cost": "IncomeCost", "advert": "IncomeAd"},
                {"name": "throw", "tap": "ThrowButton", "cost": "ThrowCost", "advert": "ThrowAd"},
                {"name": "start", "tap": "StartButton", "cost": "StartCost", "advert": "StartAd"}]}})");
        host::SceneObject* hud = scene().Find("Hud");
        float x = -350;
        for (Card& c : cards) {
            const std::string name = c.name;
            c.button = Make(name + "Button", hud);
            c.button->AddComponent<host::RectTransform>()->SetAnchoredPosition({x, -700});
            c.button->AddComponent<host::UIImage>();
            // Holds a reference to the card, which is valid for the whole test because the cards
            // are an array inside the fixture.
            c.button->AddComponent<host::UIButton>()->AddListener([this, &c] { Tap(c); });
            c.mark = Make(name + "Ad", c.button);
            host::SceneObject* label = Make(name + "Cost", c.button);
            c.label = label->AddComponent<host::UIText>();
            x += 350;
        }
        // Fills the labels and marks before the first step, so the bot never sees a card without a
        // price.
        Refresh();
    }

    void Tap(Card& c) {
        // Checked first, so a swallowed tap changes neither the money nor any counter, and the
        // label stays as it was.
        if (swallowed > 0) {  // something over the screen takes the tap
            --swallowed;
            return;
        }
        if (money < c.price) {
            ++c.advertAsks;
            return;
        }
        money -= c.price;
        c.price *= 2;
        ++c.bought;
        // Updates all cards and not just this one, since the money spent can put the others out of
        // reach.
        Refresh();
    }
    void Refresh() {
        for (Card& c : cards) {
            // The label holds a sign before the number, so the bot has to read the price out of
            // the text. Prices in these tests are whole numbers, so the cast loses nothing.
            c.label->text = "$" + std::to_string(static_cast<int>(c.price));
            c.mark->SetActive(money < c.price);
        }
    }
    std::vector<nlohmann::json> BotEventsOf(const char* what) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : capture.events()) {
            if (e["ev"] == "bot" && e["what"] == what) out.push_back(e);
        }
        return out;
    }

    double money = 120;
    int swallowed = 0;
    Card cards[3] = {{"Income", 50}, {"Throw", 30}, {"Start", 10}};
};

TEST_F(BotShopTest, BuysTheCheapestCardItCanPayThenStarts) {
    // The cheapest card is not shown (the shop hides cards, as on level 1): it is not bought.
    cards[2].button->SetActive(false);
    // From 120 the throw card costs 30 and leaves 90, then the income card costs 50 and leaves 40.
    // The new prices are 60 and 100, so nothing more can be paid and the bot starts the level.
    Steps(60);
    EXPECT_EQ(flow().starts, 1);
    EXPECT_EQ(cards[1].bought, 1) << "throw at 30 first";
    EXPECT_EQ(cards[0].bought, 1) << "then income at 50, when throw costs 60";
    EXPECT_EQ(cards[2].bought, 0);
    EXPECT_DOUBLE_EQ(money, 40);
    for (const Card& c : cards)
        EXPECT_EQ(c.advertAsks, 0) << c.name << ": a card that needs an advert is never tapped";
    const std::vector<nlohmann::json> upgrades = BotEventsOf("upgrade");
    ASSERT_EQ(upgrades.size(), 2u);
    EXPECT_EQ(upgrades[0]["name"], "throw");
    EXPECT_EQ(upgrades[0]["object"], "ThrowButton");
    EXPECT_EQ(upgrades[0]["cost"], 30);
    EXPECT_EQ(upgrades[1]["name"], "income");
    EXPECT_EQ(bot.upgradesBought(), 2);
    const std::vector<nlohmann::json> shops = BotEventsOf("shop");
    ASSERT_EQ(shops.size(), 1u) << "the shop is traced once per stay on the start screen";
    // The hidden card's price is still traced, but below it is missing from the affordable ones,
    // although 120 would pay for it.
    EXPECT_EQ(shops[0]["costs"], (nlohmann::json{{"income", 50}, {"throw", 30}, {"start", 10}}));
    EXPECT_EQ(shops[0]["affordable"], (nlohmann::json{"income", "throw"}));
    // The purchases come before the start (then it steers).
    std::vector<std::string> events = BotEvents();
    // Keeps at most the first four events and copes with fewer, so the comparison below fails with
    // a readable list.
    events.resize(std::min<size_t>(events.size(), 4));
    EXPECT_EQ(events, (std::vector<std::string>{"shop", "upgrade", "upgrade", "start"}));
}

TEST_F(BotShopTest, ATapThatBuysNothingIsNotCountedAsAPurchase) {
    cards[2].button->SetActive(false);
    // The first three taps have no effect. The bot must notice that the price label did not
    // change, try again, and not count them.
    swallowed = 3;
    Steps(90);
    EXPECT_EQ(flow().starts, 1);
    EXPECT_EQ(cards[1].bought, 1);
    EXPECT_EQ(cards[0].bought, 1);
    EXPECT_EQ(BotEventsOf("upgrade").size(), 2u) << "only the taps whose price label changed";
    EXPECT_EQ(bot.upgradesBought(), 2);

    // Taps that never get through: the bot gives up shopping and starts the level.
    UseProfile(R"({
        "state": {"object": "GameController", "component": "Flow", "field": "_State"},
        "startWait": 0.1,
        "upgrades": {"rule": "cheapest", "max": 10, "wait": 0, "buttons": [
            {"name": "income", "tap": "IncomeButton", "cost": "IncomeCost", "advert": "IncomeAd"}]}})");
    flow()._State = FlowState::Idle;
    swallowed = 1000;
    Steps(20 + 2 * headless::Bot::kMostMissedTaps);
    EXPECT_EQ(flow().starts, 2);
    EXPECT_EQ(bot.upgradesBought(), 0);
}

TEST_F(BotShopTest, BuysAtMostMaxCardsAStayAndAgainOnTheNextStartScreen) {
    UseProfile(R"({
        "state": {"object": "GameController", "component": "Flow", "field": "_State"},
        "onCompleted": {"object": "GameController", "component": "Flow", "operation": "Continue"},
        "startWait": 0.1, "resultWait": 0.1,
        "upgrades": {"rule": "cheapest", "max": 1, "wait": 0.1, "buttons": [
            {"name": "income", "tap": "IncomeButton", "cost": "IncomeCost", "advert": "IncomeAd"},
            {"name": "throw", "tap": "ThrowButton", "cost": "ThrowCost", "advert": "ThrowAd"}]}})");
    // Money is left for the income card after the first purchase, 90 against 50, so it is the
    // limit of one card that ends the shopping.
    Steps(30);
    EXPECT_EQ(flow().starts, 1);
    EXPECT_EQ(cards[1].bought, 1);
    EXPECT_EQ(cards[0].bought, 0);
    flow()._State = FlowState::Completed;
    Steps(40);  // the continue, then the next start screen: one more card
    EXPECT_EQ(flow().starts, 2);
    EXPECT_EQ(cards[0].bought, 1) << "income at 50 is now the cheapest (throw costs 60)";
    EXPECT_EQ(BotEventsOf("shop").size(), 2u);
    // The level in the event is the number of levels played so far, which is 1 on the second start
    // screen.
    EXPECT_EQ(BotEventsOf("upgrade").back()["level"], 1);
}

TEST_F(BotShopTest, TheRuleNoneBuysNothingButTracesTheShop) {
    UseProfile(R"({
        "state": {"object": "GameController", "component": "Flow", "field": "_State"},
        "startWait": 0.1,
        "upgrades": {"rule": "none", "buttons": [
            {"name": "income", "tap": "IncomeButton", "cost": "IncomeCost", "advert": "IncomeAd"}]}})");
    // Set after SetUp has filled the labels. Nothing is bought in this test, so no refresh writes
    // the price back.
    cards[0].label->text = "a lot";
    Steps(30);
    EXPECT_EQ(flow().starts, 1);
    EXPECT_EQ(cards[0].bought + cards[1].bought + cards[2].bought, 0);
    const std::vector<nlohmann::json> shops = BotEventsOf("shop");
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_TRUE(shops[0]["costs"]["income"].is_null()) << "a label that is no number";
    // The advert mark is hidden, as 120 would pay for the card, but without a readable price it
    // still does not count as affordable.
    EXPECT_TRUE(shops[0]["affordable"].empty());
}

TEST(BotUpgradeRuleTest, CheapestPicksTheLowestPriceItCanPayFirstOnATie) {
    using Offer = headless::Bot::Offer;
    using Rule = headless::Bot::UpgradeRule;
    // Each offer is a price and whether it can be paid. The 20 is cheapest but out of reach, the
    // two at 30 tie and index 2 comes first, and the offer without a price is passed over.
    const std::vector<Offer> offers = {
        {50.0, true}, {20.0, false}, {30.0, true}, {30.0, true}, {std::nullopt, true}};
    EXPECT_EQ(headless::Bot::PickUpgrade(Rule::Cheapest, offers), 2);
    EXPECT_EQ(headless::Bot::PickUpgrade(Rule::None, offers), -1);
    // No payable offer gives -1, the same result as the rule that never buys.
    EXPECT_EQ(headless::Bot::PickUpgrade(Rule::Cheapest, {{20.0, false}}), -1);
}

TEST_F(BotTest, AMissingStateIsReportedOnceAndNothingIsPressed) {
    host::LogCapture log;
    // The start button is still in the scene, so the bot could tap it. Not knowing the state, it
    // must not.
    scene().DestroyImmediate(*scene().Find("GameController"));
    Steps(30);
    int warnings = 0;
    for (const auto& line : log.lines())
        warnings += line.text.find("cannot read the game state") != std::string::npos;
    // 30 steps would give 30 warnings if the bot did not remember that it has already reported
    // this.
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(BotEvents().empty());
}

TEST(BotProfileTest, MistakesAreNamedByTheirKey) {
    struct Case {
        const char* profile;
        const char* mentions;
    };
    // Each profile has one mistake and the text its message must contain. Several sit right at a
    // limit: a range whose ends are equal, a single lane, a look-ahead of 0. Two buttons with the
    // same name are refused at the second one.
    const Case cases[] = {
        {R"([1, 2])", "expected an object"},
        {R"({"startControl": 3})", "startControl"},
        {R"({"state": {"field": false}})", "state.field"},
        {R"({"onCompleted": {"object": "HUD"}})", "onCompleted"},
        {R"({"player": {"xRange": [2, -2]}})", "player.xRange"},
        {R"({"player": {"xRange": [1, 1]}})", "player.xRange"},
        {R"({"lanes": 1})", "lanes"},
        {R"({"lookAhead": 0})", "lookAhead"},
        {R"({"spread": -0.1})", "spread"},
        {R"({"targets": {}})", "targets"},
        {R"({"targets": [{"tag": "NumberItem"}]})", "targets[0].value"},
        {R"({"targets": [{"tag": "G", "value": "v", "negative": ["Down"]}]})",
         "targets[0].negative"},
        {R"({"targets": [{"tag": "G", "value": "v", "negative": {"field": "type"}}]})",
         "targets[0].negative"},
        {R"({"targets": [{"tag": "G", "value": "v", "shoot": "sometimes"}]})", "targets[0].shoot"},
        {R"({"targets": [{"tag": "G", "value": "v", "after": 3}]})", "targets[0].after"},
        {R"({"targets": [{"tag": "G", "value": "v", "halfWidth": 0}]})", "targets[0].halfWidth"},
        {R"({"shooting": 10})", "shooting"},
        {R"({"shooting": {"range": -1}})", "shooting.range"},
        {R"({"shooting": {"metresPerRange": 0}})", "shooting.metresPerRange"},
        {R"({"shooting": {"rangeField": 1}})", "shooting.rangeField"},
        {R"({"shooting": {"dodgeAt": -2}})", "shooting.dodgeAt"},
        {R"({"advert": {"every": 1.5}})", "advert.every"},
        {R"({"advert": {"wait": -1}})", "advert.wait"},
        {R"({"advert": {"tap": ""}})", "advert.tap"},
        {R"({"upgrades": {"rule": "dearest"}})", "upgrades.rule"},
        {R"({"upgrades": {"rule": "cheapest"}})", "upgrades.buttons"},
        {R"({"upgrades": {"max": 0}})", "upgrades.max"},
        {R"({"upgrades": {"wait": -1}})", "upgrades.wait"},
        {R"({"upgrades": {"buttons": {}}})", "upgrades.buttons"},
        {R"({"upgrades": {"buttons": [{"name": "a", "tap": "A", "cost": "C"}]}})",
         "upgrades.buttons[0].advert"},
        {R"({"upgrades": {"buttons": [{"name": "a", "tap": "A", "cost": "C", "advert": "D"},
                                     {"name": "a", "tap": "B", "cost": "E", "advert": "F"}]}})",
         "upgrades.buttons[1].name"},
    };
    for (const Case& c : cases) {
        headless::Bot bot;
        EXPECT_FALSE(bot.LoadJson(nlohmann::json::parse(c.profile), "p.json")) << c.profile;
        // ASSERT, because the lines below take the first entry of the list.
        ASSERT_FALSE(bot.errors().empty()) << c.profile;
        EXPECT_NE(bot.errors().front().find(c.mentions), std::string::npos) << bot.errors().front();
        // Every message has to begin with the name passed to LoadJson, so the reader knows which
        // file to open.
        EXPECT_EQ(bot.errors().front().rfind("p.json", 0), 0u) << bot.errors().front();
    }
}

TEST(BotProfileTest, AnUnknownKeyAtAnyLevelIsRefusedWithItsPlace) {
    struct Case {
        const char* profile;
        const char* error;
    };
    // The full message is given here, with the place written as a path. Entries of a list are
    // counted from 0, so the second target is "targets[1]".
    const Case cases[] = {
        {R"({"lanez": 5})", R"(p.json: unknown key "lanez" at the top level)"},
        {R"({"state": {"objekt": "GameController"}})",
         R"(p.json: unknown key "objekt" in "state")"},
        {R"({"state": {"values": {"Idle": 0, "Playing": 1}}})",
         R"(p.json: unknown key "Playing" in "state.values")"},
        {R"({"onCompleted": {"tap": "Next", "wait": 1}})",
         R"(p.json: unknown key "wait" in "onCompleted")"},
        {R"({"onFailed": {"object": "HUD", "operation": "Retry", "args": []}})",
         R"(p.json: unknown key "args" in "onFailed")"},
        {R"({"player": {"object": "Player", "xrange": [-2, 2]}})",
         R"(p.json: unknown key "xrange" in "player")"},
        {R"({"shooting": {"dodge": 2}})", R"(p.json: unknown key "dodge" in "shooting")"},
        {R"({"upgrades": {"buttons": [{"name": "a", "tap": "A", "cost": "C", "advert": "D", "price": 1}]}})",
         R"(p.json: unknown key "price" in "upgrades.buttons[0]")"},
        {R"({"targets": [{"tag": "A", "value": "v"}, {"tag": "B", "value": "v", "shootign": true}]})",
         R"(p.json: unknown key "shootign" in "targets[1]")"},
        {R"({"targets": [{"tag": "G", "value": "v", "negative": {"field": "t", "in": [], "of": 1}}]})",
         R"(p.json: unknown key "of" in "targets[0].negative")"},
        // The names these keys had once are refused like any other unknown key.
        {R"({"targets": [{"tag": "G", "value": "v", "field": "v"}]})",
         R"(p.json: unknown key "field" in "targets[0]")"},
        {R"({"targets": [{"tag": "G", "value": "v", "negativeWhen": {"field": "t", "in": []}}]})",
         R"(p.json: unknown key "negativeWhen" in "targets[0]")"},
    };
    for (const Case& c : cases) {
        headless::Bot bot;
        EXPECT_FALSE(bot.LoadJson(nlohmann::json::parse(c.profile), "p.json")) << c.profile;
        // The list must hold this one message and no other, so a misspelled key does not cause
        // further errors.
        EXPECT_EQ(bot.errors(), std::vector<std::string>{c.error}) << c.profile;
    }
}

TEST(BotProfileTest, EveryUnknownKeyIsNamed) {
    headless::Bot bot;
    EXPECT_FALSE(bot.LoadJson(
        nlohmann::json::parse(R"({"lane": 5, "player": {"obj": "P"}, "lanes": 4})"), "p.json"));
    // Loading does not stop at the first unknown key. The one at the top level comes before the
    // nested one, and the valid "lanes" is not mentioned.
    EXPECT_EQ(bot.errors(),
              (std::vector<std::string>{R"(p.json: unknown key "lane" at the top level)",
                                        R"(p.json: unknown key "obj" in "player")"}));
}

TEST(BotProfileTest, TheShippedProfileLoads) {
    headless::Bot bot;
    // Reads the real file, so a key renamed in the loader but not in the content fails here. The
    // message checks for an empty list first, since front() on one is undefined.
    EXPECT_TRUE(bot.Load(std::filesystem::path(VIRALRUSH_SOURCE_DIR) / "content" / "bot.json"))
        << (bot.errors().empty() ? "" : bot.errors().front());
    EXPECT_EQ(bot.profile().startControl, "TapToPlay");
    EXPECT_FALSE(bot.profile().targets.empty());
    EXPECT_EQ(bot.profile().upgrades.rule, headless::Bot::UpgradeRule::Cheapest);
    // The shipped profile lists three cards, the same number as the shop fixture above.
    EXPECT_EQ(bot.profile().upgrades.buttons.size(), 3u);
}

}  // namespace
