#include "game/track/throw_target.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>

#include "backend/headless/simulated_haptics.h"
#include "game/player/number.h"
#include "game/player/throw_item.h"
#include "game/track/end_section_fixture.h"
#include "game/track/end_system_post.h"
#include "game/track/gate.h"
#include "game/track/like_item.h"
#include "game/track/mesh_size_measure.h"
#include "game/track/post_item.h"
#include "host/core/pools.h"
#include "host/core/trace.h"
#include "host/physics/box_collider.h"
#include "host/platform/haptics_service.h"
#include "host/render/particle_effect.h"
#include "host/render/skinned_mesh_renderer.h"
#include "host/render/text3d.h"

namespace {

// Every track object a thrown like can hit, each built as small as its hit needs. The rule they
// share: only a volume tagged "ThrowItem" that carries a ThrowItem counts; anything else changes
// nothing, is left where it is, and starts no pulse, haptic or trace event.
template <class T>
class ThrowTargetRuleTest : public track_test::EndSectionTest {
  protected:
    void SetUp() override {
        host::HapticsService::SetCurrent(&haptics);
        Play(10);
        for (int d = 0; d < 10; ++d) {  // the like item draws its count with the runner's digits
            host::SceneObject* t = engine.templates().CreateObject("Digit" + std::to_string(d));
            t->AddComponent<Number>()->_Value = d;
            t->AddComponent<MeshSizeMeasure>()->size = {1, 2, 0};
            t->AddComponent<host::SkinnedMeshRenderer>();
            player->_NumberTemplates.emplace_back(t->GetComponent<Number>());
        }
        target = MakeTarget();
        Frames(20);  // set up, and past the first pulse window and the haptics' least interval
    }
    void TearDown() override { host::HapticsService::SetCurrent(nullptr); }

    T* MakeTarget() {
        host::SceneObject* root = Make("Target");
        root->SetActive(false);
        root->node().SetPosition({1, 0, 20});
        T* t = nullptr;
        if constexpr (std::is_same_v<T, Gate>) {
            t = Gate::AddTo(*root, MultiplierType::DecreaseRange, 5);
            t->_ValText = Make("Value", root)->AddComponent<host::Text3D>();
            t->_Text = Make("Quantity", root)->AddComponent<host::Text3D>();
            t->_GlowParticle = Make("Glow", root)->AddComponent<host::ParticleEffect>();
        } else if constexpr (std::is_same_v<T, LikeItem>) {
            root->SetTag("NumberItem");
            t = root->AddComponent<LikeItem>();
            t->_DigitParent = &Make("Digits", root)->node();
            t->_Count = -25;
        } else if constexpr (std::is_same_v<T, PostItem>) {
            root->SetTag("PostItem");
            t = root->AddComponent<PostItem>();
            t->_LikeNumber = 4;
        } else {
            t = AddPost(*root, 0);
            t->_ReqLikes = 60;
            t->_WinningAmount = 1000;
        }
        t->_GettingHitScale = 1.2f;
        root->SetActive(true);
        return t;
    }

    // What a hit would change.
    std::string State() const {
        if constexpr (std::is_same_v<T, Gate>) {
            return std::to_string(static_cast<int>(target->type)) + " " +
                   std::to_string(target->value) + " " + std::to_string(target->ScoresAdded()) +
                   " " + target->_ValText.get()->text;
        } else if constexpr (std::is_same_v<T, LikeItem>) {
            return std::to_string(target->_Count) + " " +
                   std::to_string(target->NumbersInUse().size());
        } else if constexpr (std::is_same_v<T, PostItem>) {
            return std::to_string(target->_LikeNumber);
        } else {
            return std::to_string(target->_CurrentLikes);
        }
    }

    void Hit(host::SceneObject& other) {
        target->OnTriggerEnter(*other.GetComponent<host::BoxCollider>());
    }

    headless::SimulatedHaptics haptics;
    T* target = nullptr;
};

using Targets = testing::Types<Gate, LikeItem, PostItem, EndSystemPost>;
TYPED_TEST_SUITE(ThrowTargetRuleTest, Targets);

TYPED_TEST(ThrowTargetRuleTest, OnlyAThrownLikeCounts) {
    struct Case {
        const char* tag;
        bool carriesThrowItem;
    };
    const Case others[] = {{"Player", true},     {"", true},         {"NumberItem", true},
                           {"Multiplier", true}, {"PostItem", true}, {"ThrowItem", false}};
    const std::string before = this->State();
    const float pulseBefore = this->target->LastHitTime();
    for (const Case& c : others) {
        SCOPED_TRACE(std::string(c.tag) + (c.carriesThrowItem ? " with" : " without") +
                     " a ThrowItem");
        host::SceneObject* other = nullptr;
        if (c.carriesThrowItem) {
            other = &this->Thrown(3)->gameObject();  // a pooled like, tagged otherwise
        } else {
            other = this->Make("Other");
            other->template AddComponent<host::BoxCollider>()->isTrigger = true;
        }
        other->SetTag(c.tag);
        host::TraceCapture trace;
        this->Hit(*other);
        EXPECT_EQ(this->State(), before);
        EXPECT_TRUE(other->activeSelf());
        EXPECT_FALSE(this->target->Pulsing());
        EXPECT_FLOAT_EQ(this->target->LastHitTime(), pulseBefore);
        EXPECT_TRUE(this->haptics.played().empty());
        EXPECT_TRUE(trace.events().empty()) << trace.events().front().dump();
    }

    // The same target does take a thrown like: the cases above could have failed.
    ThrowItem* like = this->Thrown(3);
    this->Hit(like->gameObject());
    EXPECT_NE(this->State(), before);
    EXPECT_FALSE(host::Pools::Current().IsSpawned(like->gameObject()));
    EXPECT_TRUE(this->target->Pulsing());
}

// A like that lands during a pulse starts the pulse afresh: what is left of the earlier one
// does not cut the new one short, so the target still reaches the full size of its pulse.
TYPED_TEST(ThrowTargetRuleTest, AHitDuringAPulseStartsItAfresh) {
    const host::Node& node = this->target->transform();
    const float rest = node.localScale().x;
    this->Hit(this->Thrown(3)->gameObject());
    this->Frames(7);  // 0.117 s: past the least interval, before the first pulse turns back
    this->Hit(this->Thrown(3)->gameObject());
    float farthest = rest;
    for (int i = 0; i < 15; ++i) {
        this->Frames(1);
        const float now = node.localScale().x;
        if (std::abs(now - rest) > std::abs(farthest - rest)) farthest = now;
    }
    EXPECT_NEAR(farthest, rest * this->target->_GettingHitScale, 0.01f);
}

}  // namespace
