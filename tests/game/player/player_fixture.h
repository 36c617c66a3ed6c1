// The flow test scene with a level running, for the player's tests.
#pragma once

#include "game/flow/flow_fixture.h"
#include "game/player/player_types.h"

namespace player_test {

class PlayerTest : public flow_test::FlowTest {
  protected:
    PlayerTest() { RegisterPlayerTypes(); }

    // The scene set up (first frame run) and the level started with the given count.
    void Play(int count) {
        Build(3);
        player->_XRange = {-3, 3};
        player->_DistTravelledPerScreenWidth = 0.01f;
        Frames(1);
        ui->StartLevel();
        player->_CurrentCount = count;
    }
};

}  // namespace player_test
