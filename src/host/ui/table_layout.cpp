/*
 * Places cells by walking the active children once with a running cell number, from which column
 * and row follow. Start, SetColumnWidths and the Layout operation all end in the same pass, which
 * overwrites anchors, pivot, size and position of each cell.
 */
#include "host/ui/table_layout.h"

#include "host/core/node.h"
#include "host/core/scene_object.h"
#include "host/ui/rect_transform.h"

namespace host {

void TableLayout::SetColumnWidths(std::vector<float> widths) {
    columnWidths = std::move(widths);
    Layout();
}

void TableLayout::Layout() {
    // Also keeps the modulo and division by the column count below from dividing by zero.
    if (columnWidths.empty()) return;
    const RectTransform* own = gameObject().GetComponent<RectTransform>();
    const float height = rowHeight > 0 ? rowHeight : (own != nullptr ? own->rect().height : 0);
    size_t cell = 0;
    for (Node* child : transform().children()) {
        SceneObject& o = child->object();
        if (!o.activeSelf()) continue;
        RectTransform* r = o.GetComponent<RectTransform>();
        if (r == nullptr) continue;
        // With 3 columns, cell 4 lands in column 1 of row 1.
        const size_t column = cell % columnWidths.size();
        const size_t row = cell / columnWidths.size();
        float x = 0;
        for (size_t c = 0; c < column; ++c)
            x += columnWidths[c] + spacing.x;
        r->anchorMin = {0, 1};
        r->anchorMax = {0, 1};
        r->pivot = {0, 1};
        r->sizeDelta = {columnWidths[column], height};
        // Rows go down, so y is negative: row 2 with height 40 and gap 5 sits at -90.
        r->SetAnchoredPosition({x, -static_cast<float>(row) * (height + spacing.y)});
        ++cell;
    }
}

void TableLayout::Describe(TypeBuilder<TableLayout>& t) {
    t.Field("columnWidths", &TableLayout::columnWidths);
    t.Field("rowHeight", &TableLayout::rowHeight);
    t.Field("spacing", &TableLayout::spacing);
    t.Operation("Layout", &TableLayout::Layout);
}

}  // namespace host
