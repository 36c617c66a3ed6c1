/*
 * Checks that a measure copies its mesh's bounds into size when getSize is switched on, and
 * otherwise leaves the authored size alone. The switch is handled in the next frame and clears
 * itself, so each request measures once.
 */
#include "game/track/mesh_size_measure.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/engine_fixture.h"
#include "host/render/mesh.h"
#include "host/render/skinned_mesh_renderer.h"

namespace {

class MeshSizeMeasureTest : public testing_support::EngineTest {
  protected:
    // A model whose mesh is 2 x 3 x 4 while the scene data says 1 x 1 x 1.
    void SetUp() override {
        host::SceneObject* model = Make("Model");
        renderer = model->AddComponent<host::SkinnedMeshRenderer>();
        renderer->mesh = std::make_shared<host::Mesh>();
        renderer->mesh->bounds.size = {2, 3, 4};
        measure = model->AddComponent<MeshSizeMeasure>();
        // Differs from the mesh on each axis, so an unwanted measurement would show.
        measure->size = {1, 1, 1};
    }
    host::SkinnedMeshRenderer* renderer = nullptr;
    MeshSizeMeasure* measure = nullptr;
};

TEST_F(MeshSizeMeasureTest, KeepsTheSizeOfTheSceneDataUntilAskedToMeasure) {
    measure->_Mesh = renderer;
    Frames(3);
    EXPECT_EQ(measure->size, (util::Vec3{1, 1, 1}));

    measure->getSize = true;
    Frames(1);
    EXPECT_FALSE(measure->getSize);
    EXPECT_EQ(measure->size, (util::Vec3{2, 3, 4}));

    // Measured once: a later change of the mesh is not picked up on its own.
    renderer->mesh->bounds.size = {5, 5, 5};
    Frames(1);
    EXPECT_EQ(measure->size, (util::Vec3{2, 3, 4}));
}

// Covers both ways to have no mesh: first no renderer is set, then a renderer whose mesh is null.
// Each time the request is used up and the old size stays.
TEST_F(MeshSizeMeasureTest, ASwitchWithoutAMeshClearsAndKeepsTheSize) {
    measure->getSize = true;
    Frames(1);
    EXPECT_FALSE(measure->getSize);
    EXPECT_EQ(measure->size, (util::Vec3{1, 1, 1}));

    measure->_Mesh = renderer;
    renderer->mesh = nullptr;
    measure->getSize = true;
    Frames(1);
    EXPECT_FALSE(measure->getSize);
    EXPECT_EQ(measure->size, (util::Vec3{1, 1, 1}));
}

}  // namespace
