/*
 * Runs a level frame by frame and checks how the player throws projectiles: when each throw
 * leaves, what it carries, and how drags, gates and the end of the run change the rhythm.
 * StartShooting prepares the player, runs the first frame and starts the level; tests then advance
 * time with Frames and count projectiles through Flying or read the captured trace. Counting works
 * because a projectile gets a lifetime of 100 s by default, longer than a test runs, so every
 * throw is still in the scene when it is counted.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <ostream>

#include "backend/headless/simulated_haptics.h"
#include "game/common/haptic_types.h"
#include "game/player/player_controller.h"
#include "game/player/player_fixture.h"
#include "game/player/throw_item.h"
#include "game/track/gate.h"
#include "host/core/pools.h"
#include "host/core/trace.h"
#include "host/platform/haptics_service.h"
#include "scene/despawn_to_pool.h"

namespace {

class ShootingTest : public player_test::PlayerTest {
  protected:
    // A level running with a long-lived projectile template and a throw point at (0, 1, 2).
    void StartShooting(float fireRate = 2) {
        // The fields are filled in before the first frame and StartLevel because starting copies
        // the base rate into the current one and the first throw leaves at once. A value set after
        // this helper returns reaches only later throws.
        Build(3);
        player->_BaseFireRate = fireRate;
        // The template is created in the engine's template store, not in the scene, so Flying()
        // does not count it among the thrown copies.
        host::SceneObject* templ = engine.templates().CreateObject("Like");
        templ->SetTag("ThrowItem");
        templ->AddComponent<ThrowItem>();
        templ->AddComponent<DespawnToPool>()->_PoolName = "3DPool";
        player->_ThrowItemTemplate = &templ->node();
        // As a child of the player, the throw point keeps its offset when the player moves, so
        // later throws leave from the new place.
        auto* point = Make("ThrowPoint", &player->gameObject());
        point->node().SetLocalPosition({0, 1, 2});
        player->_ThrowPoint = &point->node();
        player->_FireRateRange = {0.5f, 10};
        player->_RangeRange = {50, 400};
        player->_ThrowItemBaseLife = 100;  // nothing returns during the test
        player->_ThrowValue = 4;
        Frames(1);
        ui->StartLevel();
    }
    // Finds projectiles by their component, without asking whether they still fly. The callback
    // returns true to keep the walk going. Callers read back() as the newest throw.
    std::vector<ThrowItem*> Flying() {
        std::vector<ThrowItem*> out;
        scene().VisitHierarchy(false, [&](host::SceneObject& o) {
            if (auto* t = o.GetComponent<ThrowItem>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // A gate on the track (its object is not part of the run: no collider).
    const Gate& MakeGate(MultiplierType type, float value) {
        // The gate belongs to its scene object, so the returned reference stays valid while that
        // object lives. Tests pass it straight to OnGateHit.
        Gate* g = Make("Gate")->AddComponent<Gate>();
        g->type = type;
        g->value = value;
        return *g;
    }
};

TEST_F(ShootingTest, FirstThrowLeavesAtOnceWithTheValueAtTheThrowPoint) {
    StartShooting();
    const std::vector<ThrowItem*> items = Flying();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->_Value, 4);
    EXPECT_TRUE(items[0]->Flying());
    EXPECT_FLOAT_EQ(items[0]->_Speed, 2);
    EXPECT_FLOAT_EQ(items[0]->_Lifetime, 100);
    EXPECT_FLOAT_EQ(items[0]->gameObject().node().position().y, 1);
}

// The lifetime is the base life scaled by range / 100: 0.25 x 200 / 100 = 0.5 s. The throw made
// during StartShooting keeps its 100 s, so the newest one is checked.
TEST_F(ShootingTest, LifetimeFollowsTheRange) {
    StartShooting();
    player->_ThrowItemBaseLife = 0.25f;
    player->_CurrentRange = 200;
    Frames(31);  // the next throw at 0.5 s
    ASSERT_GE(Flying().size(), 1u);
    EXPECT_FLOAT_EQ(Flying().back()->_Lifetime, 0.5f);
}

TEST_F(ShootingTest, ThrowsAtTheFireRateAndStretchesEachIntervalDuringADrag) {
    StartShooting();
    Frames(50);  // 0.83 s at 2 per second: the throws at 0 and 0.5
    EXPECT_EQ(Flying().size(), 2u);
    // The wait ending at 1.0 finds the drag: 5 x 0.5 / 2 = 1.25 s more, so the next throws
    // come at 2.25 and 4.0 (1.75 s apart).
    player->OnTouchDown({100, 0, 0});
    ASSERT_TRUE(player->Dragging());
    Frames(80);  // 2.17 s
    EXPECT_EQ(Flying().size(), 2u);
    Frames(10);  // 2.33 s
    EXPECT_EQ(Flying().size(), 3u);
    Frames(95);  // 3.92 s
    EXPECT_EQ(Flying().size(), 3u);
    // 245 frames in all, 4.08 s, just past the throw due at 4.0.
    Frames(10);
    EXPECT_EQ(Flying().size(), 4u);
}

// `throws` is the count just before the 10 s mark. At 3 per second they leave at 0, 0.33 and so on
// up to 9.67, which makes 30; the one at 10 s is the 31st.
struct FireRateCase {
    float rate;
    int hz;
    int throws;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FireRateCase. Without it a failing case is printed as raw bytes.
void PrintTo(const FireRateCase& c, std::ostream* os) {
    *os << c.rate << " per second at " << c.hz << " Hz";
}

class FireRateTest : public ShootingTest, public ::testing::WithParamInterface<FireRateCase> {};

// The first throw leaves as play starts, so the first 10 s hold rate x 10 throws, and the one
// due at 10 s comes with the frame that reaches it.
TEST_P(FireRateTest, TenSecondsHoldTenTimesTheFireRateOfThrows) {
    const FireRateCase& c = GetParam();
    StartShooting(c.rate);
    const double dt = 1.0 / c.hz;
    // Stops one frame short of 10 s: at 60 Hz, 599 frames or 9.98 s. The single frame after it
    // must bring exactly one more throw.
    Frames(10 * c.hz - 1, dt);
    EXPECT_EQ(Flying().size(), static_cast<size_t>(c.throws));
    Frames(1, dt);
    EXPECT_EQ(Flying().size(), static_cast<size_t>(c.throws + 1));
}

// At 8 per second the interval is not a whole number of frames: 7.5 at 60 Hz and 3.75 at 30 Hz.
// Rounding each wait up to 8 frames at 60 Hz would give 75 throws instead of 80, so the time left
// over must carry into the next wait.
INSTANTIATE_TEST_SUITE_P(Rates, FireRateTest,
                         ::testing::Values(FireRateCase{2, 60, 20}, FireRateCase{3, 60, 30},
                                           FireRateCase{5, 60, 50}, FireRateCase{8, 60, 80},
                                           FireRateCase{10, 60, 100}, FireRateCase{2, 30, 20},
                                           FireRateCase{3, 30, 30}, FireRateCase{5, 30, 50},
                                           FireRateCase{8, 30, 80}, FireRateCase{10, 30, 100}));

TEST_F(ShootingTest, ShootingStopsOnceTheRunStops) {
    StartShooting();
    player->OnGameOver();  // the run stops
    // Two seconds, enough for several more throws at 2 per second; only the one from the start may
    // exist.
    Frames(120);
    EXPECT_EQ(Flying().size(), 1u);
}

TEST_F(ShootingTest, GatesChangeRangeAndFireRateWithinTheirLimits) {
    StartShooting();
    // The factor applies to range gates only: a value of 10 moves the range by 20, while 1.5 on a
    // fire-rate gate adds just 1.5.
    player->_GateRangeEffectivness = 2;
    struct Case {
        MultiplierType type;
        float value;
        float range;
        float rate;
    };
    // The order matters, as each case starts from what the previous one left. The range goes 100 +
    // 20 = 120, then up to the limit 400, then down to the limit 50; the rate goes 2 + 1.5 = 3.5,
    // then to its limits 10 and 0.5.
    const Case cases[] = {
        {MultiplierType::IncreaseRange, 10, 120, 2},
        {MultiplierType::IncreaseRange, 500, 400, 2},
        {MultiplierType::DecreaseRange, 500, 50, 2},
        {MultiplierType::IncreaseFireRate, 1.5f, 50, 3.5f},
        {MultiplierType::IncreaseFireRate, 100, 50, 10},
        {MultiplierType::DecreaseFireRate, 100, 50, 0.5f},
    };
    host::TraceCapture trace;
    for (const Case& c : cases) {
        player->OnGateHit(MakeGate(c.type, c.value));
        EXPECT_FLOAT_EQ(player->_CurrentRange, c.range)
            << static_cast<int>(c.type) << " " << c.value;
        EXPECT_FLOAT_EQ(player->_CurrentFireRate, c.rate);
        EXPECT_FLOAT_EQ(player->_ThrowInterval, 1 / c.rate);
        // The extra wait during a drag follows the new interval: 0.25 s at 10 per second, 5 s at
        // 0.5 per second.
        EXPECT_FLOAT_EQ(player->ThrowExtraWait(), 5 * (1 / c.rate) / 2);
        // The trace shows the runner as the gate left it, limits applied.
        const auto taken = trace.Named("gate_taken");
        ASSERT_FALSE(taken.empty());
        EXPECT_EQ(taken.back()["object"], "Gate");
        EXPECT_FLOAT_EQ(taken.back()["value"].get<float>(), c.value);
        EXPECT_FLOAT_EQ(taken.back()["range"].get<float>(), c.range);
        EXPECT_FLOAT_EQ(taken.back()["fire_rate"].get<float>(), c.rate);
    }
    const auto taken = trace.Named("gate_taken");
    ASSERT_EQ(taken.size(), std::size(cases));
    EXPECT_EQ(taken[0]["type"], "IncreaseRange");
    EXPECT_EQ(taken[5]["type"], "DecreaseFireRate");
}

TEST_F(ShootingTest, EachThrowIsTracedWithItsValueAndPlace) {
    // The capture opens before StartShooting because the first throw leaves inside it and would
    // otherwise be missing from the trace.
    host::TraceCapture trace;
    StartShooting();
    player->transform().SetPosition({1.5f, 0, player->transform().position().z});
    Frames(31);  // the second throw at 0.5 s
    const auto throws = trace.Named("throw");
    ASSERT_EQ(throws.size(), Flying().size());
    ASSERT_EQ(throws.size(), 2u);
    EXPECT_EQ(throws[0]["value"], 4);
    EXPECT_FLOAT_EQ(throws[0]["x"].get<float>(), 0);
    EXPECT_FLOAT_EQ(throws[1]["x"].get<float>(), 1.5f);
    EXPECT_FLOAT_EQ(throws[1]["z"].get<float>(), Flying().back()->gameObject().node().position().z);
}

TEST_F(ShootingTest, GatePlaysTheMediumHapticWhenVibrationIsOn) {
    StartShooting();
    headless::SimulatedHaptics haptics;
    host::HapticsService::SetCurrent(&haptics);
    player->OnGateHit(MakeGate(MultiplierType::IncreaseRange, 1));
    // The second gate must add nothing, so the list of played haptics still holds one entry.
    SoundManager::Instance.get()->_Vibration = false;
    player->OnGateHit(MakeGate(MultiplierType::IncreaseRange, 1));
    // The service holds a pointer to the local `haptics`, so it is cleared before that object goes
    // out of scope.
    host::HapticsService::SetCurrent(nullptr);
    EXPECT_EQ(haptics.played(), std::vector<int>{static_cast<int>(HapticTypes::MediumImpact)});
}

TEST_F(ShootingTest, StartSetsTheBaseFireRate) {
    Build(3);
    player->_FireRateRange = {1, 3};
    player->_BaseFireRate = 5;
    // 1.5 lies within the limits, so ending at 3 shows that the start overwrites the current rate
    // instead of merely clamping it.
    player->_CurrentFireRate = 1.5f;
    Frames(1);
    ui->StartLevel();
    EXPECT_FLOAT_EQ(player->_CurrentFireRate, 3);  // the base rate, clamped
    EXPECT_FLOAT_EQ(player->_ThrowInterval, 1.0f / 3);
}

}  // namespace
