/*
 * Checks that TrackAssets::Install() puts a usable material or mesh in the global store under each
 * name it lists.
 */
#include "game/track/track_assets.h"

#include <gtest/gtest.h>

#include "host/core/asset.h"
#include "host/render/material.h"
#include "host/render/mesh.h"

namespace {

TEST(TrackAssetsTest, EveryNameResolvesAndAReinstallKeepsTheSharedAssets) {
    TrackAssets::Install();
    host::AssetStore& store = host::AssetStore::Global();
    for (std::string_view name : TrackAssets::MaterialNames())
        EXPECT_NE(store.Find<host::Material>(name), nullptr) << name;
    for (std::string_view name : TrackAssets::MeshNames()) {
        const auto mesh = store.Find<host::Mesh>(name);
        ASSERT_NE(mesh, nullptr) << name;
        EXPECT_GT(mesh->bounds.size.x, 0) << name;
    }
    // Held across the second install: an equal pointer afterwards means existing users still share
    // the material the store hands out.
    const auto hand = store.Find<host::Material>("materials/hand_green");
    TrackAssets::Install();
    EXPECT_EQ(store.Find<host::Material>("materials/hand_green"), hand);
}

}  // namespace
