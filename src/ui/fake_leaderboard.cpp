/*
 * Fakes progress on a leaderboard. Start checks whether a showing is due on this level and, if so,
 * launches a coin burst; FillScrollView then does the real work of improving the stored rank,
 * sizing the list, fetching names and scrolling. Rows read the rank, the first item's rank and the
 * names back from this component, so these have to be settled before the list is set up. The rank
 * and the last level with an automatic showing live in the preference store and so outlast the
 * scene.
 */
#include "ui/fake_leaderboard.h"

#include <algorithm>

#include "game/common/utilities.h"
#include "game/economy/data_strings.h"
#include "game/economy/game_save_helper.h"
#include "game/flow/game_controller.h"
#include "host/core/log.h"
#include "host/core/node.h"
#include "host/core/value_range_traits.h"
#include "host/io/prefs.h"
#include "host/tween/tweens.h"
#include "host/ui/rect_transform.h"
#include "ui/name_generator.h"
#include "ui/ui_manager.h"
#include "util/random.h"

namespace {

// Item 0 shows the rank this far above the player's: the player's own row is item 6.
constexpr int kRowsAbovePlayer = 6;

// An unset reference is skipped, so a scene may leave the panel or the dimmer out.
void SetShown(const host::Ref<host::SceneObject>& object, bool shown) {
    if (host::SceneObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

int FakeLeaderboard::StoredRank() const {
    return host::Prefs::Current().GetInt(DataStrings::_Rank, _StartingRank);
}

void FakeLeaderboard::FillScrollView() {
    // A rank below 1 is none a player can hold; a store holding one counts as the top.
    currentRank = std::max(1, StoredRank());
    // The upper bound of Range is exclusive: this draws 1 to 5.
    int climb = currentRank < 100 ? util::Random::Global().Range(1, 6) : _RankupDecrease.random();
    // Keeps the rank at 1 or better: at rank 3 a draw of 5 becomes 2. The std::max above
    // guarantees an upper bound of at least 0, which std::clamp needs to be valid.
    climb = std::clamp(climb, 0, currentRank - 1);
    currentRank -= climb;
    host::Prefs::Current().SetInt(DataStrings::_Rank, currentRank);
    if (host::UIText* rank = _Rank.get()) rank->text = "# " + std::to_string(currentRank);
    if (host::SceneObject* board = _Leaderboard.get()) {
        host::Tweens::Current().Scale(board->node(), {1, 1, 1}, 0.5f);
    }
    // From rank 50 with a climb of 3 and 7 rows on screen, the new rank is 47 and the list has 9
    // items, ranks 41 to 49, with the player at item 6. Counting a climb of 0 as 1 keeps a full
    // screen of 7 items at rank 1.
    totalEntries = std::max(climb, 1) + _ListSizeInScreen - 1;
    const GameController* controller = GameController::Instance.get();
    NameGenerator* generator = controller != nullptr ? controller->_NameGenerator.get() : nullptr;
    if (generator != nullptr) {
        names = generator->GetRandomName(totalEntries);
    } else {
        host::Log::Warning("FakeLeaderboard: no name generator; the list shows no names");
        names.clear();
    }
    SetShown(_Shade, true);
    SetShown(_Leaderboard, true);
    if (host::RecyclingListView* list = scrollView.get()) {
        // Starts at the worst rank in the list and scrolls towards item 0, which makes the player
        // appear to rise.
        list->totalCount = totalEntries;
        list->SetUp(totalEntries);
        list->JumpTo(totalEntries - 1);
        list->MoveTo(0);
    }
}

// Goes below 1 near the top: at rank 1 it gives -5, and the rows blank themselves for such ranks.
int FakeLeaderboard::GetStartingRank() const {
    return currentRank - kRowsAbovePlayer;
}

void FakeLeaderboard::CloseLeaderboard() {
    if (host::SceneObject* board = _Leaderboard.get()) {
        // Stops a growth tween still running, which could otherwise overwrite the zero scale set
        // next.
        host::Tweens::Current().Kill(board->node());
        board->node().SetLocalScale({0, 0, 0});
        board->SetActive(false);
    }
    SetShown(_Shade, false);
}

void FakeLeaderboard::Start() {
    if (DueOnThisLevel()) ShowWithCoins();
}

bool FakeLeaderboard::DueOnThisLevel() const {
    const GameSaveHelper* save = GameSaveHelper::Instance.get();
    // Also keeps a zero setting away from the modulo below.
    if (_ShowEveryLevels <= 0 || save == nullptr) return false;
    const int level = save->_SavedData._ExternalLevel;
    // The current level is not finished yet. With a setting of 3, level 4 has 3 completed levels
    // and is due, level 5 is not, and level 1 never is because nothing is completed.
    const int completed = level - 1;
    if (completed <= 0 || completed % _ShowEveryLevels != 0) return false;
    return host::Prefs::Current().GetInt(DataStrings::_LeaderboardShownLevel, 0) != level;
}

// Relies on DueOnThisLevel having found a save helper, since it uses the instance without a check.
// It only starts the coins; the list is not filled here.
void FakeLeaderboard::ShowWithCoins() {
    const GameController* controller = GameController::Instance.get();
    UIManager* ui = controller != nullptr ? controller->_UIManager.get() : nullptr;
    const host::SceneObject* board = _Leaderboard.get();
    if (ui == nullptr || board == nullptr) return;
    // Recorded before the coins fly, so reloading the scene on this level does not show the board
    // again. When the early return above is taken nothing is recorded, and a later Start can try
    // again.
    host::Prefs::Current().SetInt(DataStrings::_LeaderboardShownLevel,
                                  GameSaveHelper::Instance->_SavedData._ExternalLevel);
    // The dimmer comes first, so the start control cannot be reached while the coins fly.
    SetShown(_Shade, true);
    const host::RectTransform* from = ui->_CoinsImg.get();
    const host::RectTransform* to = board->GetComponent<host::RectTransform>();
    const util::Vec2 start =
        from != nullptr ? Utilities::RectToScreenSpace(*from).Center() : util::Vec2{};
    // Without a panel rectangle the coins end where they start.
    const util::Vec2 target = to != nullptr ? Utilities::RectToScreenSpace(*to).Center() : start;
    ui->AnimateCoins({start.x, start.y, 0}, {target.x, target.y, 0});
}

void FakeLeaderboard::Describe(host::TypeBuilder<FakeLeaderboard>& t) {
    t.Field("_Leaderboard", &FakeLeaderboard::_Leaderboard);
    t.Field("scrollView", &FakeLeaderboard::scrollView);
    t.Field("_StartingRank", &FakeLeaderboard::_StartingRank);
    t.Field("_RankupDecrease", &FakeLeaderboard::_RankupDecrease);
    t.Field("currentRank", &FakeLeaderboard::currentRank);
    t.Field("_ListSizeInScreen", &FakeLeaderboard::_ListSizeInScreen);
    t.Field("_Rank", &FakeLeaderboard::_Rank);
    t.Field("totalEntries", &FakeLeaderboard::totalEntries);
    t.Field("names", &FakeLeaderboard::names);
    t.Field("_Shade", &FakeLeaderboard::_Shade);
    t.Field("_ShowEveryLevels", &FakeLeaderboard::_ShowEveryLevels);
    t.Operation("FillScrollView", &FakeLeaderboard::FillScrollView);
    t.Operation("CloseLeaderboard", &FakeLeaderboard::CloseLeaderboard);
}
