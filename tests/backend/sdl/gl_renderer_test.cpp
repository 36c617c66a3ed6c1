/*
 * Draws small scenes, reads the frame back and compares single pixels, draw calls and triangles
 * with values worked out by hand. Most tests add a sun of known ambient, intensity and fog colour,
 * place boxes, draw, and look at the centre pixel or one a known distance from it. Pixels show
 * what reached the screen, while the frame statistics show what was batched or skipped. Several
 * tests go on changing one scene and draw it again, so their later numbers build on what the
 * earlier steps left there.
 */
#include "backend/sdl/gl_renderer.h"

#include <gtest/gtest.h>

#include "backend/sdl/renderer_fixture.h"
#include "host/core/scene_object.h"
#include "host/render/camera.h"
#include "host/render/light.h"
#include "host/render/mesh_renderer.h"
#include "host/render/particle_effect.h"
#include "host/render/sprite_renderer.h"
#include "host/render/text3d.h"

namespace {

using testing_support::Near;
using testing_support::Rgba;
using testing_support::ToRgba;

class GlRendererTest : public testing_support::RendererTest {
  protected:
    // A sun shining the way the camera looks, so faces towards the camera are fully lit.
    host::Light* Sun(float ambient, float intensity) {
        host::SceneObject* o = engine_.scene().CreateObject("Sun");
        auto* light = o->AddComponent<host::Light>();
        light->ambient = {ambient, ambient, ambient, 1};
        light->intensity = intensity;
        // The sky takes this colour too, so where nothing is drawn a pixel reads (51, 102, 204);
        // three unequal channels also show up a swapped order.
        light->fogColor = {0.2f, 0.4f, 0.8f, 1};
        return light;
    }
    static constexpr int kCx = kWidth / 2;
    static constexpr int kCy = kHeight / 2;
};

TEST_F(GlRendererTest, AnEmptySceneShowsTheSky) {
    // An engine of its own with no camera and no light, so the colour expected below can only come
    // from defaults.
    host::Engine bare;
    renderer_->DrawScene(bare, kWidth, kHeight);
    const std::vector<uint8_t> pixels = renderer_->ReadPixels(kWidth, kHeight);
    ASSERT_EQ(pixels.size(), size_t{kWidth} * kHeight * 4);
    // The default light's fog colour, everywhere.
    EXPECT_EQ(pixels[3], 255);
    EXPECT_TRUE(Near({pixels[0], pixels[1], pixels[2], 255}, ToRgba({0.75f, 0.85f, 1}), 1));
    // Size minus 4 is the red byte of the last pixel: this compares opposite corners of the frame.
    EXPECT_EQ(pixels[0], pixels[pixels.size() - 4]);
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 0);
}

TEST_F(GlRendererTest, AFacingBoxShowsItsLitColourAndTheSkyIsTheFogColour) {
    Sun(0.2f, 0.5f);
    Box({0, 1, 0}, {3, 3, 3}, {1, 0.5f, 0});
    Draw();
    // Lit fully: colour * (ambient + light).
    EXPECT_TRUE(Near(Pixel(kCx, kCy), ToRgba({0.7f, 0.35f, 0}), 3));
    EXPECT_TRUE(Near(Pixel(0, 0), ToRgba({0.2f, 0.4f, 0.8f}), 1));
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1);
    // Six faces of two triangles; faces turned away from the camera are counted as well.
    EXPECT_EQ(renderer_->lastFrameStats().triangles, 12);
}

TEST_F(GlRendererTest, FacesAwayFromTheSunAreDarkerInBands) {
    host::Light* sun = Sun(0.2f, 0.8f);
    Box({0, 1, 0}, {3, 3, 3}, {1, 1, 1});
    const float angles[] = {0, 60, 80, 100};  // the sun turning away from the facing side
    // One above the largest byte, so the first angle passes whatever its brightness and each later
    // one must be strictly darker.
    int previous = 256;
    for (const float yaw : angles) {
        sun->transform().SetEulerAngles({0, yaw, 0});
        Draw();
        const int red = Pixel(kCx, kCy).r;
        EXPECT_LT(red, previous) << "sun at " << yaw;
        previous = red;
    }
    // Past ninety degrees only the ambient light is left.
    EXPECT_TRUE(Near(Pixel(kCx, kCy), ToRgba({0.2f, 0.2f, 0.2f}), 3));
}

TEST_F(GlRendererTest, DistanceFogBlendsTowardsTheFogColour) {
    host::Light* sun = Sun(0.2f, 0.5f);
    // The eye is at z = -10 and the box's near face at z = 10, so the fog share is (20 - 10) / (30
    // - 10) = 0.5.
    sun->fogStart = 10;
    sun->fogEnd = 30;
    // The facing side 20 units from the eye: half way into the fog.
    Box({0, 1, 11}, {2, 2, 2}, {1, 0, 0});
    Draw();
    EXPECT_TRUE(Near(Pixel(kCx, kCy), ToRgba({(0.7f + 0.2f) / 2, 0.4f / 2, 0.8f / 2}), 4));
    // Past the fog's end nothing of the object is left.
    host::SceneObject* far = Box({0, 1, 60}, {20, 20, 2}, {1, 0, 0});
    far->transform().SetPosition({0, 1, 60});
    // The near box covers the centre pixel and would hide the result for the far one.
    engine_.scene().Find("Box")->SetActive(false);
    Draw();
    EXPECT_TRUE(Near(Pixel(kCx, kCy), ToRgba({0.2f, 0.4f, 0.8f}), 1));
}

TEST_F(GlRendererTest, CopiesOfOneMeshAreOneDrawCallWhateverTheirOwnColours) {
    Sun(0.2f, 0.5f);
    auto shared = std::make_shared<host::Material>();
    shared->color = {1, 0, 0, 1};
    Box({-2, 1, 0}, {1.5f, 1.5f, 1.5f}, {}, shared);
    host::SceneObject* own = Box({2, 1, 0}, {1.5f, 1.5f, 1.5f}, {}, shared);
    // Asking for material() gives this renderer its own copy; the last check of the test relies on
    // the shared one staying red.
    own->GetComponent<host::MeshRenderer>()->material()->color = {0, 1, 0, 1};
    constexpr int kRow = 40;  // small, far behind the two
    // The row runs from x = -10 to 9.5, which is inside the view at that depth. It has to be, as
    // boxes out of view would be missing from the triangle count.
    for (int i = 0; i < kRow; ++i)
        Box({static_cast<float>(i - kRow / 2) * 0.5f, 3, 30}, {0.2f, 0.2f, 0.2f}, {}, shared);
    Draw();
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1);
    // 12 * 42 = 504: the single call really holds every box.
    EXPECT_EQ(renderer_->lastFrameStats().triangles, 12 * (kRow + 2));
    const int leftX = kCx - 30, rightX = kCx + 30;  // two units either side, 15 pixels a unit
    EXPECT_TRUE(Near(Pixel(leftX, kCy), ToRgba({0.7f, 0, 0}), 3));
    EXPECT_TRUE(Near(Pixel(rightX, kCy), ToRgba({0, 0.7f, 0}), 3));
    EXPECT_EQ(shared->color, (util::Color{1, 0, 0, 1}));
}

TEST_F(GlRendererTest, BatchesFollowMeshWindingAndOpacityAndEmptyMeshesDrawNothing) {
    Sun(0.2f, 0.5f);
    Box({0, 1, 0}, {1, 1, 1}, {1, 0, 0});
    host::SceneObject* bare = Box({0, 1, 0}, {1, 1, 1}, {0, 1, 0});
    // A mesh without geometry must not add a call, so the count stays at the one for the red box.
    bare->GetComponent<host::MeshRenderer>()->mesh = std::make_shared<host::Mesh>();
    Draw();
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1);

    // A mirrored copy winds the other way round: it needs its own call, and still shows.
    Box({-2.5f, 1, 0}, {-1.5f, 1.5f, 1.5f}, {0, 0, 1});
    Draw();
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 2);
    // 2.5 units at 15 pixels a unit is about 37 pixels left of the centre. Drawn with the wrong
    // winding, the facing side would be culled and this pixel would not be blue.
    EXPECT_TRUE(Near(Pixel(kCx - 37, kCy), ToRgba({0, 0, 0.7f}), 3));

    // A see-through copy is blended over what is behind it, after the opaque ones.
    Box({2.5f, 1, 0}, {1.5f, 1.5f, 1.5f}, {1, 1, 1, 0.5f});
    Draw();
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 3);
    const Rgba sky = ToRgba({0.2f, 0.4f, 0.8f});
    // White lit at 0.7 is 178, and half opacity averages it with the sky: red (178 + 51) / 2 =
    // 114, green 140, blue 191.
    EXPECT_TRUE(Near(Pixel(kCx + 37, kCy),
                     {(178 + sky.r) / 2, (178 + sky.g) / 2, (178 + sky.b) / 2, 255}, 4));
}

// A 2 x 2 opaque texture of one colour: 16 bytes are four pixels, and i % 4 picks the channel.
// With all pixels alike, filtering cannot change what is read back.
std::shared_ptr<host::Texture> Plain(uint8_t r, uint8_t g, uint8_t b) {
    auto t = std::make_shared<host::Texture>();
    const uint8_t pixel[4] = {r, g, b, 255};
    std::vector<uint8_t> rgba(16);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = pixel[i % 4];
    t->SetPixels(2, 2, rgba);
    return t;
}

TEST_F(GlRendererTest, ChangedMeshesAndTexturesAreUploadedAgain) {
    host::SceneObject* picture = engine_.scene().CreateObject("Picture");
    picture->node().SetPosition({0, 1, 0});
    picture->node().SetLocalScale({4, 4, 1});
    auto* sprite = picture->AddComponent<host::SpriteRenderer>();
    sprite->sprite = Plain(255, 0, 0);
    sprite->color = {1, 1, 1, 1};
    Draw();
    EXPECT_TRUE(Near(Pixel(kCx, kCy), {255, 0, 0, 255}, 1));
    // The texture object stays the same and only its contents change, so recognising it by its
    // pointer alone would leave the old red on screen.
    sprite->sprite->SetPixels(2, 2, Plain(0, 0, 255)->pixels);
    Draw();
    EXPECT_TRUE(Near(Pixel(kCx, kCy), {0, 0, 255, 255}, 1));

    // A box in front of the picture, then its mesh made a tenth of the size: the picture shows.
    picture->SetActive(false);
    Sun(0.2f, 0.5f);
    host::SceneObject* box = Box({0, 1, 0}, {3, 3, 3}, {0, 1, 0});
    Draw();
    EXPECT_TRUE(Near(Pixel(kCx + 10, kCy), ToRgba({0, 0.7f, 0}), 3));
    // A reference, so the geometry is changed inside the mesh that has already been drawn once.
    host::Mesh& mesh = *box->GetComponent<host::MeshRenderer>()->mesh;
    std::vector<util::Vec3> smaller = mesh.positions;
    for (util::Vec3& p : smaller)
        p = p * 0.1f;
    mesh.SetGeometry(smaller, mesh.normals, mesh.uvs, mesh.indices);
    Draw();
    // The box's half width falls from 1.5 to 0.15 units, from over 22 pixels to about 2, so 10
    // pixels out is now clear of it.
    EXPECT_TRUE(Near(Pixel(kCx + 10, kCy), ToRgba({0.2f, 0.4f, 0.8f}), 1));  // the sky
}

TEST_F(GlRendererTest, WhatTheCameraCannotSeeCostsNothing) {
    host::Light* sun = Sun(0.2f, 0.5f);
    // Sets the distance at which things stop being visible; the box at z = 200 is 210 units from
    // the eye.
    sun->fogEnd = 100;
    Box({0, 1, 0}, {1, 1, 1}, {1, 0, 0});
    const util::Vec3 unseen[] = {
        {0, 1, -20},  // behind the camera
        {30, 1, 0},   // beside the view
        {0, 40, 0},   // above it
        {0, 1, 200},  // past the fog's end
    };
    for (const util::Vec3 p : unseen)
        Box(p, {2, 2, 2}, {1, 0, 0});
    // Big enough to reach into view from beside it.
    Box({9, 1, 0}, {10, 10, 10}, {1, 0, 0});
    Draw();
    // Twelve for the small box and twelve for the big one, whose centre is out of view: culling
    // has to go by extent, not by position.
    EXPECT_EQ(renderer_->lastFrameStats().triangles, 24);
    // The side at x = 4 is at right angles to the sunlight, which leaves just the ambient 0.2.
    EXPECT_TRUE(Near(Pixel(kWidth - 1, kCy), ToRgba({0.2f, 0, 0}), 3));  // its side, unlit
}

TEST_F(GlRendererTest, BlobShadowsDarkenTheGroundUnderTheRunnerAndPosts) {
    host::Light* sun = Sun(0.3f, 0.6f);
    sun->transform().SetEulerAngles({90, 0, 0});  // straight down
    camera_->transform().SetPosition({0, 12, 0});
    camera_->transform().SetEulerAngles({90, 0, 0});
    // The slab's top is at y = 0, where the thing under test stands.
    Box({0, -0.1f, 0}, {40, 0.2f, 40}, {0.8f, 0.8f, 0.8f});
    for (const char* tag : {"Player", "PostItem", "Untagged"}) {
        host::SceneObject* thing = Box({0, 0.5f, 0}, {1, 1, 1}, {1, 0, 0});
        thing->SetTag(tag);
        Draw();
        // Just past the box's edge, about 0.6 units from its middle; the other sample is some 3
        // units out, clear of any shadow.
        const int nearGround = Pixel(kCx + 7, kCy).r;
        const int farGround = Pixel(kCx + 40, kCy).r;
        if (std::string(tag) == "Untagged") {
            // With the sun straight overhead both samples are lit alike, so a difference could
            // only come from a shadow.
            EXPECT_NEAR(nearGround, farGround, 2);
            EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1);
        } else {
            EXPECT_LT(nearGround, farGround * 0.92) << tag;
            EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 2) << tag;  // boxes, shadows
        }
        // Each tag starts again from the bare ground; a box left over would spoil the next round's
        // samples.
        engine_.scene().Destroy(*thing);
        engine_.scene().FlushDestroyed(1e9);
    }
}

TEST_F(GlRendererTest, LabelsAndParticlesAreDrawnInOneCallEach) {
    host::SceneObject* label = engine_.scene().CreateObject("Label");
    label->node().SetPosition({-2, 1, 0});
    auto* text = label->AddComponent<host::Text3D>();
    text->text = "88";
    text->fontSizeMax = 20;  // two units tall
    text->color = {1, 1, 0, 1};
    host::SceneObject* spark = engine_.scene().CreateObject("Spark");
    spark->node().SetPosition({2, 1, 0});
    auto* effect = spark->AddComponent<host::ParticleEffect>();
    effect->startColor = {1, 0, 1, 1};
    // Without speed or gravity the particles stay around x = 2, in the right half where they are
    // counted.
    effect->speed = 0;
    effect->gravity = 0;
    effect->size = 1.5f;
    Draw();
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 2);
    int yellow = 0, magenta = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgba p = Pixel(x, y);
            // A match in the wrong half costs 1000, so the totals check the place as well as the
            // colour.
            if (p.r > 200 && p.g > 200 && p.b < 60) yellow += x < kCx ? 1 : -1000;
            if (p.r > 200 && p.g < 100 && p.b > 200) magenta += x > kCx ? 1 : -1000;
        }
    }
    EXPECT_GT(yellow, 60);
    EXPECT_GT(magenta, 30);

    // Hidden labels and stopped effects draw nothing.
    text->SetAlpha(0);
    spark->SetActive(false);
    Draw();
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 0);
}

}  // namespace
