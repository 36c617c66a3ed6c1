// The flow test scene with a level running, for the player's tests.
#pragma once

#include <memory>

#include "game/flow/flow_fixture.h"
#include "game/player/number.h"
#include "game/player/player_types.h"
#include "game/track/mesh_size_measure.h"
#include "host/animator.h"
#include "host/material.h"
#include "host/mesh.h"
#include "host/skinned_mesh_renderer.h"

namespace player_test {

class PlayerTest : public flow_test::FlowTest {
  protected:
    PlayerTest() { RegisterPlayerTypes(); }

    // The scene up to the save component's load, with a digit row: ten digit templates 1 wide
    // and 2 tall (each with a skinned mesh and an animator), a digit parent and a like button 3
    // wide, no gap between digits.
    void BuildWithDigits() {
        Build(3);
        for (int d = 0; d < 10; ++d) {
            host::SceneObject* t = engine.templates().CreateObject("Digit" + std::to_string(d));
            t->AddComponent<Number>()->_Value = d;
            t->AddComponent<MeshSizeMeasure>()->size = {1, 2, 0};
            t->AddComponent<host::SkinnedMeshRenderer>();
            t->AddComponent<host::Animator>();
            player->_NumberTemplates.emplace_back(t->GetComponent<Number>());
        }
        digitParent = Make("DigitParent", &player->gameObject());
        player->_DigitParent = &digitParent->node();
        likeBtn = Make("LikeBtn", &player->gameObject());
        buttonMesh = std::make_shared<host::Mesh>();
        buttonMesh->bounds.size = {3, 1, 1};
        auto* renderer = likeBtn->AddComponent<host::SkinnedMeshRenderer>();
        renderer->mesh = buttonMesh;
        player->_LikeBtn = &likeBtn->node();
        player->_LikeBtnMesh = renderer;
        spinner = Make("Spinner", &player->gameObject());
        player->_ScriptRotateParent = &spinner->node();
        controller->_BlueNumberMat = blue;
    }

    // The scene set up (first frame run) and the level started with the given count.
    void Play(int count) {
        Build(3);
        player->_XRange = {-3, 3};
        player->_DistTravelledPerScreenWidth = 0.01f;
        Frames(1);
        ui->StartLevel();
        player->_CurrentCount = count;
    }

    std::shared_ptr<host::Material> blue = std::make_shared<host::Material>();
    std::shared_ptr<host::Mesh> buttonMesh;
    host::SceneObject* digitParent = nullptr;
    host::SceneObject* likeBtn = nullptr;
    host::SceneObject* spinner = nullptr;
};

}  // namespace player_test
