/*
 * Launches a pooled projectile and checks how far it flies, when it stops and that it returns to
 * its pool, with and without a label. Launch spawns a copy of a template, sets its flight values
 * and then calls Initialize; the frames that follow move it.
 */
#include "game/player/throw_item.h"

#include <gtest/gtest.h>

#include "game/game_types.h"
#include "game/player/player_types.h"
#include "host/core/pools.h"
#include "host/core/scene_object.h"
#include "host/engine_fixture.h"
#include "host/host_types.h"
#include "scene/despawn_to_pool.h"

namespace {

class ThrowItemTest : public testing_support::EngineTest {
  protected:
    ThrowItemTest() {
        host::RegisterHostTypes();
        RegisterGameTypes();
    }
    // A projectile from the pool "3D", flying along +z at 2 x 3 units per second for 0.5 s.
    ThrowItem* Launch(bool withLabel) {
        host::SceneObject* templ = engine.templates().CreateObject("Like");
        templ->SetTag("ThrowItem");
        auto* t = templ->AddComponent<ThrowItem>();
        t->_Dir = {0, 0, 2};
        templ->AddComponent<DespawnToPool>()->_PoolName = "3D";
        if (withLabel) t->_Text = templ->AddComponent<host::Text3D>();
        host::SceneObject* copy = host::Pools::Current().Spawn("3D", *templ);
        auto* item = copy->GetComponent<ThrowItem>();
        item->_Speed = 3;
        item->_Lifetime = 0.5f;
        item->_Value = 3;
        item->Initialize();
        return item;
    }
};

TEST_F(ThrowItemTest, FliesForItsLifetimeThenGoesBackToItsPool) {
    for (const bool withLabel : {true, false}) {
        ThrowItem* item = Launch(withLabel);
        host::SceneObject& object = item->gameObject();
        Frames(15);  // 0.25 s
        // 6 units per second for 0.25 s is 1.5. The tolerance is slightly more than one frame's
        // travel of 0.1.
        EXPECT_NEAR(object.node().position().z, 1.5f, 0.11f);
        EXPECT_TRUE(host::Pools::Current().IsSpawned(object));
        // 31 frames in all, 0.52 s, just past the lifetime.
        Frames(16);
        EXPECT_FALSE(item->Flying());
        EXPECT_FALSE(host::Pools::Current().IsSpawned(object));
        // The pool keeps the returned object, so its last position and label can still be read.
        EXPECT_NEAR(object.node().position().z, 3.0f, 0.11f);
        if (withLabel) {
            EXPECT_EQ(item->_Text.get()->text, "+3");
        }
    }
}

}  // namespace
