/*
 * Takes a post through set-up, hits, payment, the viral stamp and the burst that follows it. The
 * fixture builds the post and the controller's tuning; the first frame lets the post set itself
 * up, so a test changes fields before that frame when set-up should see them. Throw then passes a
 * pooled like to the trigger handler, and the tests read the outcome from the post's objects, the
 * trace records and the simulated haptics. The last fixture repeats the main path with the game
 * scene and the post prefab from the content folder.
 */
#include "game/track/post_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backend/headless/simulated_haptics.h"
#include "game/common/haptic_types.h"
#include "game/player/anim_param_manager.h"
#include "game/player/player_fixture.h"
#include "game/player/throw_item.h"
#include "game/track/limb_animation.h"
#include "game/track/mover.h"
#include "host/core/log.h"
#include "host/core/pools.h"
#include "host/core/trace.h"
#include "host/physics/box_collider.h"
#include "host/platform/haptics_service.h"
#include "host/render/animator.h"
#include "host/render/mesh_renderer.h"
#include "host/render/particle_effect.h"
#include "scene/despawn_to_pool.h"
#include "scene/destroy_by_time.h"
#include "ui/name_generator.h"

namespace {

// Used both for the controller's tuning and for the waits in the tests, so a change here keeps the
// two in step.
constexpr float kStampTime = 0.2f;
constexpr float kStampDist = 3;

// A flow scene with the controller's post tuning, a stamp and a burst template, a name source,
// a thrown-like template and one post built like the prefab (meter, counter, thumbs, viral
// picture, legs). The post sets itself up in the first frame.
class PostItemTest : public player_test::PlayerTest {
  protected:
    // The service holds a plain pointer to a member of this fixture. It is set once the member
    // exists and cleared in the destructor body, which runs before the member is destroyed;
    // otherwise the pointer would outlive its target.
    PostItemTest() { host::HapticsService::SetCurrent(&haptics); }
    ~PostItemTest() override { host::HapticsService::SetCurrent(nullptr); }

    void SetUp() override {
        Build(3);
        // Ten likes make a post viral, so a test that starts at 9 needs a single like of value 1
        // to get there.
        controller->_LikeReqForVirality = {10};
        controller->_PostGettingHitScale = 1.2f;
        controller->_StampMoveTime = kStampTime;
        controller->_StampMoveDist = kStampDist;
        controller->_ExtraMoneyFromViralPost = 0.5f;
        controller->_Stamp = &engine.templates().CreateObject("Stamp")->node();
        // Unlike the stamp's, this template is a scene object and is inactive. The copy made from
        // it has to be switched on, which the stamp test checks.
        host::SceneObject* burst = Make("FinishParticles");
        burst->AddComponent<host::ParticleEffect>();
        burst->SetActive(false);
        controller->_FinisParticles = burst;
        controller->_NameGenerator = MakeNames();

        likeTemplate = engine.templates().CreateObject("Like");
        likeTemplate->SetTag("ThrowItem");
        likeTemplate->AddComponent<ThrowItem>();
        likeTemplate->AddComponent<DespawnToPool>()->_PoolName = "3DPool";
        likeTemplate->AddComponent<host::BoxCollider>()->isTrigger = true;

        // Comes last, when the controller's tuning that the post reads in its first frame is
        // complete.
        post = MakePost();
    }

    NameGenerator* MakeNames() {
        host::SceneObject* o = Make("NameGenerator");
        o->SetActive(false);  // so that it wakes with no names file to read
        auto* names = o->AddComponent<NameGenerator>();
        names->_NamesFile.clear();
        // One entry per list keeps the random choice small: the first name can only be Tom or
        // Anna.
        names->nameGen.Male = {"Tom"};
        names->nameGen.Female = {"Anna"};
        names->nameGen.Last = {"Kay"};
        o->SetActive(true);
        return names;
    }

    PostItem* MakePost() {
        host::SceneObject* o = Make("Post");
        o->SetTag("PostItem");
        o->node().SetPosition({0, 0, 20});
        o->AddComponent<host::BoxCollider>()->isTrigger = true;
        auto* p = o->AddComponent<PostItem>();
        p->_ViralScale = 1.3f;
        host::SceneObject* meter = Make("Meter", o);
        host::SceneObject* fill = Make("Fill", meter);
        // Just the y scale shows the fill. The uneven x and z reveal a change to the wrong axis,
        // and 0.25 matches none of the fills computed in these tests, so it marks a meter that was
        // left untouched.
        fill->node().SetLocalScale({0.5f, 0.25f, 2});
        p->_ViralMeterFill = &fill->node();
        host::SceneObject* viral = Make("Viral", o);
        viral->node().SetLocalPosition({0, 1, 0});
        viral->SetActive(false);
        p->_ViralTexture = &viral->node();
        host::SceneObject* sparks = Make("Sparks", o);
        sparks->SetActive(false);
        p->_ViralParticles = {sparks};
        p->_NameTxt = Make("Name", o)->AddComponent<host::Text3D>();
        host::SceneObject* like = Make("Like", o);
        // A rest scale other than 1, so that a pulse which ignored it and returned the counter to
        // 1 would be noticed.
        like->node().SetLocalScale({2, 2, 2});
        p->_LikeParent = &like->node();
        p->_LikePositiveCount = Make("Positive", like)->AddComponent<host::Text3D>();
        p->_LikeNegativeCount = Make("Negative", like)->AddComponent<host::Text3D>();
        p->_PositiveLikeImg = Make("ThumbsUp", like);
        p->_NegativeLikeImg = Make("ThumbsDown", like);
        host::SceneObject* picture = Make("Picture", o);
        picture->node().SetLocalPosition({0, 2, 0});
        p->_PostContentMesh = picture->AddComponent<host::MeshRenderer>();
        p->_MoneyAnimPos = &Make("MoneyAt", o)->node();
        host::SceneObject* legs = Make("Legs", o);
        legs->AddComponent<host::Animator>();
        legs->AddComponent<host::Animator>();
        p->_LimbScript = legs->AddComponent<LimbAnimation>();
        // GetComponents gives both animators; taking GetComponent twice would wire the same one to
        // both legs.
        p->_LimbScript->_LeftLegAnim = legs->GetComponents<host::Animator>()[0];
        p->_LimbScript->_RightLegAnim = legs->GetComponents<host::Animator>()[1];
        // Off from the start: a post moves only after it has switched its mover on itself.
        o->AddComponent<Mover>()->SetEnabled(false);
        return p;
    }

    // A thrown like of this value from the pool; returns it so the test can see it go back.
    ThrowItem* Throw(int value, const std::string& tag = "ThrowItem") {
        host::SceneObject* o = host::Pools::Current().Spawn("3DPool", *likeTemplate);
        o->SetTag(tag);
        auto* item = o->GetComponent<ThrowItem>();
        item->_Value = value;
        post->OnTriggerEnter(*o->GetComponent<host::BoxCollider>());
        return item;
    }
    bool Spawned(const ThrowItem& item) {
        return host::Pools::Current().IsSpawned(item.gameObject());
    }
    float Fill() const { return post->_ViralMeterFill.get()->localScale().y; }
    bool Shown(const host::Ref<host::SceneObject>& o) const { return o.get()->activeSelf(); }
    std::string PositiveText() const { return post->_LikePositiveCount.get()->text; }
    std::string NegativeText() const { return post->_LikeNegativeCount.get()->text; }
    // Frames of 1/60 s covering at least this many seconds.
    void Seconds(float s) { Frames(static_cast<int>(s * 60) + 1); }

    headless::SimulatedHaptics haptics;
    host::SceneObject* likeTemplate = nullptr;
    PostItem* post = nullptr;
};

// The order shows in the numbers: the fill is 2 / 4 = 0.5, drawn with the authored requirement,
// while the stored requirement is already 10. Drawn after the replacement, it would be 0.2.
TEST_F(PostItemTest, SetUpDrawsTheAuthoredMeterThenTakesTheGameWideTuning) {
    post->_ViralReqCount = 4;  // the scene data's requirement, drawn once before it is replaced
    post->_LikeNumber = 2;
    Frames(1);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    EXPECT_EQ(post->_ViralMeterFill.get()->localScale(), (util::Vec3{0.5f, 0.5f, 2}));
    EXPECT_EQ(post->_ViralReqCount, 10);
    EXPECT_FLOAT_EQ(post->_GettingHitScale, 1.2f);
    EXPECT_EQ(post->RestScale(), (util::Vec3{1, 1, 1}));
    EXPECT_EQ(post->LikeRestScale(), (util::Vec3{2, 2, 2}));
    const std::string name = post->_NameTxt.get()->text;
    EXPECT_TRUE(name.starts_with("Tom") || name.starts_with("Anna")) << name;
    EXPECT_EQ(PositiveText(), "2");
    EXPECT_FALSE(post->_LimbScript.get()->gameObject().activeSelf());  // no legs by default
}

TEST_F(PostItemTest, PaysOnlyWhileTheNumberStaysPositive) {
    post->_LikeNumber = -3;
    Frames(15);  // past the sound manager's first haptic window
    host::TraceCapture trace;

    // Three hits take the number from -3 to -1, to 0 and to 1. Zero already shows the thumbs up
    // and the positive counter, yet it does not pay; payment needs a number above zero.
    ThrowItem* first = Throw(2);
    EXPECT_EQ(post->_LikeNumber, -1);
    EXPECT_FALSE(Shown(post->_PositiveLikeImg));
    EXPECT_TRUE(Shown(post->_NegativeLikeImg));
    EXPECT_EQ(NegativeText(), "-1");
    EXPECT_EQ(PositiveText(), "");
    EXPECT_FALSE(Spawned(*first));
    EXPECT_EQ(haptics.played(), std::vector<int>{static_cast<int>(HapticTypes::LightImpact)});

    Throw(1);
    EXPECT_EQ(post->_LikeNumber, 0);
    EXPECT_TRUE(Shown(post->_PositiveLikeImg));
    EXPECT_FALSE(Shown(post->_NegativeLikeImg));
    EXPECT_EQ(PositiveText(), "0");
    EXPECT_EQ(NegativeText(), "");
    EXPECT_EQ(trace.Count("postpaid"), 0);
    EXPECT_EQ(trace.Count("money"), 0);
    const auto unpaid = trace.Named("postunpaid");
    ASSERT_EQ(unpaid.size(), 2u);
    EXPECT_EQ(unpaid[0]["object"], "Post");
    EXPECT_EQ(unpaid[0]["number"], -1);
    EXPECT_EQ(unpaid[1]["number"], 0);
    EXPECT_EQ(unpaid[1]["by"], "throw");

    Throw(1);
    EXPECT_EQ(trace.Count("postunpaid"), 2);
    ASSERT_EQ(trace.Count("postpaid"), 1);
    const auto paid = trace.Named("postpaid")[0];
    EXPECT_EQ(paid["object"], "Post");
    EXPECT_EQ(paid["number"], 1);
    EXPECT_EQ(paid["viral"], false);
    // With an income of zero, the comparison below would pass even if the hit had paid nothing.
    ASSERT_GT(upgrades->CurrentIncome(), 0);
    EXPECT_FLOAT_EQ(trace.Named("money")[0]["delta"].get<float>(), upgrades->CurrentIncome());
}

TEST_F(PostItemTest, TheHitThatFillsTheMeterPaysNormallyAndLaterHitsPayViral) {
    post->_LikeNumber = 9;
    Frames(1);
    host::TraceCapture trace;
    // 9 + 1 reaches the requirement of 10. This hit is paid at the normal rate although it makes
    // the post viral; the rate changes from the next hit on.
    Throw(1);
    EXPECT_TRUE(post->IsViral());
    EXPECT_FLOAT_EQ(Fill(), 1);
    EXPECT_EQ(trace.Count("viral"), 1);
    ASSERT_TRUE(post->Stamp());
    Throw(1);
    const auto paid = trace.Named("postpaid");
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_EQ(paid[0]["viral"], false);
    EXPECT_EQ(paid[1]["viral"], true);
    const auto money = trace.Named("money");
    ASSERT_EQ(money.size(), 2u);
    // The extra share is 0.5 of the income, so a viral hit pays 1 + 0.5 = 1.5 times the normal
    // amount.
    EXPECT_FLOAT_EQ(money[1]["delta"].get<float>(), 1.5f * money[0]["delta"].get<float>());
    EXPECT_EQ(trace.Count("viral"), 1);  // once per post
}

// The label rises from the post's money anchor when it has one, else from the post itself; the
// anchor sits apart from the post so the two cannot be mistaken for each other.
TEST_F(PostItemTest, MoneyLabelAppearsAtTheAnchorOrElseAtThePost) {
    host::SceneObject* label = engine.templates().CreateObject("MoneyLabel");
    label->AddComponent<host::Text3D>();
    label->AddComponent<DespawnToPool>();
    controller->_MoneyAddAnim = &label->node();
    // Local to the post, which stands at z = 20, so the anchor is at (4, 3, 20) in the world. The
    // label is expected half a unit nearer, at 19.5.
    post->_MoneyAnimPos.get()->SetLocalPosition({4, 3, 0});
    // Positive from the start, so both hits pay and bring up a label, and low enough that the post
    // does not go viral on the way.
    post->_LikeNumber = 1;
    Frames(15);  // past the first label's wait

    // Finds a label that is in play, or gives nullptr. A label that has gone back to its pool is
    // not found, which the check between the two hits relies on.
    auto shownLabel = [&]() -> host::SceneObject* {
        host::SceneObject* found = nullptr;
        scene().VisitHierarchy(false, [&](host::SceneObject& o) {
            if (o.name() == "MoneyLabel") found = &o;
            return found == nullptr;
        });
        return found;
    };
    Throw(1);
    host::SceneObject* atAnchor = shownLabel();
    ASSERT_NE(atAnchor, nullptr);
    EXPECT_NEAR(atAnchor->node().position().x, 4, 0.75f);  // a small sideways scatter
    EXPECT_FLOAT_EQ(atAnchor->node().position().y, 3);
    EXPECT_FLOAT_EQ(atAnchor->node().position().z, 19.5f);
    Frames(150);  // the label goes back to its pool
    ASSERT_EQ(shownLabel(), nullptr);

    // Without an anchor the post's own position is used, with the same half unit: 30 - 0.5 = 29.5.
    post->_MoneyAnimPos = nullptr;
    post->gameObject().node().SetPosition({-6, 2, 30});
    Throw(1);
    host::SceneObject* atPost = shownLabel();
    ASSERT_NE(atPost, nullptr);
    EXPECT_NEAR(atPost->node().position().x, -6, 0.75f);
    EXPECT_FLOAT_EQ(atPost->node().position().y, 2);
    EXPECT_FLOAT_EQ(atPost->node().position().z, 29.5f);
}

TEST_F(PostItemTest, MeterFillIsClampedAndKeepsTheAuthoredWidthAndDepth) {
    Frames(1);
    struct Case {
        int number;
        float fill;
        bool viral;
    };
    // With a requirement of 10 the raw fills are -0.5, 0.5 and 2.5; the first and last are clamped
    // to 0 and 1. The viral row comes last, so the others run on a post that is not viral yet.
    for (const Case c : {Case{-5, 0, false}, Case{5, 0.5f, false}, Case{25, 1, true}}) {
        post->_LikeNumber = c.number;
        post->UpdateViralMeter();
        EXPECT_EQ(post->_ViralMeterFill.get()->localScale(), (util::Vec3{0.5f, c.fill, 2}))
            << c.number;
        EXPECT_EQ(post->IsViral(), c.viral) << c.number;
    }
}

TEST_F(PostItemTest, RequirementOfZeroLeavesTheMeterAsAuthoredAndNeverGoesViral) {
    // Set before the first frame, in which the post takes its requirement. Zero switches the meter
    // off: the number still adds up, 50 + 5 + 100 = 155, but the fill keeps its authored 0.25.
    controller->_LikeReqForVirality = {0};
    post->_LikeNumber = 50;
    Frames(15);
    Throw(5);
    Throw(100);
    EXPECT_EQ(post->_LikeNumber, 155);
    EXPECT_FLOAT_EQ(Fill(), 0.25f);
    EXPECT_FALSE(post->IsViral());
    EXPECT_FALSE(post->Stamp());
}

TEST_F(PostItemTest, StampPressesThePostThenTheBurstFollowsAndBothGo) {
    post->_LikeNumber = 9;
    Frames(1);
    Throw(1);
    // A plain pointer, good only while the stamp exists; once it has left, the test goes through
    // Stamp() again, which is then empty.
    host::Node* stamp = post->Stamp().get();
    ASSERT_NE(stamp, nullptr);
    // The picture is at (0, 1, 20) in the world, so the stamp starts 3 units nearer, at z = 17,
    // and moves along z alone.
    const util::Vec3 p = post->_ViralTexture.get()->position();
    EXPECT_TRUE(stamp->object().activeInHierarchy());
    EXPECT_EQ(stamp->position(), (util::Vec3{p.x, p.y, p.z - kStampDist}));

    Seconds(kStampTime);  // the stamp has reached the post
    EXPECT_NEAR(stamp->position().z, p.z, 1e-3f);
    EXPECT_TRUE(post->_ViralTexture.get()->object().activeSelf());
    EXPECT_TRUE(Shown(post->_ViralParticles[0]));
    EXPECT_FALSE(post->_ViralMeterFill.get()->parent()->object().activeSelf());
    // The picture is shown and the meter hidden as soon as the stamp lands, but the larger rest
    // scale comes later, when the stamp has left.
    EXPECT_EQ(post->RestScale(), (util::Vec3{1, 1, 1}));

    Seconds(kStampTime + 0.4f);  // the stamp has left again
    EXPECT_FALSE(post->Stamp());
    EXPECT_EQ(post->RestScale(), (util::Vec3{1.3f, 1.3f, 1.3f}));
    host::SceneObject* burst = nullptr;
    // The burst's template carries no DestroyByTime, so this component picks out the copy and not
    // the inactive original.
    for (host::Node* root : scene().roots()) {
        if (root->object().GetComponent<DestroyByTime>() != nullptr) burst = &root->object();
    }
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->activeSelf());
    EXPECT_EQ(burst->node().position(), post->_PostContentMesh.get()->transform().position());
    EXPECT_EQ(burst->node().localScale(), (util::Vec3{2, 2, 2}));
    // The reference turns empty when its object is destroyed, which the plain pointer would not
    // show.
    const host::Ref<host::SceneObject> alive = burst;
    Seconds(1.5f);
    EXPECT_FALSE(alive);
}

TEST_F(PostItemTest, TakingThePostWhileItsStampMovesDestroysTheStampAndNoBurstFollows) {
    post->_LikeNumber = 9;
    Frames(1);
    Throw(1);
    const host::Ref<host::Node> stamp = post->Stamp();
    Frames(3);
    ASSERT_TRUE(stamp);
    // Counted while the stamp is still in the scene, so losing it alone gives exactly one less. A
    // burst would bring the count back up, or past it.
    const int objects = scene().objectCount();
    post->gameObject().SetActive(false);
    Frames(1);
    EXPECT_FALSE(stamp);
    // Longer than the stamp's whole run of the previous test, so a burst that was merely delayed
    // would have appeared by now.
    Seconds(2 * kStampTime + 0.4f);
    EXPECT_EQ(scene().objectCount(), objects - 1);  // the stamp went, no burst came
    EXPECT_EQ(post->RestScale(), (util::Vec3{1, 1, 1}));
}

TEST_F(PostItemTest, SlidingPostStartsItsMoverInTheFirstFrameOfPlay) {
    // A request rather than a state: the post clears it again when it starts the mover, as the
    // last check shows.
    post->isRunningPost = true;
    Frames(5);
    Mover* mover = post->gameObject().GetComponent<Mover>();
    EXPECT_FALSE(mover->enabled());  // waits on the start screen
    ui->StartLevel();
    Frames(1);
    EXPECT_TRUE(mover->enabled());
    EXPECT_EQ(post->SlidingMover().get(), mover);
    EXPECT_FALSE(post->isRunningPost);
}

TEST_F(PostItemTest, PostOnLegsRunsItsLegsAndGetsNoMover) {
    // Must exist before the first frame, because the legs already run at set-up and need the
    // parameter names then.
    auto* names = Make("AnimParams")->AddComponent<AnimParamManager>();
    names->_RunParam = "Run";
    names->_RunSpeed = "RunSpeed";
    post->useLimbs = true;
    post->isRunningPost = true;
    Frames(5);
    ui->StartLevel();
    Frames(15);
    // A hit triggers the run again, so the history holds Run twice: once from the set-up and once
    // from here.
    Throw(1);
    const host::Animator* leg = post->_LimbScript.get()->_LeftLegAnim.get();
    EXPECT_TRUE(post->_LimbScript.get()->gameObject().activeSelf());
    EXPECT_EQ(leg->triggerHistory(), (std::vector<std::string>{"Run", "Run"}));  // set-up, hit
    EXPECT_FALSE(post->gameObject().GetComponent<Mover>()->enabled());
}

TEST_F(PostItemTest, HitPulseGrowsTheCounterInTheFirstHalfAndThePostOverTheWhole) {
    // Splits the pulse in two: the counter goes out and back within 0.2 s, just as the post
    // reaches its peak, and the post is back at 0.4 s. The 30 frames below cover both with time to
    // spare.
    post->gettingHitTime = 0.4f;
    Frames(15);  // past the least interval after game time 0
    Throw(1);
    float counterPeak = 0;
    float postPeak = 0;
    float postWhenCounterBack = 0;  // the post's scale in the first frame the counter is at rest
    for (int frame = 0; frame < 30; ++frame) {  // 0.5 s
        Frames(1);
        const float counter = post->_LikeParent.get()->localScale().x;
        const float size = post->transform().localScale().x;
        counterPeak = std::max(counterPeak, counter);
        postPeak = std::max(postPeak, size);
        // Zero means not recorded yet. The peak test skips the frames before the counter has
        // started to grow, which would otherwise count as being back at rest.
        if (postWhenCounterBack == 0 && counterPeak > 2 && counter <= 2) postWhenCounterBack = size;
    }
    EXPECT_NEAR(counterPeak, 2 * 1.2f, 0.03f);
    EXPECT_NEAR(postPeak, 1.2f, 0.03f);
    EXPECT_GT(postWhenCounterBack, 1.15f);  // the counter is done by the post's peak
    EXPECT_EQ(post->_LikeParent.get()->localScale(), (util::Vec3{2, 2, 2}));
    EXPECT_EQ(post->transform().localScale(), (util::Vec3{1, 1, 1}));
}

TEST_F(PostItemTest, PictureGoesOnTheSurfacesOwnMaterialAndKeepsItsAspect) {
    auto shared = std::make_shared<host::Material>();
    host::MeshRenderer* surface = post->_PostContentMesh.get();
    surface->SetSharedMaterial(shared);
    surface->transform().SetLocalScale({1, 0.7f, 1});
    auto picture = std::make_shared<host::Texture>();
    picture->width = 200;
    picture->height = 100;
    post->_PostContent = picture;
    Frames(1);
    // The picture goes to the renderer's own material; writing it to the shared one would put the
    // same picture on all surfaces using it.
    EXPECT_EQ(surface->material()->mainTexture, picture);
    EXPECT_EQ(shared->mainTexture, nullptr);  // other posts keep their pictures
    EXPECT_EQ(post->TextureResolution(), (util::Vec2{200, 100}));
    // 200 / 100 gives an aspect of 2, so x is twice z: 2 * 0.12 = 0.24. The y scale stays at 0.7.
    EXPECT_EQ(surface->transform().localScale(), (util::Vec3{0.24f, 0.7f, 0.12f}));

    host::LogCapture log;
    // Changes the texture the post already holds. An aspect cannot be computed with a height of 0,
    // so the call logs a message and leaves the scale as it was.
    picture->height = 0;
    post->SetNewTexture();
    EXPECT_TRUE(log.Contains("has no height"));
    EXPECT_EQ(surface->transform().localScale(), (util::Vec3{0.24f, 0.7f, 0.12f}));
}

}  // namespace

// The shipped post on the shipped game scene: the prefab's references and the controller's
// stamp, burst and name source work together.
class PostPrefabTest : public flow_test::FlowTest {
  protected:
    // Set in the constructor, so the folder is known before a test loads its scene or prefab.
    PostPrefabTest() { engine.SetContentFolder(std::string(VIRALRUSH_SOURCE_DIR) + "/content"); }
};

TEST_F(PostPrefabTest, ShippedPostSignsCountsAndGoesViral) {
    // LoadScene returns its errors, so an empty result means that the scene loaded completely.
    ASSERT_TRUE(engine.LoadScene("Game").empty());
    Frames(1);
    std::vector<host::LoadError> errors;
    host::SceneObject* prefab = engine.LoadPrefab("prefabs/track/post.json", errors);
    ASSERT_NE(prefab, nullptr);
    // Far down the track, out of the runner's way.
    host::SceneObject* copy = scene().Instantiate(*prefab, {0, 0, 60}, {});
    auto* post = copy->GetComponent<PostItem>();
    const int req = GameController::Instance->GetCurrentViralReq();
    // Above 1, so that req - 1 is still positive and appears in the positive counter, and one like
    // of value 1 fills the meter.
    ASSERT_GT(req, 1);
    post->_LikeNumber = req - 1;
    Frames(1);
    EXPECT_FALSE(post->_NameTxt.get()->text.empty());
    EXPECT_EQ(post->_LikePositiveCount.get()->text, std::to_string(req - 1));
    EXPECT_FALSE(post->_LimbScript.get()->gameObject().activeSelf());
    EXPECT_EQ(post->_ViralReqCount, req);

    // Built in the scene instead of taken from a pool: the trigger handler is given just a tagged
    // object with a value and a collider.
    host::SceneObject* like = Make("Like");
    like->SetTag("ThrowItem");
    like->AddComponent<ThrowItem>()->_Value = 1;
    post->OnTriggerEnter(*like->AddComponent<host::BoxCollider>());
    EXPECT_TRUE(post->IsViral());
    EXPECT_FLOAT_EQ(post->_ViralMeterFill.get()->localScale().y, 1);
    ASSERT_TRUE(post->Stamp());
    EXPECT_EQ(post->Stamp().get()->object().name(), "ViralStamp");
    // Long enough for the stamp to come and go, short enough that the burst is still there for the
    // last check.
    Frames(60);
    EXPECT_TRUE(post->_ViralTexture.get()->object().activeSelf());
    EXPECT_FALSE(post->_ViralMeterFill.get()->parent()->object().activeSelf());
    EXPECT_FALSE(post->Stamp());
    EXPECT_FALSE(scene().FindObjectsOfType<DestroyByTime>().empty());  // the burst
}
