/*
 * Checks the named pools that hand out instances of templates and take them back for reuse. An
 * instance goes from Spawn to Despawn and back to Spawn, and the tests follow its active state,
 * parent, pose and pool membership along the way. They also cover what must not be reused:
 * instances of another template or pool, foreign objects, instances being destroyed, and those of
 * a scene that has been left.
 */
#include "host/core/pools.h"

#include <gtest/gtest.h>

#include "host/core/log.h"
#include "host/engine_fixture.h"

namespace {

using host::SceneObject;
using testing_support::Recorder;

class PoolsTest : public testing_support::EngineTest {
  protected:
    PoolsTest() {
        // Templates are created apart from the scene, so they survive a scene load and do not add
        // to the scene's object count.
        coin = engine.templates().CreateObject("Coin");
        coin->AddComponent<Recorder>()->label = "coin";
        label = engine.templates().CreateObject("Label");
        label->AddComponent<Recorder>()->label = "label";
    }
    host::Pools& pools() { return host::Pools::Current(); }

    SceneObject* coin;
    SceneObject* label;
};

TEST_F(PoolsTest, DespawnedInstanceIsReusedForTheSameTemplateOnly) {
    // No pool is set up beforehand; spawning under a name is enough.
    SceneObject* first = pools().Spawn("3D", *coin);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_TRUE(pools().IsSpawned(*first));

    pools().Despawn("3D", *first);
    EXPECT_FALSE(first->activeInHierarchy());
    EXPECT_FALSE(pools().IsSpawned(*first));

    SceneObject* other = pools().Spawn("3D", *label);
    EXPECT_NE(other, first) << "another template never takes a free instance";

    TakeJournal();
    SceneObject* again = pools().Spawn("3D", *coin);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeInHierarchy());
    // No second Awake: the instance awoke on its first spawn, and reuse only enables it again.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Coin.coin:OnEnable"}));
    // One coin and one label; the reuse added nothing.
    EXPECT_EQ(pools().InstanceCount("3D"), 2);

    // A spawned instance is never handed out twice.
    SceneObject* second = pools().Spawn("3D", *coin);
    EXPECT_NE(second, first);
}

TEST_F(PoolsTest, PoolsAreSeparateByName) {
    SceneObject* ui = pools().Spawn("UIPool", *coin);
    pools().Despawn("UIPool", *ui);
    SceneObject* world = pools().Spawn("3D", *coin);
    EXPECT_NE(world, ui);
    EXPECT_EQ(pools().Spawn("UIPool", *coin), ui);
}

TEST_F(PoolsTest, SpawnPlacesAndParentsTheInstance) {
    SceneObject* hud = Make("hud");
    coin->node().SetLocalScale({2, 2, 2});
    SceneObject* c = pools().Spawn("3D", *coin, {1, 2, 3}, util::Quat::Identity(), &hud->node());
    EXPECT_EQ(c->node().parent(), &hud->node());
    EXPECT_EQ(c->node().position(), (util::Vec3{1, 2, 3}));

    // Changes the scale while in use, so the check after reuse can tell a restored pose from a
    // leftover one.
    c->node().SetLocalScale({5, 5, 5});
    // Without a pool name, the pool must be found from the instance itself.
    pools().Despawn(*c);
    EXPECT_NE(c->node().parent(), &hud->node()) << "kept under the pool's holder";

    SceneObject* reused = pools().Spawn("3D", *coin);
    EXPECT_EQ(reused, c);
    EXPECT_EQ(reused->node().parent(), nullptr);
    EXPECT_EQ(reused->node().localScale(), (util::Vec3{2, 2, 2})) << "the template's pose again";
}

TEST_F(PoolsTest, DespawnOfAForeignObjectWarnsAndDeactivates) {
    host::LogCapture capture;
    SceneObject* loose = Make("loose");
    pools().Despawn("3D", *loose);
    EXPECT_FALSE(loose->activeSelf());
    EXPECT_TRUE(capture.Contains("loose")) << "the warning names the object";

    SceneObject* fromUi = pools().Spawn("UIPool", *coin);
    // The object is switched off but must not become a free instance of "3D", which the next spawn
    // there checks.
    pools().Despawn("3D", *fromUi);  // the wrong pool
    EXPECT_FALSE(fromUi->activeSelf());
    EXPECT_NE(pools().Spawn("3D", *coin), fromUi);
}

TEST_F(PoolsTest, DestroyedInstanceDropsOut) {
    SceneObject* c = pools().Spawn("3D", *coin);
    pools().Despawn("3D", *c);
    // Destruction waits for the end of the frame, so c still exists as a free instance when the
    // next Spawn looks for one.
    scene().Destroy(*c);
    SceneObject* fresh = pools().Spawn("3D", *coin);
    EXPECT_NE(fresh, c) << "an instance on its way out is not handed out";
    Frames(1);
    EXPECT_EQ(pools().InstanceCount("3D"), 1);
    EXPECT_TRUE(pools().IsSpawned(*fresh));
}

TEST_F(PoolsTest, SceneLoadClearsThePools) {
    SceneObject* c = pools().Spawn("3D", *coin);
    // Despawning first leaves both a free instance and the pool's holder in the scene about to be
    // dropped.
    pools().Despawn("3D", *c);
    engine.LoadEmptyScene("Next");
    EXPECT_EQ(pools().InstanceCount("3D"), 0);
    SceneObject* fresh = pools().Spawn("3D", *coin);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeInHierarchy());
    EXPECT_EQ(scene().objectCount(), 1) << "the old instance and holder went with the scene";
}

}  // namespace
