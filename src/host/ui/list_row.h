// The part of a row that a RecyclingListView talks to: the view calls UpdateRow with the item
// index a row is to show whenever it (re)uses that row, so the row needs no knowledge of the
// list's scrolling and the list none of the row's content.
#pragma once

#include "host/core/component.h"

namespace host {

class ListRow : public Component {
  public:
    // Shows item `index` (0 is the first item of the list).
    virtual void UpdateRow(int index) = 0;
};

}  // namespace host
