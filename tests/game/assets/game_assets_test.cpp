/*
 * Checks the game's built-in meshes, textures and materials against the names they are listed
 * under, the sizes in the content files and basic geometric rules. The first test goes through the
 * shared asset store, which Install must fill before anything is looked up. The others build
 * assets directly by name, or take raw glyph outlines, and so need no install. The name lists
 * drive the loops, so an asset added to a list is covered without a new test.
 */
#include "game/assets/game_assets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "game/assets/game_meshes.h"
#include "game/assets/game_textures.h"
#include "game/assets/glyph_outlines.h"
#include "host/core/asset.h"
#include "host/render/material.h"
#include "host/render/mesh.h"
#include "host/render/mesh_checks.h"
#include "host/render/polygon_triangulator.h"
#include "host/render/texture.h"

namespace {

// A missing or malformed file makes parse throw, so the calling test fails instead of going on
// with empty data.
nlohmann::json ReadContent(const std::string& path) {
    std::ifstream in(std::string(VIRALRUSH_SOURCE_DIR) + "/content/" + path);
    return nlohmann::json::parse(in);
}

// The value must be an array of at least three numbers, since the const index operator does not
// check its bounds.
util::Vec3 Vec(const nlohmann::json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

TEST(GameAssetsTest, EveryNameResolvesAndAReinstallKeepsTheSharedAssets) {
    GameAssets::Install();
    host::AssetStore& store = host::AssetStore::Global();
    for (std::string_view name : GameAssets::MaterialNames())
        EXPECT_NE(store.Find<host::Material>(name), nullptr) << name;
    for (std::string_view name : GameAssets::TextureNames())
        EXPECT_NE(store.Find<host::Texture>(name), nullptr) << name;
    for (std::string_view name : GameAssets::MeshNames())
        EXPECT_NE(store.Find<host::Mesh>(name), nullptr) << name;
    // A textured material holds the texture the store has under that name.
    EXPECT_EQ(store.Find<host::Material>("materials/viral_stamp")->mainTexture,
              store.Find<host::Texture>("textures/viral_stamp"));
    // Held across the second Install, so that the comparison is of identity: an equal but newly
    // made material would fail.
    const auto hand = store.Find<host::Material>("materials/hand_green");
    GameAssets::Install();
    EXPECT_EQ(store.Find<host::Material>("materials/hand_green"), hand);
    EXPECT_EQ(GameMeshes::Make("meshes/none"), nullptr);
    EXPECT_EQ(GameTextures::Make("textures/none"), nullptr);
}

TEST(GameAssetsTest, EveryMeshIsWellFormedAndEverySolidClosed) {
    // Open surfaces have border edges and cannot pass the closed check. A mesh not named here is
    // held to be a solid.
    const std::set<std::string_view> flat = {"meshes/plane", "meshes/picture"};
    for (std::string_view name : GameMeshes::Names()) {
        const auto mesh = GameMeshes::Make(name);
        ASSERT_NE(mesh, nullptr) << name;
        const std::string what(name);
        mesh_checks::ExpectWellFormed(*mesh, what);
        EXPECT_GT(mesh->bounds.size.x, 0) << name;
        if (!flat.contains(name)) mesh_checks::ExpectClosed(*mesh, what);
    }
}

// The layouts read the sizes written in the content files; they must be the meshes' own.
TEST(GameAssetsTest, GlyphMeshesHaveTheSizesTheContentMeasures) {
    for (int d = 0; d < 10; ++d) {
        // Copied by value, because the parsed document is a temporary that ends with this
        // statement and a reference into it would dangle.
        const nlohmann::json root =
            ReadContent("prefabs/digits/digit_" + std::to_string(d) + ".json")["root"];
        util::Vec3 measured;
        std::string meshName;
        for (const auto& component : root["components"]) {
            if (component["type"] == "MeshSizeMeasure") measured = Vec(component["fields"]["size"]);
            if (component["type"] == "SkinnedMeshRenderer")
                meshName = component["fields"]["mesh"].get<std::string>();
        }
        // Stops here if the prefab names no mesh or another digit's, before the result of Make is
        // dereferenced below.
        ASSERT_EQ(meshName, "meshes/digit_" + std::to_string(d));
        mesh_checks::ExpectSize(*GameMeshes::Make(meshName), measured, meshName);
    }
    mesh_checks::ExpectSize(*GameMeshes::Make("meshes/minus"), {0.5f, 0.15f, 0.2f}, "minus");
    // A height of 1.2 centred at 0.5 spans -0.1 to 1.1, a 0.1 overhang at both ends of a digit one
    // unit tall.
    const auto button = GameMeshes::Make("meshes/like_button");
    mesh_checks::ExpectSize(*button, {1.2f, 1.2f, 0.3f}, "like button");
    // Level with a digit row standing on its foot.
    EXPECT_NEAR(button->bounds.center.y, 0.5f, 1e-4f);
}

// Each stroke of a glyph must stay a simple polygon, or its cap triangulation loses area.
TEST(GameAssetsTest, GlyphCapsCoverTheirOutlines) {
    // Indices 0 to 9 in a failure message are the digits, 10 is the minus and 11 the hand.
    std::vector<std::vector<host::Outline>> glyphs;
    for (int d = 0; d < 10; ++d)
        glyphs.push_back(GlyphOutlines::Digit(d, {0.6f, 1}));
    glyphs.push_back(GlyphOutlines::Minus({0.5f, 0.15f}));
    glyphs.push_back(GlyphOutlines::LikeHand({1.2f, 1.2f}));
    for (size_t g = 0; g < glyphs.size(); ++g) {
        for (const host::Outline& outline : glyphs[g]) {
            const std::vector<uint32_t> triangles = host::PolygonTriangulator::Triangulate(outline);
            float area = 0;
            for (size_t t = 0; t < triangles.size(); t += 3) {
                // Areas are summed with their sign, so a triangle wound backwards lowers the
                // total: 0.2 and -0.1 give 0.1, not 0.3.
                area += host::PolygonTriangulator::SignedArea(
                    {outline[triangles[t]], outline[triangles[t + 1]], outline[triangles[t + 2]]});
            }
            EXPECT_NEAR(area, std::abs(host::PolygonTriangulator::SignedArea(outline)), 1e-5f)
                << "glyph " << g;
        }
    }
}

TEST(GameAssetsTest, TexturesArePaintedAndThePostPicturesDiffer) {
    std::vector<std::shared_ptr<host::Texture>> pictures;
    for (std::string_view name : GameTextures::Names()) {
        const auto texture = GameTextures::Make(name);
        ASSERT_NE(texture, nullptr) << name;
        ASSERT_GT(texture->width, 0) << name;
        // Four bytes a pixel, which also keeps the i + 1 and i + 2 reads below in range.
        ASSERT_EQ(texture->pixels.size(), static_cast<size_t>(texture->width * texture->height) * 4)
            << name;
        std::set<uint32_t> colours;
        for (size_t i = 0; i < texture->pixels.size(); i += 4) {
            // Red, green and blue pack into one key, (1, 2, 3) giving 0x010203. Alpha is left out,
            // so a texture varying only in alpha counts as one colour.
            colours.insert(static_cast<uint32_t>(texture->pixels[i]) << 16 |
                           static_cast<uint32_t>(texture->pixels[i + 1]) << 8 |
                           texture->pixels[i + 2]);
        }
        EXPECT_GT(colours.size(), 8u) << name << " is not a flat fill";
    }
    const std::vector<std::string_view> names = GameTextures::PostPictureNames();
    // Without a minimum, an empty list would pass the pair loop unchecked.
    ASSERT_GE(names.size(), 4u);
    // Starting j after i compares each pair once and no picture with itself: four names make six
    // comparisons.
    for (size_t i = 0; i < names.size(); ++i) {
        for (size_t j = i + 1; j < names.size(); ++j)
            EXPECT_NE(GameTextures::Make(names[i])->pixels, GameTextures::Make(names[j])->pixels);
    }
}

}  // namespace
