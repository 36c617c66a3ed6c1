/*
 * Checks that a mover shifts its object by direction times speed times elapsed time, and stops
 * when disabled.
 */
#include "game/track/mover.h"

#include "host/engine_fixture.h"

namespace {

class MoverTest : public testing_support::EngineTest {};

TEST_F(MoverTest, MovesAlongItsDirectionAtItsSpeedUntilDisabled) {
    auto* o = Make("post");
    auto* m = o->AddComponent<Mover>();
    m->_Speed = 2;
    m->_Dir = {1, 0, -1};  // not normalised: both axes move at the full speed
    // 30 / 60 = 0.5 s at speed 2 gives 1 unit per axis.
    Frames(30, 1.0 / 60);
    EXPECT_NEAR(o->node().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(o->node().position().z, -1.0f, 1e-4f);
    m->SetEnabled(false);
    Frames(30);
    EXPECT_NEAR(o->node().position().x, 1.0f, 1e-4f);
}

}  // namespace
