// The leaderboard of invented players: every showing lifts the player's stored rank by a few
// places and scrolls a list of generated names from the player's old place up to the new one.
// Shown by the HUD's coin burst (UIManager::AnimateCoins) when its last coin has flown, by the
// start screen's leaderboard button, and on its own with a coin burst on the start screen of
// every level that follows a multiple of _ShowEveryLevels completed levels.
#pragma once

#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/registry.h"
#include "host/core/scene_object.h"
#include "host/ui/recycling_list_view.h"
#include "host/ui/ui_text.h"
#include "util/value_range.h"

class FakeLeaderboard : public host::Component {
  public:
    // ---- tuning ----
    int _StartingRank = 1000;         // rank of a player who has never seen the leaderboard
    util::MinMaxInt _RankupDecrease;  // places gained per showing at rank 100 or more
    int _ListSizeInScreen = 7;        // rows that fit on the panel
    // The leaderboard shows itself on the start screen of the level after every this many
    // completed levels (once per such level, kept in the preference store); 0: never.
    int _ShowEveryLevels = 3;

    // ---- references ----
    host::Ref<host::SceneObject> _Leaderboard;  // the panel; grows from scale 0 when shown
    host::Ref<host::RecyclingListView> scrollView;
    host::Ref<host::UIText> _Rank;  // "# " and the player's rank
    // The dimmer behind the panel, on while the panel is up or coming; a tap on it closes it.
    host::Ref<host::SceneObject> _Shade;

    // The stored rank (DataStrings::_Rank), or _StartingRank when none is stored.
    int StoredRank() const;

    // Lifts the rank and shows the panel: climb = 1 to 5 below rank 100, else
    // _RankupDecrease.random; the rank never goes below 1 (so the climb is less near the top,
    // and none at 1). The new rank is stored at once. The list holds climb + _ListSizeInScreen
    // - 1 items (at least _ListSizeInScreen, so the player's own row is always in it), opens at
    // its last item and moves up to the first.
    void FillScrollView();
    // currentRank - 6: the rank shown by item 0.
    int GetStartingRank() const;
    // Switches the panel and the dimmer off and shrinks the panel back for the next showing.
    void CloseLeaderboard();

    // The showing after every _ShowEveryLevels completed levels.
    void Start() override;

    // The latest showing, which lives until the next one (the rows read it whenever the list
    // asks): the player's rank after it, the items in the list, one generated name per item.
    int CurrentRank() const { return currentRank; }
    int TotalEntries() const { return totalEntries; }
    const std::vector<std::string>& Names() const { return names; }

    static void Describe(host::TypeBuilder<FakeLeaderboard>& t);

  private:
    // Once per level that follows a multiple of _ShowEveryLevels completed levels.
    bool DueOnThisLevel() const;
    void ShowWithCoins();

    // ---- state (registered) ----
    int currentRank = 0;             // the player's rank after the latest showing
    int totalEntries = 0;            // items in the list at the latest showing
    std::vector<std::string> names;  // one generated name per item
};
