/*
 * Tests the leaderboard shown between levels: how far the player's rank climbs at a showing, which
 * rows surround the new place, and when the board appears. Each test starts with BuildBoard, which
 * adds the board and its recycling list to the HUD scene and sets the shared pointers to them.
 * FillScrollView then takes the rank stored in the preferences, draws a climb, stores the new rank
 * and fills the list; Rows reads the result back. The stored rank carries over from one showing to
 * the next, so tests that need a known start set or delete that key first.
 */
#include "ui/fake_leaderboard.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/economy/data_strings.h"
#include "host/core/node.h"
#include "host/io/prefs.h"
#include "host/ui/rect_transform.h"
#include "host/ui/ui_image.h"
#include "hud_fixture.h"
#include "ui/leaderboard_row.h"
#include "ui/name_generator.h"

namespace {

// Marks the player's own row: the row template carries it as _PlayerRowColor, and the rows test
// expects it on item 6 alone.
const util::Color kPlayerRow = util::Color::Red();

// The HUD's money side plus a leaderboard laid out like the game's: a list window of seven rows
// (100 tall, 10 apart) with a row template of rank, name and likes.
class FakeLeaderboardTest : public hud_test::HudTest {
  protected:
    // Has to run before a test touches board or list, which are null until then. The name
    // generator and the panel stay inactive while their components are filled in, so that
    // activation finds the fields set; the last frame lets everything start.
    void BuildBoard(int level = 1) {
        BuildHud(level);
        host::SceneObject* namesObject = Make("NameGenerator");
        namesObject->SetActive(false);
        auto* names = namesObject->AddComponent<NameGenerator>();
        names->_NamesFile = "";
        names->nameGen.Male = {"Tom", "Bob"};
        names->nameGen.Female = {"Ann", "Eve"};
        names->nameGen.Last = {"Ng"};
        namesObject->SetActive(true);
        controller->_NameGenerator = names;

        host::SceneObject* panel = Make("LeaderboardPanel");
        panel->SetActive(false);
        board = panel->AddComponent<FakeLeaderboard>();
        // The upper bound is exclusive: {20, 61} gives climbs of 20 to 60.
        board->_RankupDecrease = {20, 61};
        host::SceneObject* shade = Make("Shade", panel);
        shade->SetActive(false);
        board->_Shade = shade;
        host::SceneObject* boardObject = Make("Board", panel);
        boardObject->AddComponent<host::RectTransform>()->sizeDelta = {1080, 1920};
        // Zero scale and inactive is the closed state, the one CloseLeaderboard returns to.
        boardObject->node().SetLocalScale({0, 0, 0});
        boardObject->SetActive(false);
        board->_Leaderboard = boardObject;
        host::SceneObject* rank = Make("Rank", boardObject);
        rank->AddComponent<host::RectTransform>();
        board->_Rank = rank->AddComponent<host::UIText>();
        host::SceneObject* window = Make("List", boardObject);
        // A height of 760 fits exactly seven rows and the six gaps between them: 7 * 100 + 6 * 10.
        window->AddComponent<host::RectTransform>()->sizeDelta = {840, 760};
        host::SceneObject* content = Make("Content", window);
        host::SceneObject* templ = Make("Row", window);
        templ->AddComponent<host::RectTransform>();
        auto* row = templ->AddComponent<LeaderboardRow>();
        row->background = templ->AddComponent<host::UIImage>();
        row->_PlayerRowColor = kPlayerRow;
        row->rank = Text(templ, "RankText");
        row->title = Text(templ, "Name");
        row->likes = Text(templ, "Likes");
        templ->SetActive(false);
        list = window->AddComponent<host::RecyclingListView>();
        list->content = content->AddComponent<host::RectTransform>();
        list->rowTemplate = templ;
        list->rowHeight = 100;
        list->spacing = 10;
        board->scrollView = list;
        panel->SetActive(true);
        controller->_FakeLeaderboard = board;
        Frames(1);
    }
    static host::UIText* Text(host::SceneObject* row, const char* name) {
        host::SceneObject* o = host::Engine::Current().scene().CreateObject(name, &row->node());
        o->AddComponent<host::RectTransform>();
        return o->AddComponent<host::UIText>();
    }
    // The rows in use: item index -> the row showing it.
    std::vector<std::pair<int, host::SceneObject*>> Rows() const {
        std::vector<std::pair<int, host::SceneObject*>> out;
        for (host::Node* c : list->content->transform().children()) {
            if (!c->object().activeSelf()) continue;
            // Rows hang down from the top of the content, so y falls by 110 (height plus spacing)
            // per item. Adding 0.5 rounds to the nearest index: -660 gives 6.5, cut to 6.
            const float top = c->object().GetComponent<host::RectTransform>()->anchoredPosition().y;
            out.emplace_back(static_cast<int>(-top / 110 + 0.5f), &c->object());
        }
        // Sorted by item index, so that front() and back() are the top and bottom rows whatever
        // the order of the children.
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string RankOf(host::SceneObject* row) {
        return row->GetComponent<LeaderboardRow>()->rank->text;
    }
    // Shows the board once and returns the places gained, positive because a better rank is a
    // smaller number. With 0 the preference is left alone, so the board starts from what is stored
    // or from its default.
    int Climb(int stored) {
        if (stored > 0) host::Prefs::Current().SetInt(DataStrings::_Rank, stored);
        // Read before the fill, which overwrites the stored rank.
        const int before = board->StoredRank();
        board->FillScrollView();
        EXPECT_EQ(host::Prefs::Current().GetInt(DataStrings::_Rank, -1), board->CurrentRank());
        return before - board->CurrentRank();
    }

    FakeLeaderboard* board = nullptr;
    host::RecyclingListView* list = nullptr;
};

TEST_F(FakeLeaderboardTest, TheRankClimbsByTheRuleOfItsHeightAndIsStored) {
    BuildBoard();
    struct Case {
        int stored;  // 0: none stored
        int least, most;
    } cases[] = {
        {0, 20, 60},    // 1000 by default, then _RankupDecrease {20, 61}
        {100, 20, 60},  // 100 is still the range's
        {99, 1, 5},     // below 100: 1 to 5
        {4, 1, 3},      // never past the top
        {1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::set<int> climbs;
        for (int i = 0; i < 200; ++i) {
            // Climb(0) writes no start value, so without this the second round of the default case
            // would start from the first round's result instead of 1000.
            host::Prefs::Current().DeleteKey(DataStrings::_Rank);
            const int climb = Climb(c.stored);
            ASSERT_GE(climb, c.least);
            ASSERT_LE(climb, c.most);
            climbs.insert(climb);
        }
        if (c.stored == 99) {
            EXPECT_EQ(climbs.size(), 5u);  // every one of 1 to 5 occurs
        }
    }
    // From 1000 the first showing lands between 940 and 980; the second has to start from that
    // rank.
    host::Prefs::Current().DeleteKey(DataStrings::_Rank);
    Climb(0);
    const int first = board->CurrentRank();
    const int climb = Climb(0);
    EXPECT_EQ(climb, first - board->CurrentRank());  // the next showing starts from the stored
}

TEST_F(FakeLeaderboardTest, RowsShowTheRanksAroundThePlayersNewPlaceWithTheirNames) {
    BuildBoard();
    board->_RankupDecrease = {3, 4};  // a climb of 3
    host::Prefs::Current().SetInt(DataStrings::_Rank, 500);
    board->FillScrollView();
    EXPECT_EQ(board->CurrentRank(), 497);
    EXPECT_EQ(board->_Rank->text, "# 497");
    // The entries run from the new rank - 6 to the old rank - 1: 491 to 499, with the player's 497
    // at item 6.
    EXPECT_EQ(board->TotalEntries(), 9);
    ASSERT_EQ(board->Names().size(), 9u);
    EXPECT_TRUE(board->_Leaderboard->activeSelf());
    EXPECT_TRUE(board->_Shade->activeSelf());
    // It opens at the bottom (items 2 to 8), the last showing the old rank - 1...
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 7u);
    for (const auto& [index, row] : rows) {
        SCOPED_TRACE(index);
        const auto* r = row->GetComponent<LeaderboardRow>();
        EXPECT_EQ(r->rank->text, "# " + std::to_string(491 + index));
        EXPECT_EQ(r->title->text, board->Names()[static_cast<size_t>(index)]);
        EXPECT_EQ(r->likes->text, std::to_string(LeaderboardRow::LikesForRank(491 + index)));
        EXPECT_EQ(r->background->color == kPlayerRow, index == 6);  // only the player's row
    }
    EXPECT_EQ(RankOf(rows.back().second), "# 499");
    // ...and moves up to the top, where item 0 shows the new rank - 6.
    Seconds(2);
    // Read again, since the list reuses its row objects as it scrolls and the earlier pairs may no
    // longer match.
    rows = Rows();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows.front().first, 0);
    for (const auto& [index, row] : rows)
        EXPECT_EQ(RankOf(row), "# " + std::to_string(491 + index));
}

TEST_F(FakeLeaderboardTest, AtTheTopTheRowsAboveThePlayerAreEmpty) {
    BuildBoard();
    // Rank 1 cannot improve, so the climb is 0. Items 0 to 5 would stand for ranks -5 to 0 and
    // stay blank; item 6 is the player.
    host::Prefs::Current().SetInt(DataStrings::_Rank, 1);
    board->FillScrollView();
    EXPECT_EQ(board->CurrentRank(), 1);
    EXPECT_EQ(board->TotalEntries(), 7);  // the player's own row is still in the list
    Seconds(2);
    for (const auto& [index, row] : Rows())
        EXPECT_EQ(RankOf(row), index == 6 ? "# 1" : "");
}

TEST_F(FakeLeaderboardTest, TheCoinBurstEndsInTheLeaderboardAndCloseTakesItAway) {
    BuildBoard();
    ui->AnimateCoins({100, 100, 0}, {540, 960, 0});
    Seconds(0.5);
    EXPECT_FALSE(board->_Leaderboard->activeSelf());
    Seconds(1);
    EXPECT_TRUE(board->_Leaderboard->activeSelf());
    // The test stores no rank itself, so the key shows that the opening also filled the list.
    EXPECT_TRUE(host::Prefs::Current().HasKey(DataStrings::_Rank));
    EXPECT_EQ(board->_Leaderboard->node().localScale(), (util::Vec3{1, 1, 1}));
    board->CloseLeaderboard();
    EXPECT_FALSE(board->_Leaderboard->activeSelf());
    EXPECT_FALSE(board->_Shade->activeSelf());
    EXPECT_EQ(board->_Leaderboard->node().localScale(), (util::Vec3{0, 0, 0}));
}

TEST_F(FakeLeaderboardTest, ItShowsItselfOnceAfterEveryThirdCompletedLevel) {
    BuildBoard();
    // The start of a level as a scene load makes it: a fresh leaderboard on the saved level.
    const auto startLevel = [&](int level) {
        record()._ExternalLevel = level;
        FakeLeaderboard* fresh = Make("Leaderboard")->AddComponent<FakeLeaderboard>();
        // The new component drives the same board and shade objects, so the checks made through
        // board see its effect.
        fresh->_Leaderboard = board->_Leaderboard;
        fresh->_Shade = board->_Shade;
        fresh->scrollView = list;
        controller->_FakeLeaderboard = fresh;
        Frames(1);
        return fresh;
    };
    // Level n starts after n - 1 completed ones: 4 and 7 follow three and six, while 1 follows
    // none and must not show the board.
    struct Case {
        int level;
        bool shown;
    } cases[] = {{1, false}, {3, false}, {4, true}, {5, false}, {7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        FakeLeaderboard* first = startLevel(c.level);
        EXPECT_EQ(board->_Shade->activeSelf(), c.shown);  // at once, over the start control
        Seconds(1.5);
        EXPECT_EQ(board->_Leaderboard->activeSelf(), c.shown);
        // Puts the shared board and shade away, or the retry's checks would still see the first
        // showing.
        first->CloseLeaderboard();
        startLevel(c.level);  // the same level again (a retry) does not show it again
        EXPECT_FALSE(board->_Shade->activeSelf());
        Seconds(1.5);
        EXPECT_FALSE(board->_Leaderboard->activeSelf());
    }
}

}  // namespace
