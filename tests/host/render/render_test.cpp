/*
 * Checks the render components through scene objects: which material a renderer hands out, how
 * mesh bounds turn into world bounds, and what particle effects and animators do when their object
 * is switched off and on. The tests add components and read their state straight away, without
 * running any frames. Order matters within a test, because restart counts, triggers and material
 * copies build up from one step to the next.
 */
#include <gtest/gtest.h>

#include <memory>

#include "host/engine_fixture.h"
#include "host/model_types.h"
#include "host/render/animator.h"
#include "host/render/material.h"
#include "host/render/mesh.h"
#include "host/render/mesh_renderer.h"
#include "host/render/particle_effect.h"
#include "host/render/skinned_mesh_renderer.h"

namespace {

using util::Vec3;

class RenderTest : public testing_support::EngineTest {
  protected:
    RenderTest() { host::RegisterModelTypes(); }
};

TEST_F(RenderTest, MaterialInstanceIsSeparateFromTheSharedOne) {
    auto shared = std::make_shared<host::Material>();
    shared->name = "Blue";
    shared->color = {0, 0, 1, 1};
    auto* a = Make("A")->AddComponent<host::MeshRenderer>();
    auto* b = Make("B")->AddComponent<host::MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first call to material() copies the shared material and puts the copy in its place,
    // which is why sharedMaterial() on a returns own from then on while b keeps the shared one.
    host::Material* own = a->material();
    ASSERT_NE(own, nullptr);
    own->color = {1, 0, 0, 1};
    EXPECT_EQ(a->material(), own);  // made once
    EXPECT_EQ(own->name, "Blue (Instance)");
    EXPECT_EQ(shared->color, (util::Color{0, 0, 1, 1}));
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(a->sharedMaterial().get(), own);

    // A new shared material replaces the instance; the next request copies it.
    auto red = std::make_shared<host::Material>();
    a->SetSharedMaterial(red);
    EXPECT_EQ(a->sharedMaterial(), red);
    EXPECT_NE(a->material(), red.get());

    // A renderer that was given no material has nothing to copy, so the result is null and callers
    // must check for it.
    EXPECT_EQ(Make("Bare")->AddComponent<host::SkinnedMeshRenderer>()->material(), nullptr);
}

TEST_F(RenderTest, BoundsFollowTheWorldPose) {
    auto mesh = std::make_shared<host::Mesh>();
    mesh->bounds = {{0, 0.5f, 0}, {1, 1, 2}};
    host::SceneObject* parent = Make("Parent");
    parent->node().SetPosition({10, 0, 0});
    parent->node().SetLocalScale({2, 2, 2});
    auto* r = Make("Digit", parent)->AddComponent<host::MeshRenderer>();
    r->mesh = mesh;
    r->transform().SetLocalEulerAngles({0, 90, 0});  // turns the 1 x 2 footprint to 2 x 1

    // The local centre (0, 0.5, 0) is doubled to y = 1 and moved to x = 10. The size (1, 1, 2)
    // turns to (2, 1, 1) and doubles to (4, 2, 2).
    const host::Bounds b = r->bounds();
    EXPECT_NEAR(b.center.x, 10, 1e-4);
    EXPECT_NEAR(b.center.y, 1, 1e-4);
    EXPECT_NEAR(b.size.x, 4, 1e-4);
    EXPECT_NEAR(b.size.y, 2, 1e-4);
    EXPECT_NEAR(b.size.z, 2, 1e-4);

    r->mesh = nullptr;
    EXPECT_EQ(r->bounds().size, Vec3::Zero());
}

TEST_F(RenderTest, ParticleEffectRestartsOnReactivation) {
    host::SceneObject* glow = Make("Glow");
    auto* fx = glow->AddComponent<host::ParticleEffect>();
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(fx->restartCount(), 1);

    glow->SetActive(false);
    EXPECT_FALSE(fx->isPlaying());
    glow->SetActive(true);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(fx->restartCount(), 2);

    fx->Stop();
    EXPECT_FALSE(fx->isPlaying());
    fx->Play();
    EXPECT_EQ(fx->restartCount(), 3);

    auto* quiet = Make("Quiet")->AddComponent<host::ParticleEffect>();
    // Adding the component has already started it, so it must be stopped before the reactivation
    // can show that playOnAwake = false keeps it still.
    quiet->Stop();
    quiet->playOnAwake = false;
    quiet->gameObject().SetActive(false);
    quiet->gameObject().SetActive(true);
    EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(RenderTest, AnimatorKeepsFloatsAndTriggersUntilConsumed) {
    host::SceneObject* legs = Make("Legs");
    auto* anim = legs->AddComponent<host::Animator>();
    EXPECT_EQ(anim->GetFloat("RunSpeed"), 0);
    anim->SetFloat("RunSpeed", 1.5f);
    anim->SetFloat("RunSpeed", 2.5f);
    EXPECT_EQ(anim->GetFloat("RunSpeed"), 2.5f);

    anim->SetTrigger("Run");
    anim->SetTrigger("Idle");
    EXPECT_TRUE(anim->IsTriggerSet("Run"));
    EXPECT_TRUE(anim->ConsumeTrigger("Run"));
    EXPECT_FALSE(anim->ConsumeTrigger("Run"));
    anim->ResetTrigger("Idle");
    EXPECT_FALSE(anim->IsTriggerSet("Idle"));
    // The history records triggers as they are set, so consuming or resetting one doesn't remove
    // it.
    EXPECT_EQ(anim->triggerHistory(), (std::vector<std::string>{"Run", "Idle"}));

    // Reactivation starts over: pending triggers go, parameters stay.
    anim->SetTrigger("Jump");
    legs->SetActive(false);
    legs->SetActive(true);
    EXPECT_FALSE(anim->IsTriggerSet("Jump"));
    EXPECT_EQ(anim->GetFloat("RunSpeed"), 2.5f);
    EXPECT_EQ(anim->restartCount(), 2);
}

}  // namespace
