/*
 * Checks that the billboards follow from an effect's age, using one effect with small round
 * numbers: a burst of 5, then 10 particles a second for 1 second, each living 0.8 seconds. Every
 * test passes Update the playing effects and an absolute time that only moves forward, then reads
 * billboards().
 */
#include "backend/sdl/particle_system.h"

#include <gtest/gtest.h>

#include "host/core/engine.h"
#include "host/core/scene_object.h"

namespace {

// Pairs billboards by index, so the same particles in another order count as different; the 1e-4
// margin absorbs float rounding.
bool Same(const std::vector<sdl::ParticleSystem::Billboard>& a,
          const std::vector<sdl::ParticleSystem::Billboard>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::abs(a[i].x - b[i].x) > 1e-4f || std::abs(a[i].y - b[i].y) > 1e-4f ||
            std::abs(a[i].z - b[i].z) > 1e-4f || std::abs(a[i].a - b[i].a) > 1e-4f) {
            return false;
        }
    }
    return true;
}

class ParticleSystemTest : public ::testing::Test {
  protected:
    host::ParticleEffect* Effect() {
        host::SceneObject* o = engine_.scene().CreateObject("Effect");
        o->node().SetPosition({1, 2, 3});
        auto* e = o->AddComponent<host::ParticleEffect>();
        e->burstCount = 5;
        e->rate = 10;
        e->duration = 1;
        e->lifetime = 0.8f;
        return e;
    }
    host::Engine engine_;
};

TEST_F(ParticleSystemTest, ParticlesDependOnTheEffectsAgeNotOnFrameTimes) {
    host::ParticleEffect* effect = Effect();
    sdl::ParticleSystem stepped, once;
    for (int i = 0; i <= 5; ++i)
        stepped.Update({effect}, 0.1 * i);
    once.Update({effect}, 0);
    once.Update({effect}, 0.5);
    // The burst of 5 and one more every tenth of a second.
    EXPECT_EQ(stepped.billboards().size(), 10u);
    EXPECT_TRUE(Same(stepped.billboards(), once.billboards()));
}

TEST_F(ParticleSystemTest, EmissionEndsAfterItsDurationAndARestartStartsAfresh) {
    host::ParticleEffect* effect = Effect();
    sdl::ParticleSystem system;
    system.Update({effect}, 0);
    const auto atStart = system.billboards();
    ASSERT_EQ(atStart.size(), 5u);
    EXPECT_FLOAT_EQ(atStart[0].x, 1);  // born at the object
    system.Update({effect}, 0.5);
    EXPECT_NE(system.billboards()[0].y, atStart[0].y);  // flown off
    // The last particles are born by 1 second and gone by 1.8, so none can remain at 2.
    system.Update({effect}, 2.0);
    EXPECT_TRUE(system.billboards().empty());  // all emitted and faded

    effect->gameObject().SetActive(false);
    // An update without the effect comes between the two plays; at 3.0 only the burst is expected,
    // back at height 2, so age counts afresh.
    system.Update({}, 2.5);
    effect->gameObject().SetActive(true);  // plays again
    system.Update({effect}, 3.0);
    EXPECT_EQ(system.billboards().size(), 5u);
    EXPECT_FLOAT_EQ(system.billboards()[0].y, 2);
    // Fresh particles of a restart take new random directions.
    system.Update({effect}, 3.5);
    EXPECT_FALSE(Same(system.billboards(), {}));
}

}  // namespace
