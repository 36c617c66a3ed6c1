// One row of the leaderboard's list: the rank, the generated name and an invented like count of
// the item the list asks it to show, on a background that marks the player's own row.
#pragma once

#include "host/core/registry.h"
#include "host/ui/list_row.h"
#include "host/ui/ui_image.h"
#include "host/ui/ui_text.h"
#include "util/math.h"

class LeaderboardRow : public host::ListRow {
  public:
    host::Ref<host::UIText> title;  // the name
    host::Ref<host::UIText> rank;   // "# " and the rank
    host::Ref<host::UIText> likes;  // the invented like count of that rank
    host::Ref<host::UIImage> background;
    util::Color _RowColor = util::Color::White();
    util::Color _PlayerRowColor = util::Color::White();  // the player's own row
    util::Color _TextColor = util::Color::Black();
    util::Color _PlayerTextColor = util::Color::White();

    // rank = "# " and (index + GetStartingRank()), title = the index'th name of the leaderboard
    // (GameController::Instance->_FakeLeaderboard). A rank below 1 (near the top of the board)
    // is nobody's: the row shows no texts.
    void UpdateRow(int index) override;

    // The like count shown beside a rank: the better the rank, the more likes.
    static int LikesForRank(int rank);

    static void Describe(host::TypeBuilder<LeaderboardRow>& t);
};
