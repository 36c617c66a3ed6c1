#include "ui/app_rating_script.h"

#include "backend/headless/simulated_rating.h"
#include "game/flow/flow_fixture.h"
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

// When the popup is due is decided at each level set-up from two preferences; the repeat state
// (2) counts set-ups since the last showing and ignores the first-showing level.
struct RepeatCase {
    const char* name;
    int state;
    int storedCounter;  // "LevelPassedSinceLastPopup" before the set-up
    int subsequent;     // _SubsequentShowLevelRequirement
    int externalLevel;
    bool shows;
    int counterAfter;
};

class RatePopupRepeatTest : public flow_test::FlowTest,
                            public testing::WithParamInterface<RepeatCase> {};

TEST_P(RatePopupRepeatTest, ShowsOnceTheCounterReachesTheRequirement) {
    const RepeatCase& c = GetParam();
    Build(5);
    rater->_FirstShowLevelRequirement = 3;
    record()._ExternalLevel = 1;
    Frames(1);  // the first set-up, at level 1, never shows
    ASSERT_EQ(rating.showCount(), 0);

    rater->_SubsequentShowLevelRequirement = c.subsequent;
    levels->_ExternalLevel = c.externalLevel;
    host::Prefs::Current().SetInt("RatePopupState", c.state);
    host::Prefs::Current().SetInt("LevelPassedSinceLastPopup", c.storedCounter);
    controller->SetLevel();
    EXPECT_EQ(rating.showCount(), c.shows ? 1 : 0);
    EXPECT_EQ(host::Prefs::Current().GetInt("LevelPassedSinceLastPopup", -1), c.counterAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, RatePopupRepeatTest,
    testing::Values(
        // One set-up short of the requirement, then exactly at it, then past it.
        RepeatCase{"OneShort", 2, 0, 2, 4, false, 1}, RepeatCase{"Reached", 2, 1, 2, 4, true, 0},
        RepeatCase{"Past", 2, 6, 2, 4, true, 0},
        // The requirement is read, not assumed to be the default.
        RepeatCase{"OneShortOfThree", 2, 1, 3, 4, false, 2},
        RepeatCase{"ReachedThree", 2, 2, 3, 4, true, 0},
        // In the repeat state the first-showing level is just another level.
        RepeatCase{"FirstShowLevelIgnored", 2, 0, 2, 3, false, 1},
        // Before the repeat state the counter alone never shows it.
        RepeatCase{"FirstStateIgnoresCounter", 1, 6, 2, 4, false, 7}),
    [](const testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

class RatePopupSequenceTest : public flow_test::FlowTest {};

// Over consecutive set-ups the repeat state shows on every second one with the default.
TEST_F(RatePopupSequenceTest, RepeatStateShowsEverySecondSetUp) {
    host::Prefs::Current().SetInt("RatePopupState", 2);
    host::Prefs::Current().SetInt("LevelPassedSinceLastPopup", 0);
    Build(5);
    record()._ExternalLevel = 4;
    Frames(1);  // set-up 1: counter 1
    EXPECT_EQ(rating.showCount(), 0);
    int expected = 0;
    for (int setUp = 2; setUp <= 6; ++setUp) {
        controller->SetLevel();
        if (setUp % 2 == 0) ++expected;
        EXPECT_EQ(rating.showCount(), expected) << "set-up " << setUp;
        EXPECT_EQ(host::Prefs::Current().GetInt("LevelPassedSinceLastPopup", -1), setUp % 2)
            << setUp;
    }
}

}  // namespace
