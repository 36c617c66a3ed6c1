#include "ui/app_rating_script.h"

#include "backend/headless/simulated_rating.h"
#include "host/engine_fixture.h"

namespace {

class AppRatingScriptTest : public testing_support::EngineTest {};

TEST_F(AppRatingScriptTest, FirstCreatedIsTheInstanceAndShowsThePopupThroughTheService) {
    auto* first = Make("a")->AddComponent<AppRatingScript>();
    Make("b")->AddComponent<AppRatingScript>();
    ASSERT_EQ(AppRatingScript::Instance.get(), first);
    EXPECT_EQ(first->_FirstShowLevelRequirement, 3);
    EXPECT_EQ(first->_SubsequentShowLevelRequirement, 2);

    headless::SimulatedRating rating;
    host::RatingService::SetCurrent(&rating);
    AppRatingScript::Instance->ShowRatePopup();
    host::RatingService::SetCurrent(nullptr);
    EXPECT_EQ(rating.showCount(), 1);
}

}  // namespace
