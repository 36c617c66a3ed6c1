/*
 * Runs the tween helpers for concrete models (texts, images, sprites, renderers, rects and groups)
 * inside the engine's frame loop and compares the models' fields with the requested end values. A
 * test starts its tweens, lets time pass through Frames or Finish, and then reads the components.
 */
#include "host/tween/model_tweens.h"

#include "host/engine_fixture.h"
#include "host/render/material.h"
#include "host/render/mesh_renderer.h"
#include "host/render/sprite_renderer.h"
#include "host/render/text3d.h"
#include "host/ui/canvas_group.h"
#include "host/ui/rect_transform.h"
#include "host/ui/ui_image.h"
#include "host/ui/ui_text.h"

namespace {

using util::Color;

// Finish turns seconds into frames at sixty a second and adds two spare ones: 0.5 s becomes 30 + 2
// = 32 frames.
class ModelTweensTest : public testing_support::EngineTest {
  protected:
    // Runs a little past the tween's end.
    void Finish(float seconds) { Frames(static_cast<int>(seconds * 60) + 2); }
};

TEST_F(ModelTweensTest, ColourAndAlphaReachTheirEndOnEveryModel) {
    auto* o = Make("o");
    auto* text3d = o->AddComponent<host::Text3D>();
    auto* uiText = o->AddComponent<host::UIText>();
    auto* image = o->AddComponent<host::UIImage>();
    auto* sprite = o->AddComponent<host::SpriteRenderer>();
    const Color red{1, 0, 0, 1};
    host::TweenColor(*text3d, red, 0.5f);
    host::TweenColor(*uiText, red, 0.5f);
    host::TweenAlpha(*image, 0.25f, 0.5f);
    host::TweenAlpha(*sprite, 0, 0.5f);
    // 15 frames are 0.25 s, half of the tween, so green must lie strictly between its ends.
    Frames(15);
    EXPECT_GT(text3d->color.g, 0.0f);  // on its way, not there yet
    EXPECT_LT(text3d->color.g, 1.0f);
    Finish(0.5f);
    EXPECT_EQ(text3d->color, red);
    EXPECT_EQ(uiText->color, red);
    EXPECT_EQ(image->color, (Color{1, 1, 1, 0.25f}));  // alpha only
    EXPECT_FLOAT_EQ(sprite->color.a, 0);
}

TEST_F(ModelTweensTest, RendererTweensItsOwnMaterialNotTheSharedOne) {
    auto shared = std::make_shared<host::Material>();
    auto* a = Make("a")->AddComponent<host::MeshRenderer>();
    auto* b = Make("b")->AddComponent<host::MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    host::TweenColor(*a, Color{0, 0, 1, 1}, 0.2f);
    Finish(0.2f);
    // The tween has given a its own copy, so a's material is blue while the shared one, still used
    // by b, stays white.
    EXPECT_EQ(a->material()->color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(shared->color, Color::White());
    EXPECT_EQ(b->sharedMaterial()->color, Color::White());
}

TEST_F(ModelTweensTest, FillAnchoredPositionAndGroupAlpha) {
    auto* o = Make("panel");
    auto* image = o->AddComponent<host::UIImage>();
    auto* rect = o->AddComponent<host::RectTransform>();
    auto* group = o->AddComponent<host::CanvasGroup>();
    image->fillAmount = 0;
    host::TweenFillAmount(*image, 1, 0.3f);
    host::TweenAnchoredPosition(*rect, {0, -400}, 0.3f);
    host::TweenAlpha(*group, 0, 0.3f);
    Finish(0.3f);
    EXPECT_FLOAT_EQ(image->fillAmount, 1);
    EXPECT_EQ(rect->anchoredPosition(), (util::Vec2{0, -400}));
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(ModelTweensTest, ATweenOfADestroyedModelEndsSilently) {
    auto* o = Make("label");
    auto* text = o->AddComponent<host::Text3D>();
    bool completed = false;
    host::TweenAlpha(*text, 0, 1).OnComplete([&] { completed = true; });
    Frames(10);
    scene().Destroy(*o);
    // Runs past the moment at which the tween would have completed, so a callback that was still
    // alive would show up here.
    Finish(1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(host::Tweens::Current().ActiveCount(), 0);
}

}  // namespace
