// A vertical list of many items that creates only the rows that fit its window and reuses them
// as it scrolls: a row that leaves the window takes the next item coming in, and the view asks
// it to show that item through ListRow::UpdateRow. Rows are copies of one template row, placed
// under `content` one under the other and as wide as the list. The pointer drags the list (the
// first finger, else the left mouse button) and a released drag glides on and slows down; a
// drag that begins over the list cancels the button press it started, so dragging never clicks.
//
// Its element is the window (put a RectMask beside it to clip rows at its edges, and an image
// that takes the pointer so that presses reach it). Positions are in the element's UI units:
// offset 0 shows item 0 at the top edge.
#pragma once

#include <vector>

#include "host/core/bound_call.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/registry.h"
#include "util/math.h"

namespace host {

class ListRow;
class RectTransform;
class SceneObject;

class RecyclingListView final : public Component {
  public:
    Ref<RectTransform> content;    // moves with the scrolling; the rows live under it
    Ref<SceneObject> rowTemplate;  // copied for each row; kept switched off
    float rowHeight = 100;
    float spacing = 0;                // gap between two rows
    int totalCount = 0;               // items in the list
    float decelerationRate = 0.135f;  // share of a glide's speed left after one second
    float moveSeconds = 1;            // duration of MoveTo
    // Run whenever the list moves; each call gets the scroll position ([x, y], see
    // normalizedPosition) as its one argument in place of its own.
    std::vector<BoundCall> onScrolled;

    // Builds the rows for `count` items (totalCount becomes count), keeps the offset inside the
    // new range and has every row shown update, the data behind them having changed.
    void SetUp(int count);
    // Shows the item at the top edge at once (as near as the ends of the list allow); stops a
    // glide or a move.
    void JumpTo(int index);
    // The same, moving there over moveSeconds with a gentle start and stop.
    void MoveTo(int index);

    float offset() const { return offset_; }
    // The largest offset: the last item at the bottom edge (0 when everything fits).
    float maxOffset() const;
    // x is 0; y is 1 at the top and 0 at the bottom (1 when everything fits).
    util::Vec2 normalizedPosition() const;
    bool moving() const { return moving_; }
    // The item each row in use shows, in list order.
    std::vector<int> shownIndexes() const;
    // Rows made so far, in use or not.
    int rowCount() const { return static_cast<int>(rows_.size()); }

    void Update() override;

    static void Describe(TypeBuilder<RecyclingListView>& t);

  private:
    struct Row {
        Ref<SceneObject> object;
        int index = -1;  // -1: free
    };

    float Pitch() const { return rowHeight + spacing; }
    float ViewHeight() const;
    // Puts the offset (clamped) in place and fills the window; `reload` updates every row shown.
    void SetOffset(float offset, bool reload);
    void Refresh(bool reload);
    Row* TakeRow();
    void Place(Row& row);
    void HandlePointer(float dt);
    bool PressIsOnList(util::Vec2 at) const;
    void NotifyScrolled();

    std::vector<Row> rows_;
    float offset_ = 0;
    bool dragging_ = false;
    bool dragCancelledClick_ = false;
    util::Vec2 pressAt_;
    util::Vec2 lastPointer_;
    float velocity_ = 0;  // UI units per second, + moves towards the end of the list
    bool moving_ = false;
    float moveFrom_ = 0;
    float moveTo_ = 0;
    float moveElapsed_ = 0;
};

}  // namespace host
