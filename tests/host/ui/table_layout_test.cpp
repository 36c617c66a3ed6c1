/*
 * Checks where a table layout puts the children of its object. The fixture makes an 840 x 100
 * table in the middle of the canvas, the test adds cells and sets column widths, and the resulting
 * screen rectangles are compared with values worked out by hand.
 */
#include "host/ui/table_layout.h"

#include "host/engine_fixture.h"
#include "host/model_types.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_transform.h"

namespace {

class TableLayoutTest : public testing_support::EngineTest {
  protected:
    TableLayoutTest() {
        host::RegisterModelTypes();
        host::SceneObject* hud = Make("hud");
        hud->AddComponent<host::Canvas>();
        table = Make("table", hud);
        auto* r = table->AddComponent<host::RectTransform>();
        r->sizeDelta = {840, 100};  // left edge at x 120, top edge at y 1010 on the screen
        layout = table->AddComponent<host::TableLayout>();
    }
    // Cells fill the table in the order of these calls. No size is set here, so a cell the layout
    // skips keeps the size its component starts with.
    host::RectTransform* Cell(const char* name, bool active = true) {
        host::SceneObject* o = Make(name, table);
        o->SetActive(active);
        return o->AddComponent<host::RectTransform>();
    }

    host::SceneObject* table = nullptr;
    host::TableLayout* layout = nullptr;
};

TEST_F(TableLayoutTest, CellsTakeTheColumnWidthsRowByRow) {
    host::RectTransform* a = Cell("a");
    host::RectTransform* off = Cell("off", false);
    host::RectTransform* b = Cell("b");
    host::RectTransform* c = Cell("c");
    host::RectTransform* d = Cell("d");
    layout->spacing = {10, 5};
    layout->rowHeight = 40;
    // The columns and two gaps fill the table: 200 + 10 + 420 + 10 + 200 = 840. So b starts at 120
    // + 200 + 10 = 330, c at 330 + 420 + 10 = 760, and d wraps to y = 970 - 5 - 40 = 925.
    layout->SetColumnWidths({200, 420, 200});
    struct Expect {
        host::RectTransform* cell;
        util::Rect screen;
    } expected[] = {
        {a, {120, 970, 200, 40}},
        {b, {330, 970, 420, 40}},
        {c, {760, 970, 200, 40}},
        {d, {120, 925, 200, 40}},  // the second row, 5 below the first
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.cell->gameObject().name());
        const util::Rect r = e.cell->screenRect();
        EXPECT_FLOAT_EQ(r.x, e.screen.x);
        EXPECT_FLOAT_EQ(r.y, e.screen.y);
        EXPECT_FLOAT_EQ(r.width, e.screen.width);
        EXPECT_FLOAT_EQ(r.height, e.screen.height);
    }
    EXPECT_EQ(off->sizeDelta, (util::Vec2{100, 100}));  // an inactive child takes no cell

    layout->rowHeight = 0;  // one row as tall as the table
    layout->SetColumnWidths({400, 440});
    // The column gap still applies: 120 + 400 + 10 = 530.
    EXPECT_FLOAT_EQ(b->screenRect().x, 530);
    EXPECT_FLOAT_EQ(b->screenRect().width, 440);
    EXPECT_FLOAT_EQ(b->screenRect().height, 100);
}

}  // namespace
