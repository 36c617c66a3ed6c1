// Every game-wide singleton keeps the first instance created: a later one (a second scene copy,
// a reload that brings its own) never takes over the static Instance. The save component goes
// further and removes a later duplicate's object.
#include <gtest/gtest.h>

#include <type_traits>

#include "audio/sound_manager.h"
#include "audio/vibrator.h"
#include "game/economy/game_save_helper.h"
#include "game/economy/incremental_system.h"
#include "game/flow/color_manager.h"
#include "game/flow/flow_fixture.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_manager.h"
#include "game/player/anim_param_manager.h"
#include "game/player/player_controller.h"
#include "ui/app_rating_script.h"

namespace {

template <class T>
class FirstInstanceTest : public flow_test::FlowTest {};

using Singletons =
    testing::Types<GameController, LevelManager, PlayerController, IncrementalSystem, SoundManager,
                   AppRatingScript, AnimParamManager, ColorManager, GameSaveHelper, Vibrator>;
TYPED_TEST_SUITE(FirstInstanceTest, Singletons);

TYPED_TEST(FirstInstanceTest, FirstCreatedStaysTheInstance) {
    TypeParam::Instance = {};
    auto* first = this->Make("First")->template AddComponent<TypeParam>();
    ASSERT_EQ(TypeParam::Instance.get(), first);
    host::SceneObject* laterObject = this->Make("Later");
    auto* later = laterObject->template AddComponent<TypeParam>();
    ASSERT_NE(later, first);
    const host::Ref<host::SceneObject> laterRef(laterObject);
    EXPECT_EQ(TypeParam::Instance.get(), first);
    this->Frames(2);
    EXPECT_EQ(TypeParam::Instance.get(), first);
    constexpr bool removesLater = std::is_same_v<TypeParam, GameSaveHelper>;
    EXPECT_EQ(static_cast<bool>(laterRef), !removesLater);
}

}  // namespace
