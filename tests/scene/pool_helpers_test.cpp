#include "game/game_types.h"
#include "host/core/pools.h"
#include "host/engine_fixture.h"
#include "scene/despawn_to_pool.h"
#include "scene/destroy_by_time.h"
#include "scene/return_to_pool.h"

namespace {

class PoolHelpersTest : public testing_support::EngineTest {
  protected:
    PoolHelpersTest() { RegisterGameTypes(); }
    host::Pools& pools() { return host::Pools::Current(); }
    // A template with the component, spawned once from the pool "fx".
    template <class T>
    std::pair<host::SceneObject*, T*> SpawnWith() {
        auto* templ = Make("label");
        templ->AddComponent<T>();
        templ->SetActive(false);
        host::SceneObject* o = pools().Spawn("fx", *templ);
        return {o, o->GetComponent<T>()};
    }
};

TEST_F(PoolHelpersTest, DespawnToPoolReturnsAfterTheGivenTimeWhateverItsDefault) {
    auto [o, d] = SpawnWith<DespawnToPool>();
    d->_PoolName = "fx";
    EXPECT_EQ(d->_Time, 5.0f);
    d->Initialize(0.5f);
    Frames(29);
    EXPECT_TRUE(o->activeSelf());
    Frames(2);
    EXPECT_FALSE(o->activeSelf());
    // Returned: the pool hands the same instance out again.
    EXPECT_EQ(pools().Spawn("fx", *scene().Find("label", true)), o);
}

TEST_F(PoolHelpersTest, DespawnToPoolWithoutArgumentsUsesItsTime) {
    auto [o, d] = SpawnWith<DespawnToPool>();
    d->_PoolName = "fx";
    d->Initialize();
    Frames(60 * 5 - 2);
    EXPECT_TRUE(o->activeSelf());
    Frames(3);
    EXPECT_FALSE(o->activeSelf());
}

TEST_F(PoolHelpersTest, ReturnToPoolSkipsAnObjectDeactivatedMeanwhile) {
    auto* templ = Make("label");
    auto* r = templ->AddComponent<ReturnToPool>();
    r->_Pool = "fx";
    r->_Time = 0.5f;
    templ->SetActive(false);
    auto* shelf = Make("shelf");
    host::SceneObject* o = pools().Spawn("fx", *templ, &shelf->node());
    o->SetActive(false);  // put away by other means before its time
    EXPECT_TRUE(o->GetComponent<ReturnToPool>()->Despawned());
    Frames(40);
    // A return would have moved it under the pool's holder.
    EXPECT_EQ(o->node().parent(), &shelf->node());

    o->SetActive(true);  // a fresh activation schedules a fresh return
    Frames(40);
    EXPECT_NE(o->node().parent(), &shelf->node());
    EXPECT_FALSE(o->activeSelf());
}

TEST_F(PoolHelpersTest, DestroyByTimeDestroysItsObject) {
    auto* o = Make("burst");
    o->AddComponent<DestroyByTime>()->Initialize(1.5f);
    host::Ref<host::SceneObject> ref(o);
    Frames(89);
    EXPECT_TRUE(ref);
    Frames(1);  // the frame that reaches 1.5 s
    EXPECT_FALSE(ref);
}

}  // namespace
