#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "backend/sdl/renderer_fixture.h"
#include "host/core/node.h"
#include "host/core/scene_object.h"
#include "host/render/texture.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_group.h"
#include "host/ui/rect_transform.h"
#include "host/ui/ui_image.h"
#include "host/ui/ui_text.h"

namespace {

using testing_support::Near;
using testing_support::Rgba;
using testing_support::ToRgba;

// The UI layer over an empty world (no camera): what shows is the sky and the UI.
class UiLayerTest : public testing_support::RendererTest {
  protected:
    void SetUp() override {
        RendererTest::SetUp();
        camera_->gameObject().SetActive(false);
        canvas_ = engine_.scene().CreateObject("Canvas");
        canvas_->AddComponent<host::Canvas>();
        canvas_->AddComponent<host::RectTransform>();
    }
    // An element anchored to the canvas's bottom-left corner, its rectangle in UI units.
    host::SceneObject* Element(util::Rect r, host::SceneObject* parent = nullptr) {
        host::SceneObject* o =
            engine_.scene().CreateObject("Element", &(parent ? parent : canvas_)->node());
        auto* t = o->AddComponent<host::RectTransform>();
        t->anchorMin = t->anchorMax = {0, 0};
        t->pivot = {0, 0};
        t->sizeDelta = {r.width, r.height};
        t->SetAnchoredPosition({r.x, r.y});
        return o;
    }
    // Pixels of the frame in a rectangle given from the bottom-left, matching `test`.
    template <class F>
    int Count(util::Rect r, F test) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
                n += test(Pixel(x, kHeight - 1 - y)) ? 1 : 0;
        }
        return n;
    }
    // Near the colour from the bottom-left at (x, y).
    Rgba At(int x, int y) const { return Pixel(x, kHeight - 1 - y); }

    host::SceneObject* canvas_ = nullptr;
    const Rgba sky_ = ToRgba({0.75f, 0.85f, 1});
};

TEST_F(UiLayerTest, ImagesShowTheirColourFillAndOpacityInTheirRectangle) {
    auto* red = Element({10, 10, 40, 20})->AddComponent<host::UIImage>();
    red->color = {1, 0, 0, 1};
    auto* bar = Element({10, 100, 100, 20})->AddComponent<host::UIImage>();
    bar->color = {0, 0, 1, 1};
    bar->fillAmount = 0.25f;
    auto* faint = Element({70, 10, 40, 20})->AddComponent<host::UIImage>();
    faint->color = {0, 0, 0, 0.5f};
    Draw();
    EXPECT_TRUE(Near(At(30, 20), {255, 0, 0, 255}, 1));
    EXPECT_TRUE(Near(At(55, 20), sky_, 1));  // beyond its right edge
    EXPECT_TRUE(Near(At(20, 110), {0, 0, 255, 255}, 1));
    EXPECT_TRUE(Near(At(60, 110), sky_, 1));  // the unfilled three quarters
    EXPECT_TRUE(Near(At(90, 20), {sky_.r / 2, sky_.g / 2, sky_.b / 2, 255}, 2));
    // Filled and unfilled parts in place to the pixel: a quarter of 100 wide.
    EXPECT_EQ(Count({10, 105, 100, 1}, [](Rgba p) { return p.b == 255 && p.r == 0; }), 25);
}

TEST_F(UiLayerTest, GroupAlphaFadesEverythingBelowIt) {
    host::SceneObject* panel = Element({0, 0, 120, 160});
    auto* group = panel->AddComponent<host::CanvasGroup>();
    auto* image = Element({10, 10, 40, 40}, panel)->AddComponent<host::UIImage>();
    image->color = {1, 1, 1, 1};
    for (const float alpha : {1.0f, 0.5f, 0.0f}) {
        group->alpha = alpha;
        Draw();
        const auto expected = [&](int sky) {
            return static_cast<int>(sky + (255 - sky) * alpha + 0.5f);
        };
        EXPECT_TRUE(
            Near(At(30, 30), {expected(sky_.r), expected(sky_.g), expected(sky_.b), 255}, 2))
            << alpha;
    }
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 0);
}

TEST_F(UiLayerTest, TextIsDrawnInsideItsRectangleAndTheCanvasScalesToTheWindow) {
    canvas_->GetComponent<host::Canvas>()->scaleFactor = 0.5f;  // 240 x 320 UI units
    auto* text = Element({40, 100, 160, 60})->AddComponent<host::UIText>();
    text->text = "$123";
    text->fontSize = 50;
    text->color = {0, 0, 0, 1};
    Draw();
    const auto dark = [](Rgba p) { return p.r < 100 && p.g < 100; };
    // In pixels the box is (20, 50) to (100, 80).
    EXPECT_GT(Count({20, 50, 80, 30}, dark), 150);
    EXPECT_EQ(Count({0, 0, 120, 50}, dark) + Count({0, 80, 120, 80}, dark), 0);
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1);
}

TEST_F(UiLayerTest, OverlaysDrawOverTheFrameInPixelsFromTheBottomLeft) {
    auto* image = Element({0, 0, 120, 160})->AddComponent<host::UIImage>();
    image->color = {0, 1, 0, 1};
    renderer_->DrawScene(engine_, kWidth, kHeight);
    renderer_->DrawOverlayRect(0, 0, 60, 40, {1, 0, 0, 1});
    renderer_->DrawOverlayText("OK", 10, 100, 40, {0, 0, 1, 1});
    pixels_ = renderer_->ReadPixels(kWidth, kHeight);
    // The first rows read are the top of the window.
    EXPECT_TRUE(Near(Pixel(10, kHeight - 10), {255, 0, 0, 255}, 1));
    EXPECT_TRUE(Near(Pixel(10, 10), {0, 255, 0, 255}, 1));
    EXPECT_GT(Count({10, 95, 60, 40}, [](Rgba p) { return p.b > 200 && p.g < 60; }), 50);
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 3);
}

// An element is turned about its pivot by its node's rotation and seen straight on: a bar
// standing on its foot at (60, 40) points where the turn about z takes it, and a turn about y
// narrows a square by the cosine (the counter's spinning coin).
TEST_F(UiLayerTest, ElementsAreTurnedAboutTheirPivotByTheirRotation) {
    host::SceneObject* bar = Element({0, 0, 10, 50});
    auto* layout = bar->GetComponent<host::RectTransform>();
    layout->pivot = {0.5f, 0};
    layout->SetAnchoredPosition({60, 40});
    bar->AddComponent<host::UIImage>()->color = {1, 0, 0, 1};
    const auto red = [](Rgba p) { return p.r > 200 && p.g < 60; };
    struct Case {
        float degrees;
        int x, y;            // a pixel the turned bar covers
        int emptyX, emptyY;  // and one the upright bar covers but the turned one does not
    };
    const Case cases[] = {
        {0, 60, 80, 90, 45}, {-90, 100, 40, 60, 80}, {90, 20, 40, 60, 80}, {45, 40, 60, 60, 80}};
    for (const Case& c : cases) {
        bar->node().SetLocalEulerAngles({0, 0, c.degrees});
        Draw();
        EXPECT_TRUE(red(At(c.x, c.y))) << c.degrees;
        EXPECT_FALSE(red(At(c.emptyX, c.emptyY))) << c.degrees;
    }

    bar->node().SetLocalEulerAngles({0, 0, 0});
    bar->SetActive(false);
    host::SceneObject* coin = Element({40, 60, 40, 40});
    coin->AddComponent<host::UIImage>()->color = {0, 0, 1, 1};
    const auto blue = [](Rgba p) { return p.b > 200 && p.r < 60; };
    for (const float degrees : {0.0f, 60.0f, 180.0f}) {
        coin->node().SetLocalEulerAngles({0, degrees, 0});
        Draw();
        const int wide = Count({0, 80, kWidth, 1}, blue);
        EXPECT_NEAR(wide, 40 * std::abs(std::cos(degrees * 3.14159265f / 180)), 1.5) << degrees;
    }
}

// A sliced sprite keeps its border at one texture pixel a unit however far it is stretched,
// while a plain one stretches its border with the rest.
TEST_F(UiLayerTest, SlicedSpritesKeepTheirBorderWhenStretched) {
    auto texture = std::make_shared<host::Texture>();
    std::vector<uint8_t> rgba(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool border = x < 3 || x > 12 || y < 3 || y > 12;
            uint8_t* p = &rgba[static_cast<size_t>(y * 16 + x) * 4];
            p[0] = border ? 255 : 0;
            p[2] = border ? 0 : 255;
            p[3] = 255;
        }
    }
    texture->SetPixels(16, 16, rgba);
    auto* image = Element({0, 20, 120, 80})->AddComponent<host::UIImage>();
    image->sprite = texture;
    const auto red = [](Rgba p) { return p.r > 200 && p.b < 60; };
    const auto blue = [](Rgba p) { return p.b > 200 && p.r < 60; };
    Draw();
    EXPECT_TRUE(red(At(10, 60)));  // 3/16 of the width is border when stretched whole
    texture->sliceBorder = 3;
    Draw();
    EXPECT_TRUE(red(At(1, 60)));
    EXPECT_TRUE(blue(At(10, 60)));
    EXPECT_TRUE(blue(At(60, 30)));
    EXPECT_TRUE(red(At(60, 98)));
}

// Each line of a text is centred on its own row, the rows centred in the box; an outline rims
// the glyphs and is faded with the text.
TEST_F(UiLayerTest, TextLinesStackAndAnOutlineRimsTheGlyphs) {
    auto* text = Element({0, 40, 120, 80})->AddComponent<host::UIText>();
    text->text = "II\nII";
    text->fontSize = 36;
    text->color = {1, 1, 1, 1};
    const auto white = [](Rgba p) { return p.r > 230 && p.g > 230 && p.b > 230; };
    const auto dark = [](Rgba p) { return p.r < 60 && p.g < 60 && p.b < 60; };
    Draw();
    EXPECT_GT(Count({0, 80, 120, 36}, white), 40);  // the upper line
    EXPECT_GT(Count({0, 44, 120, 36}, white), 40);  // the lower line
    EXPECT_EQ(Count({0, 0, 120, 160}, dark), 0);
    text->outline = {0, 0, 0, 1};
    Draw();
    EXPECT_GT(Count({0, 40, 120, 80}, dark), 40);
    text->color.a = 0;
    Draw();
    EXPECT_EQ(Count({0, 0, 120, 160}, dark), 0);
}

}  // namespace
