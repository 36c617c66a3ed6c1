/*
 * Fills one list row from the leaderboard reached through the game controller. UpdateRow turns the
 * item index into a rank, picks colours by whether that rank is the player's, and derives the like
 * count from the rank alone, so a rank shows the same count every time.
 */
#include "ui/leaderboard_row.h"

#include <string>

#include "game/flow/game_controller.h"
#include "ui/fake_leaderboard.h"

namespace {

void Write(const host::Ref<host::UIText>& text, const std::string& value, util::Color color) {
    if (host::UIText* t = text.get()) {
        t->text = value;
        t->color = color;
    }
}

}  // namespace

void LeaderboardRow::UpdateRow(int index) {
    const GameController* controller = GameController::Instance.get();
    const FakeLeaderboard* board =
        controller != nullptr ? controller->_FakeLeaderboard.get() : nullptr;
    // With no leaderboard the row keeps whatever it showed before.
    if (board == nullptr) return;
    const int shownRank = index + board->GetStartingRank();
    const bool own = shownRank == board->CurrentRank();
    const util::Color color = own ? _PlayerTextColor : _TextColor;
    if (host::UIImage* b = background.get()) b->color = own ? _PlayerRowColor : _RowColor;
    // Texts are cleared rather than left alone, because the row may have shown another item
    // earlier.
    if (shownRank < 1) {
        Write(rank, "", color);
        Write(title, "", color);
        Write(likes, "", color);
        return;
    }
    // An index without a name, as when no generator was found, leaves the title empty but still
    // shows rank and likes.
    const bool named = index >= 0 && index < static_cast<int>(board->Names().size());
    Write(rank, "# " + std::to_string(shownRank), color);
    Write(title, named ? board->Names()[static_cast<size_t>(index)] : std::string(), color);
    Write(likes, std::to_string(LikesForRank(shownRank)), color);
}

int LeaderboardRow::LikesForRank(int rank) {
    if (rank < 1) rank = 1;
    // Integer division: rank 1 gives 100 + 5000000 / 51 = 98139, rank 1000 gives 4861. The clamp
    // above keeps the divisor at 51 or more.
    return 100 + 5000000 / (rank + 50);
}

void LeaderboardRow::Describe(host::TypeBuilder<LeaderboardRow>& t) {
    t.Field("title", &LeaderboardRow::title);
    t.Field("rank", &LeaderboardRow::rank);
    t.Field("likes", &LeaderboardRow::likes);
    t.Field("background", &LeaderboardRow::background);
    t.Field("_RowColor", &LeaderboardRow::_RowColor);
    t.Field("_PlayerRowColor", &LeaderboardRow::_PlayerRowColor);
    t.Field("_TextColor", &LeaderboardRow::_TextColor);
    t.Field("_PlayerTextColor", &LeaderboardRow::_PlayerTextColor);
    t.Operation("UpdateRow", &LeaderboardRow::UpdateRow);
}
