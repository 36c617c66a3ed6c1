// Lays the children of its element out as the cells of a table: columns of the given widths from
// the left edge, rows from the top edge, filled row by row in child order. Each active child with
// a RectTransform is one cell; it is anchored and pivoted at its top-left corner and sized to
// its cell. Inactive children take no cell.
#pragma once

#include <vector>

#include "host/core/component.h"
#include "host/core/registry.h"
#include "util/math.h"

namespace host {

class TableLayout final : public Component {
  public:
    // UI units, left to right; their number is the number of columns. None: nothing is placed.
    std::vector<float> columnWidths;
    // Height of every row; 0 or less: the element's own height (one row fills it).
    float rowHeight = 0;
    // Gap between columns (x) and between rows (y).
    util::Vec2 spacing{0, 0};

    // Replaces the widths and places the cells at once.
    void SetColumnWidths(std::vector<float> widths);
    // Places the cells from the current fields.
    void Layout();

    // Before the first frame, when the children have taken their places from scene data.
    void Start() override { Layout(); }

    static void Describe(TypeBuilder<TableLayout>& t);
};

}  // namespace host
