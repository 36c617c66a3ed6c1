/*
 * At start, sizes a table's single column from the width of its canvas, or logs a warning and
 * changes nothing when either is missing.
 */
#include "ui/table_layout_helper.h"

#include "host/core/log.h"
#include "util/number_text.h"

void TableLayoutHelper::Start() {
    const host::Canvas* canvas = _Canvas.get();
    host::TableLayout* table = _TableLayout.get();
    if (canvas == nullptr || table == nullptr) {
        host::Log::Warning("TableLayoutHelper: no canvas or no table to size");
        return;
    }
    // Applied before the rectangle is read, so that the width includes whatever Apply changes.
    canvas->Apply();
    const float width = canvas->rect().width;
    host::Log::Info("Width : " + util::GeneralText(width));
    // A canvas 1080 wide gives a column of 1079.
    table->SetColumnWidths({width - 1});
}

void TableLayoutHelper::Describe(host::TypeBuilder<TableLayoutHelper>& t) {
    t.Field("_Canvas", &TableLayoutHelper::_Canvas);
    t.Field("_TableLayout", &TableLayoutHelper::_TableLayout);
}
