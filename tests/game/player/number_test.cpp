/*
 * Checks that a digit copied from a template shows or hides its limbs according to the template's
 * flag.
 */
#include "game/player/number.h"

#include <gtest/gtest.h>

#include "game/player/player_types.h"
#include "game/track/limb_animation.h"
#include "host/engine_fixture.h"

namespace {

class NumberTest : public testing_support::EngineTest {
  protected:
    NumberTest() { RegisterPlayerTypes(); }
};

TEST_F(NumberTest, LimbsFollowShowLimbsAtCreation) {
    for (const bool show : {true, false}) {
        host::SceneObject* templ = engine.templates().CreateObject("Digit");
        templ->AddComponent<Number>()->showLimbs = show;
        host::SceneObject* limbs = engine.templates().CreateObject("Limbs", &templ->node());
        limbs->AddComponent<LimbAnimation>();
        // The limbs start in the opposite state, so the expected one can come only from the copy's
        // creation, not from the template.
        limbs->SetActive(!show);
        host::SceneObject* copy = scene().Instantiate(*templ, nullptr);
        EXPECT_EQ(copy->node().GetChild(0)->object().activeSelf(), show);
    }
}

}  // namespace
