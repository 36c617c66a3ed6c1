/*
 * Checks how a gate reacts to thrown likes: its signed value and type, its labels and glow, the
 * scale pulse, the haptics and the score labels that rise from it. Most tests call the gate's
 * trigger handler directly, so several hits can land at exact frames, while the last one loads the
 * prefab and goes through physics. Random offsets, lifetimes and fades are checked by seeding the
 * global generator and replaying its draws in the same order, so an added or dropped draw in the
 * gate breaks those tests. Score labels and likes share one pool, and tests look there to see
 * whether an item has been handed back.
 */
#include "game/track/gate.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "backend/headless/simulated_haptics.h"
#include "game/player/player_fixture.h"
#include "game/player/throw_item.h"
#include "host/core/pools.h"
#include "host/core/trace.h"
#include "host/physics/box_collider.h"
#include "host/physics/rigidbody.h"
#include "host/platform/haptics_service.h"
#include "host/tween/tweens.h"
#include "scene/despawn_to_pool.h"
#include "util/random.h"

namespace {

constexpr util::Color kPositive{0, 0.5f, 1, 1};
constexpr util::Color kNegative{1, 0.2f, 0.2f, 1};
// Indexed by the numeric value of MultiplierType, so the order must match the enum.
const char* const kTypeNames[] = {"IncreaseRange", "DecreaseRange", "IncreaseFireRate",
                                  "DecreaseFireRate"};

class GateTest : public player_test::PlayerTest {
  protected:
    void SetUp() override {
        host::HapticsService::SetCurrent(&haptics);
        Build(3);
        host::SceneObject* label = engine.templates().CreateObject("ScoreLabel");
        // An alpha of 0.5 in the template lets a test see that a shown label is set to 1 while its
        // red, green and blue are kept.
        label->AddComponent<host::Text3D>()->color = {0.9f, 0.8f, 0.1f, 0.5f};
        label->AddComponent<DespawnToPool>()->_PoolName = "3DPool";
        controller->_3DScoreAnim = &label->node();
        controller->_PositiveGateColor = kPositive;
        controller->_NegativeGateColor = kNegative;
        like = engine.templates().CreateObject("Like");
        like->SetTag("ThrowItem");
        like->AddComponent<ThrowItem>();
        like->AddComponent<DespawnToPool>()->_PoolName = "3DPool";
        like->AddComponent<host::BoxCollider>()->isTrigger = true;
        // The body lets a like meet a gate through physics in the prefab test; the other tests
        // call the handler themselves.
        like->AddComponent<host::Rigidbody>();
        // Past the first pulse window and the haptics' rate limit: both clocks start at game
        // time 0.
        Frames(15);
    }
    // The haptics member outlives this call but not the fixture, so the service must let go of it
    // here.
    void TearDown() override { host::HapticsService::SetCurrent(nullptr); }

    // A gate with its two labels and glow on children, set up as the object becomes active.
    Gate* MakeGate(MultiplierType type, float value) {
        // The serial number gives each gate of a test its own name, which the trace events are
        // compared with.
        host::SceneObject* root = Make("Gate" + std::to_string(serial++));
        root->SetActive(false);
        root->node().SetPosition({1, 0, 20});
        root->node().SetLocalScale({2, 2, 2});
        host::SceneObject* valText = Make("Value", root);
        // With the root at (1, 0, 20) and scaled by 2, this puts the value label at (1, 2, 20) in
        // the world.
        valText->node().SetLocalPosition({0, 1, 0});
        host::SceneObject* text = Make("Quantity", root);
        host::SceneObject* glow = Make("Glow", root);
        Gate* gate = Gate::AddTo(*root, type, value);
        gate->_ValText = valText->AddComponent<host::Text3D>();
        gate->_Text = text->AddComponent<host::Text3D>();
        gate->_GlowParticle = glow->AddComponent<host::ParticleEffect>();
        gate->_GettingHitScale = 1.15f;
        // Activation comes last because the gate's setup writes to the labels and the glow
        // assigned above.
        root->SetActive(true);
        return gate;
    }
    host::SceneObject* Throw(int value) {
        host::SceneObject* item = pools().Spawn("3DPool", *like);
        item->GetComponent<ThrowItem>()->_Value = value;
        return item;
    }
    // No frame passes here, so the hit happens at the current game time and nothing else moves.
    void Hit(Gate& gate, host::SceneObject& item) {
        gate.OnTriggerEnter(*item.GetComponent<host::BoxCollider>());
    }
    // The returned item has normally gone back to the pool already; callers use it to check just
    // that.
    host::SceneObject* Hit(Gate& gate, int value) {
        host::SceneObject* item = Throw(value);
        Hit(gate, *item);
        return item;
    }
    // The score labels out of the pool now, in hierarchy order.
    std::vector<host::Text3D*> Labels() {
        std::vector<host::Text3D*> out;
        scene().VisitHierarchy(false, [&](host::SceneObject& o) {
            // Two conditions single out score labels: likes also carry DespawnToPool but have no
            // text, and the gate's own labels have text but no DespawnToPool.
            if (o.GetComponent<DespawnToPool>() == nullptr) return true;
            auto* text = o.GetComponent<host::Text3D>();
            if (text != nullptr && pools().IsSpawned(o)) out.push_back(text);
            return true;
        });
        return out;
    }
    host::Pools& pools() { return host::Pools::Current(); }
    static std::string ValText(const Gate& g) { return g._ValText.get()->text; }
    static std::string Text(const Gate& g) { return g._Text.get()->text; }
    static const host::ParticleEffect& Glow(const Gate& g) { return *g._GlowParticle.get(); }

    headless::SimulatedHaptics haptics;
    host::SceneObject* like = nullptr;
    int serial = 0;
};

TEST_F(GateTest, SetsUpItsLabelsGlowAndRestScaleAtCreation) {
    // The value is stored without a sign and the type carries it: 4 with a decreasing type shows
    // as -4.
    const Gate* gate = MakeGate(MultiplierType::DecreaseFireRate, 4);
    EXPECT_EQ(ValText(*gate), "-4");
    EXPECT_EQ(Text(*gate), "FIRERATE");
    EXPECT_EQ(Glow(*gate).startColor, kNegative);
    EXPECT_TRUE(Glow(*gate).isPlaying());
    EXPECT_EQ(gate->RestScale(), (util::Vec3{2, 2, 2}));
    EXPECT_EQ(gate->ScoresAdded(), 0);

    const Gate* big = MakeGate(MultiplierType::IncreaseRange, 2500000);
    EXPECT_EQ(ValText(*big), "+2.5M");
    EXPECT_EQ(Text(*big), "RANGE");
    EXPECT_EQ(Glow(*big).startColor, kPositive);
}

TEST_F(GateTest, UnknownTypeEmptiesTheValueLabelAndLeavesTheQuantity) {
    Gate* gate = MakeGate(MultiplierType::IncreaseRange, 3);
    // 7 lies outside the four types. The value label is emptied, while the quantity label still
    // holds the text from the first setup.
    gate->type = static_cast<MultiplierType>(7);
    gate->Setup();
    EXPECT_EQ(ValText(*gate), "");
    EXPECT_EQ(Text(*gate), "RANGE");
}

// Restarting the glow by switching its object off and on would switch off the gate too, and with
// it the pulse just started. The glow must restart while the gate's object stays active.
TEST_F(GateTest, GlowOnTheGatesOwnObjectRestartsWithoutStoppingTheGate) {
    Gate* gate = MakeGate(MultiplierType::DecreaseRange, 1);
    auto* own = gate->gameObject().AddComponent<host::ParticleEffect>();
    gate->_GlowParticle = own;
    const int restarts = own->restartCount();
    // -1 + 4 = +3, so the hit also turns the glow to the positive colour.
    Hit(*gate, 4);
    EXPECT_TRUE(gate->gameObject().activeSelf());
    EXPECT_EQ(own->startColor, kPositive);
    EXPECT_GT(own->restartCount(), restarts);
    EXPECT_TRUE(gate->Pulsing());  // the pulse the hit started is still running
}

// Both values are magnitudes; the sign comes from the type before and after the hit. signChanged
// is what the trace event must report.
struct HitCase {
    MultiplierType type;
    float value;
    int thrown;
    MultiplierType typeAfter;
    float valueAfter;
    const char* valText;
    const char* text;
    bool signChanged;
};

// GoogleTest finds this function by its name and argument type and uses it to print a failing case
// readably instead of as raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << static_cast<int>(c.type) << " " << c.value << " hit by " << c.thrown;
}

class GateHitTest : public GateTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(GateHitTest, MovesTheSignedValueUpByTheThrowValue) {
    const HitCase& c = GetParam();
    Gate* gate = MakeGate(c.type, c.value);
    // Setup has already started the glow, so the count is taken here and only a further restart
    // satisfies the check below.
    const int restarts = Glow(*gate).restartCount();
    host::TraceCapture trace;
    host::SceneObject* item = Hit(*gate, c.thrown);

    EXPECT_EQ(gate->type, c.typeAfter);
    EXPECT_FLOAT_EQ(gate->value, c.valueAfter);
    EXPECT_EQ(ValText(*gate), c.valText);
    EXPECT_EQ(Text(*gate), c.text);
    EXPECT_EQ(Glow(*gate).startColor, gate->IsNegative() ? kNegative : kPositive);
    EXPECT_GT(Glow(*gate).restartCount(), restarts);
    EXPECT_FALSE(item->activeSelf());
    EXPECT_FALSE(pools().IsSpawned(*item));
    EXPECT_EQ(haptics.played(), std::vector<int>{static_cast<int>(HapticTypes::LightImpact)});
    ASSERT_EQ(Labels().size(), 1u);
    // The score label shows the value of the throw, not the gate's new value.
    EXPECT_EQ(Labels()[0]->text, "+" + std::to_string(c.thrown));

    const auto events = trace.Named("gate");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["object"], gate->name());
    EXPECT_EQ(events[0]["type"], kTypeNames[static_cast<int>(c.typeAfter)]);
    EXPECT_FLOAT_EQ(events[0]["value"].get<float>(), c.valueAfter);
    EXPECT_EQ(events[0]["sign_changed"], c.signChanged);
}

// The cases cover staying negative, landing on zero, crossing zero and staying positive. The last
// one goes from 999999 to 1000000, where the label switches to the short form with M.
INSTANTIATE_TEST_SUITE_P(Cases, GateHitTest,
                         ::testing::Values(
                             // -5 + 2 = -3: still negative
                             HitCase{MultiplierType::DecreaseRange, 5, 2,
                                     MultiplierType::DecreaseRange, 3, "-3", "RANGE", false},
                             // -5 + 5 = +0: zero counts as positive
                             HitCase{MultiplierType::DecreaseFireRate, 5, 5,
                                     MultiplierType::IncreaseFireRate, 0, "+0", "FIRERATE", true},
                             HitCase{MultiplierType::DecreaseRange, 5, 5,
                                     MultiplierType::IncreaseRange, 0, "+0", "RANGE", true},
                             HitCase{MultiplierType::DecreaseRange, 10, 3,
                                     MultiplierType::DecreaseRange, 7, "-7", "RANGE", false},
                             // -2 + 7 = +5
                             HitCase{MultiplierType::DecreaseFireRate, 2, 7,
                                     MultiplierType::IncreaseFireRate, 5, "+5", "FIRERATE", true},
                             HitCase{MultiplierType::IncreaseRange, 2, 3,
                                     MultiplierType::IncreaseRange, 5, "+5", "RANGE", false},
                             HitCase{MultiplierType::IncreaseFireRate, 999999, 1,
                                     MultiplierType::IncreaseFireRate, 1000000, "+1.0M", "FIRERATE",
                                     false}));

// Hits at frames 0, 2 and 4 fall within one 0.2 s interval. Each one changes the value, -5 + 3 =
// -2, and shows a label, but only the first starts a pulse and sets LastHitTime.
TEST_F(GateTest, HitsFasterThanTheIntervalAllCountButPulseOnce) {
    Gate* gate = MakeGate(MultiplierType::DecreaseRange, 5);
    gate->gettingHitTime = 0.2f;
    const float firstHit = host::Time::time();
    Hit(*gate, 1);
    Frames(2);
    Hit(*gate, 1);
    Frames(2);
    Hit(*gate, 1);  // 0.067 s after the first
    EXPECT_FLOAT_EQ(gate->value, 2);
    EXPECT_EQ(gate->ScoresAdded(), 3);
    EXPECT_EQ(Labels().size(), 3u);
    EXPECT_FLOAT_EQ(gate->LastHitTime(), firstHit);
    // Still the first pulse: 5 of its 6 growing frames done (a restarted one would be behind).
    Frames(1);
    // The root rests at scale 2 and the pulse aims for 1.15 times that: after 5 of 6 frames the
    // scale is 2 * 1.125 = 2.25.
    EXPECT_NEAR(gate->transform().localScale().x, 2 * (1 + 0.15f * 5 / 6), 0.01f);
    Frames(8);  // the pulse is over 0.2 s after the first hit
    EXPECT_FLOAT_EQ(gate->transform().localScale().x, 2);

    Hit(*gate, 1);  // past the interval: a new pulse
    EXPECT_FLOAT_EQ(gate->LastHitTime(), host::Time::time());
    Frames(3);
    EXPECT_GT(gate->transform().localScale().x, 2.05f);
}

TEST_F(GateTest, ScoreLabelRisesAboveTheValueLabelAndGoesBackToThePool) {
    const std::uint32_t seed = 77;
    // Seeded before the gate exists, so the hit's draws are the first of this sequence.
    util::Random::SeedGlobal(seed);
    Gate* gate = MakeGate(MultiplierType::IncreaseRange, 2);
    Hit(*gate, 3);
    ASSERT_EQ(Labels().size(), 1u);
    host::Text3D* label = Labels()[0];
    // The same draws, in order: the offset, the opacity draw, then the lifetime.
    util::Random draws(seed);
    const float dx = draws.Range(-0.5f, 0.5f);
    const float dy = draws.Range(0.25f, 0.5f);
    // The result isn't needed, but the draw must be made: without it the lifetime below would be
    // read from the wrong place in the sequence.
    draws.Range(1, 3);
    const float lifetime = draws.Range(0.5f, 0.8f);
    const util::Vec3 p = gate->_ValText.get()->transform().position();  // (1, 2, 20)
    const util::Vec3 start = label->transform().position();
    EXPECT_FLOAT_EQ(start.x, p.x + dx);
    EXPECT_FLOAT_EQ(start.y, p.y + dy);
    EXPECT_FLOAT_EQ(start.z, p.z);
    EXPECT_EQ(label->color, (util::Color{0.9f, 0.8f, 0.1f, 1}));  // colour kept, alpha 1

    // Rounded down to whole frames at 60 per second: a lifetime of 0.6 s gives 36. One frame fewer
    // is still inside the lifetime, and the two further frames below carry the label past its end.
    const int frames = static_cast<int>(lifetime * 60);
    Frames(frames - 1);  // just before its lifetime ends
    EXPECT_TRUE(pools().IsSpawned(label->gameObject()));
    EXPECT_FLOAT_EQ(label->alpha(), 1);
    EXPECT_GT(label->transform().position().y, start.y + 1);
    EXPECT_LE(label->transform().position().y, start.y + 2 * lifetime + 1e-4f);
    Frames(2);
    EXPECT_FALSE(pools().IsSpawned(label->gameObject()));
    // The label climbs 2 units per second of its lifetime, so 0.6 s gives 1.2 units. Its position
    // can still be read because the pool keeps the object.
    EXPECT_NEAR(label->transform().position().y, start.y + 2 * lifetime, 1e-4f);
}

// A label stays opaque when its index is below a draw that is either 1 or 2. Index 0 always
// passes, index 1 passes only on a 2, and indexes from 2 up never do.
TEST_F(GateTest, FirstLabelStaysOpaqueSecondByChanceThirdAndLaterFade) {
    bool secondSeen[2] = {false, false};
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        util::Random::SeedGlobal(seed);
        Gate* gate = MakeGate(MultiplierType::IncreaseRange, 1);
        std::vector<bool> full;
        for (int i = 0; i < 4; ++i) {
            Hit(*gate, 1);
            full.push_back(gate->LatestLabelOpaque());
        }
        // The second label's draw: after the first label's offset, opacity and lifetime draws
        // (no fade draw for an opaque first label) come its offset and then its k.
        util::Random draws(seed);
        // Four draws belong to the first label (two for the offset, one for opacity, one for the
        // lifetime) and two to the second label's offset.
        for (int i = 0; i < 6; ++i)
            draws.Value();
        EXPECT_EQ(full[1], 1 < draws.Range(1, 3));
        EXPECT_TRUE(full[0]);
        EXPECT_FALSE(full[2]);
        EXPECT_FALSE(full[3]);
        secondSeen[full[1] ? 1 : 0] = true;
    }
    // Across the 16 seeds both outcomes must turn up, or the comparison above would have tested
    // only one side of the chance.
    EXPECT_TRUE(secondSeen[0] && secondSeen[1]);
}

TEST_F(GateTest, FadingLabelsLoseTheirAlphaOpaqueOnesKeepIt) {
    util::Random::SeedGlobal(5);
    Gate* gate = MakeGate(MultiplierType::IncreaseRange, 1);
    for (int i = 0; i < 3; ++i)
        Hit(*gate, 1);
    const std::vector<host::Text3D*> labels = Labels();
    ASSERT_EQ(labels.size(), 3u);
    // 10 frames are about 0.17 s, while the shortest lifetime is 0.5 s, so all three labels are
    // still showing. The second is left out of the checks because its fade depends on the draw.
    Frames(10);  // shorter than any lifetime
    EXPECT_FLOAT_EQ(labels[0]->alpha(), 1);
    EXPECT_LT(labels[2]->alpha(), 0.9f);
    EXPECT_GT(labels[2]->alpha(), 0);
}

TEST_F(GateTest, ReusedLabelDropsTheFadeOfItsLastShowing) {
    util::Random::SeedGlobal(11);
    Gate* old = MakeGate(MultiplierType::IncreaseRange, 1);
    // Starting the count at 2 gives the next label index 2, which fades whatever the draw, so a
    // single hit is enough.
    SetField(*old, "scoresAdded", 2);  // two labels shown already: its next label fades
    Hit(*old, 1);
    host::Text3D* label = Labels().at(0);
    while (pools().IsSpawned(label->gameObject()))
        Frames(1);
    // Back in the pool with its fade still running (the fade outlasts the lifetime).
    ASSERT_TRUE(host::Tweens::Current().IsTweening(*label));

    // A new gate counts from 0, so its first label has to stay opaque even though the instance was
    // fading a moment ago.
    Gate* fresh = MakeGate(MultiplierType::IncreaseRange, 1);
    Hit(*fresh, 1);
    ASSERT_EQ(Labels(), std::vector<host::Text3D*>{label});  // the same instance, reused
    // If the old fade were still running on the reused label, its alpha would drop below 1 during
    // these frames.
    Frames(5);
    EXPECT_FLOAT_EQ(label->alpha(), 1);  // a first label stays opaque
}

// Covers what the direct calls leave out: the tag and values stored in the prefab, the contact
// found by physics, and the runner collecting the gate's result.
TEST_F(GateTest, PrefabGateTakesThrownLikesThroughPhysicsAndTheRunnerAppliesIt) {
    engine.SetContentFolder(std::string(VIRALRUSH_SOURCE_DIR) + "/content");
    std::vector<host::LoadError> errors;
    const host::SceneObject* templ = engine.LoadPrefab("prefabs/track/gate.json", errors);
    ASSERT_NE(templ, nullptr) << errors.front().ToString();
    host::SceneObject* object = scene().Instantiate(*templ);
    object->node().SetPosition({0, 0, 30});
    Frames(1);
    Gate* gate = object->GetComponent<Gate>();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(object->CompareTag("Multiplier"));
    EXPECT_FLOAT_EQ(gate->_GettingHitScale, 1.15f);
    EXPECT_EQ(gate->type, MultiplierType::DecreaseRange);
    EXPECT_EQ(ValText(*gate), "-2");

    host::SceneObject* item = Throw(7);
    // Placed inside the gate's volume, so the next frame's physics step reports the contact: -2 +
    // 7 = +5, and the type changes to increasing.
    item->node().SetPosition({0, 1.5f, 30});
    Frames(1);
    EXPECT_EQ(gate->type, MultiplierType::IncreaseRange);
    EXPECT_FLOAT_EQ(gate->value, 5);
    EXPECT_EQ(ValText(*gate), "+5");
    EXPECT_FALSE(pools().IsSpawned(*item));

    ui->StartLevel();
    // The limits are set wide so that clamping cannot cut the gain checked below.
    player->_RangeRange = {0, 1000};
    const float range = player->_CurrentRange;
    player->OnTriggerEnter(*object->GetComponent<host::BoxCollider>());
    // The runner's range grows by the gate's value after the hit, 5, times its own effectiveness
    // factor, and not by the -2 from the prefab.
    EXPECT_FLOAT_EQ(player->_CurrentRange, range + 5 * player->_GateRangeEffectivness);
}

}  // namespace
