/*
 * Checks how the level manager turns the saved level number into a template, creates that level
 * and writes the number back, and how a level's detail script deals pictures to its posts and
 * places its end section. A manager test calls Build, adjusts the record or the manager's fields,
 * then runs a frame: the level is chosen in that first frame, so whatever is set before it decides
 * the outcome. The detail tests assemble inactive levels by hand, so the script's fields can be
 * filled in before it is activated or called directly.
 */
#include "game/flow/level_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "game/flow/flow_fixture.h"
#include "game/track/post_item.h"
#include "host/core/log.h"
#include "host/core/trace.h"

namespace {

using flow_test::FlowTest;

// External levels count from 1 and internal ones from 0, so the mapping is (external - 1) modulo
// the template count, kept non-negative: 41 gives 40 mod 20 = 0, while 0 gives -1, which wraps to
// 19. A plain C++ % would leave that result negative and outside the list.
TEST(LevelMappingTest, TwentyTemplatesRepeatFromTheFirst) {
    struct Case {
        int external, internal;
    };
    const Case cases[] = {{1, 0}, {2, 1}, {20, 19}, {21, 0}, {40, 19}, {41, 0}, {0, 19}, {-1, 18}};
    for (const Case& c : cases) {
        EXPECT_EQ(LevelManager::InternalLevelOf(c.external, 20), c.internal) << c.external;
    }
}

// A saved 0 becomes 1 before it is mapped; left alone it would wrap to index 19. The corrected
// number also goes back into the record, and the manager, the controller and the trace must agree
// on the single level created.
TEST_F(FlowTest, SavedLevelZeroStartsLevelOneAndWritesOne) {
    Build(20);
    record()._ExternalLevel = 0;
    host::TraceCapture trace;
    Frames(1);
    EXPECT_EQ(levels->_ExternalLevel, 1);
    EXPECT_EQ(levels->_InternalLevel, 0);
    EXPECT_EQ(record()._ExternalLevel, 1);
    ASSERT_NE(levels->_ActiveLevel.get(), nullptr);
    EXPECT_EQ(levels->_ActiveLevel->parent(), &levels->transform());
    EXPECT_EQ(controller->_CurrentLevelInfo.get(), levels->_CurrentLevelInfo.get());
    const auto level = trace.Named("level");
    ASSERT_EQ(level.size(), 1u);
    EXPECT_EQ(level[0]["template"], "Level0");
}

// (41 - 1) mod 20 is 0, the start of the third pass through the list.
TEST_F(FlowTest, RepeatedLevelUsesItsTemplateAgain) {
    Build(20);
    record()._ExternalLevel = 41;
    Frames(1);
    EXPECT_EQ(levels->_InternalLevel, 0);
    EXPECT_TRUE(levels->IsRepeat());
    EXPECT_EQ(levels->_ActiveLevel->object().name(), "Level0");
}

// A script sets the level list after the manager's creation and before its first frame: the
// level is chosen from the new list, not out of the old count's range.
TEST_F(FlowTest, AListSetBeforeTheFirstFrameIsCountedAgain) {
    Build(20);
    // With 2 templates, level 8 gives (8 - 1) mod 2 = 1. Using the count of 20 from Build would
    // give index 7, past the end of the shortened list.
    levels->_Levels.resize(2);
    record()._ExternalLevel = 8;
    Frames(1);
    EXPECT_EQ(levels->_MaxLevel, 2);
    EXPECT_EQ(levels->_InternalLevel, 1);
    EXPECT_TRUE(levels->IsRepeat());
    EXPECT_EQ(levels->_ActiveLevel->object().name(), "Level1");
}

// A count larger than the list (set by hand after the first frame) is refused, not read past.
TEST_F(FlowTest, ACountBeyondTheListCreatesNoLevel) {
    Build(3);
    Frames(1);
    // With a count of 5, level 5 maps to index 4, but the list ends at index 2. The first frame
    // has already chosen a level, so SetLevel is called directly.
    levels->_MaxLevel = 5;
    levels->_ExternalLevel = 5;
    host::LogCapture log;
    levels->SetLevel();
    EXPECT_TRUE(log.Contains("is more than the 3 templates"));
}

// The override beats the saved level and replaces it in the record: 4 becomes 7, which maps to
// index 6.
TEST_F(FlowTest, OverrideStartsAndSavesItsLevel) {
    Build(20);
    levels->_OverrideLevel = true;
    levels->levelToOverride = 7;
    record()._ExternalLevel = 4;
    Frames(1);
    EXPECT_EQ(levels->_ExternalLevel, 7);
    EXPECT_EQ(levels->_InternalLevel, 6);
    EXPECT_EQ(record()._ExternalLevel, 7);
}

TEST_F(FlowTest, OverrideIsIgnoredOnIOS) {
    // The platform is set before Build, so that both the manager's creation and its first frame
    // run as iOS.
    host::Platform::Current().SetKind(host::PlatformKind::IOS);
    Build(20);
    levels->_OverrideLevel = true;
    levels->levelToOverride = 7;
    record()._ExternalLevel = 4;
    Frames(1);
    EXPECT_FALSE(levels->_OverrideLevel);
    EXPECT_EQ(levels->_ExternalLevel, 4);
    EXPECT_EQ(record()._ExternalLevel, 4);
}

TEST_F(FlowTest, NoTemplatesLogsAndCreatesNothing) {
    templates.clear();
    Build(0);
    host::LogCapture log;
    Frames(1);
    EXPECT_TRUE(log.Contains("no level template"));
    EXPECT_EQ(levels->_ActiveLevel.get(), nullptr);
}

// Level 4 of 3 templates wraps to index 0. The preference is read with a default of 0, so a key
// that was not written fails the check.
TEST_F(FlowTest, GoToNextLevelAdvancesAndWritesThePreference) {
    Build(3);
    record()._ExternalLevel = 3;
    Frames(1);
    levels->GoToNextLevel();
    EXPECT_EQ(levels->_ExternalLevel, 4);
    EXPECT_EQ(levels->_InternalLevel, 0);
    EXPECT_EQ(host::Prefs::Current().GetInt("Level", 0), 4);
}

TEST_F(FlowTest, RenameNamesTemplatesByPositionAndName) {
    Build(3);
    Frames(1);
    // One child (the active level) under the manager: only the first template is renamed.
    levels->_Rename = true;
    // The flag is a one-shot request: a frame carries it out and clears it.
    Frames(1);
    EXPECT_FALSE(levels->_Rename);
    EXPECT_EQ(templates[0]->object().name(), "Level_1_T0");
    EXPECT_EQ(templates[1]->object().name(), "Level1");
}

class LevelDetailTest : public FlowTest {
  protected:
    LevelDetailScript* MakeLevel(int posts, int pictures) {
        host::SceneObject* root = Make("Level");
        // The root stays inactive so that the script does not start before the test has filled in
        // its fields.
        root->SetActive(false);
        auto* details = root->AddComponent<LevelDetailScript>();
        for (int i = 0; i < posts; ++i) {
            // Nested one level deeper every other post: hierarchy order still counts.
            host::SceneObject* parent = i % 2 == 0 ? root : Make("Group", root);
            Make("Post" + std::to_string(i), parent)->AddComponent<PostItem>();
        }
        for (int i = 0; i < pictures; ++i) {
            auto picture = std::make_shared<host::Texture>();
            picture->name = "Picture" + std::to_string(i);
            details->_Contents.push_back(picture);
        }
        return details;
    }
    // Lists picture names in hierarchy order, with an empty string for a post that has no picture.
    // The true argument includes inactive objects, which is needed because the level's root is
    // inactive.
    static std::vector<std::string> Shown(LevelDetailScript& level) {
        std::vector<std::string> names;
        for (PostItem* p : level.gameObject().GetComponentsInChildren<PostItem>(true))
            names.push_back(p->_PostContent ? p->_PostContent->name : "");
        return names;
    }
};

// Pictures are dealt in cycles without repeats: the first three posts use up all three, and the
// last two start a new cycle, which leaves two marked as used. The choice is random, so 20 rounds
// make a lucky pass unlikely.
TEST_F(LevelDetailTest, FivePostsThreePicturesFillOneCycleThenTwoDifferent) {
    for (int round = 0; round < 20; ++round) {
        LevelDetailScript* level = MakeLevel(5, 3);
        level->SetRandomContent();
        const auto shown = Shown(*level);
        const std::set<std::string> first(shown.begin(), shown.begin() + 3);
        EXPECT_EQ(first.size(), 3u);
        EXPECT_NE(shown[3], shown[4]);
        EXPECT_FALSE(shown[3].empty());
        EXPECT_EQ(level->PicturesUsed().size(), 2u);
    }
}

TEST_F(LevelDetailTest, AsManyPostsAsPicturesShowsEachOnceAndDuplicatesDoNotHang) {
    LevelDetailScript* level = MakeLevel(4, 4);
    level->SetRandomContent();
    const auto shown = Shown(*level);
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 4u);
    EXPECT_TRUE(level->PicturesUsed().empty());

    // Two list entries hold the same picture. A search for a second, different picture would not
    // end, so three posts must simply get the same one.
    LevelDetailScript* twice = MakeLevel(3, 1);
    twice->_Contents.push_back(twice->_Contents[0]);
    twice->SetRandomContent();
    EXPECT_EQ(Shown(*twice), (std::vector<std::string>{"Picture0", "Picture0", "Picture0"}));
}

TEST_F(LevelDetailTest, EndSectionIsPlacedAtTheFinishLine) {
    host::SceneObject* end = engine.templates().CreateObject("EndSystem");
    host::SceneObject* root = Make("Level");
    root->SetActive(false);
    host::SceneObject* finish = Make("FinishLine", root);
    // The height of 2 must not carry over: the section takes x and z from the finish line and
    // stands at y 0.
    finish->node().SetPosition({1.5f, 2, 90});
    auto* details = root->AddComponent<LevelDetailScript>();
    details->_EndSystem = end;
    details->_FinishLine = &finish->node();
    // Activation makes the script place the section, so both references have to be set before this
    // line.
    root->SetActive(true);
    host::SceneObject* placed = nullptr;
    for (host::Node* child : root->node().children()) {
        if (child->object().name() == "EndSystem") placed = &child->object();
    }
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->node().position(), util::Vec3(1.5f, 0, 90));

    // Without a finish line the script logs the problem and adds no child.
    host::LogCapture log;
    host::SceneObject* bare = Make("Bare");
    bare->SetActive(false);
    bare->AddComponent<LevelDetailScript>()->_EndSystem = end;
    bare->SetActive(true);
    EXPECT_TRUE(log.Contains("Set Finish Line so, EndSystem can be used"));
    EXPECT_EQ(bare->node().childCount(), 0);
}

}  // namespace
