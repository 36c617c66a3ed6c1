#include "host/ui/recycling_list_view.h"

#include <algorithm>
#include <vector>

#include "host/core/node.h"
#include "host/core/scene_object.h"
#include "host/engine_fixture.h"
#include "host/model_types.h"
#include "host/platform/input.h"
#include "host/ui/canvas.h"
#include "host/ui/list_row.h"
#include "host/ui/rect_mask.h"
#include "host/ui/rect_transform.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_hit_test.h"
#include "host/ui/ui_image.h"

namespace {

// A row that remembers the item it was last asked to show.
class ShownRow : public host::ListRow {
  public:
    int index = -1;
    void UpdateRow(int i) override { index = i; }
    static void Describe(host::TypeBuilder<ShownRow>&) {}
};

// A list window 400 x 350 in the middle of a 1080 x 1920 screen (3.5 rows of 100 in view),
// under a button standing for a panel that closes on a tap.
class RecyclingListViewTest : public testing_support::EngineTest {
  protected:
    RecyclingListViewTest() {
        host::RegisterModelTypes();
        host::Registry::Global().Register<ShownRow>("ShownRow", &ShownRow::Describe);
        host::SceneObject* hud = Make("hud");
        hud->AddComponent<host::Canvas>();
        host::SceneObject* panel = Make("panel", hud);
        panel->AddComponent<host::RectTransform>()->sizeDelta = {1080, 1920};
        panel->AddComponent<host::UIButton>()->AddListener([this] { ++panelClicks; });
        host::SceneObject* window = Make("list", panel);
        window->AddComponent<host::RectTransform>()->sizeDelta = {400, 350};
        window->AddComponent<host::UIImage>();
        window->AddComponent<host::RectMask>();
        host::SceneObject* content = Make("content", window);
        host::SceneObject* templ = Make("row", window);
        templ->AddComponent<host::RectTransform>();
        templ->AddComponent<host::UIImage>();
        templ->AddComponent<ShownRow>();
        templ->SetActive(false);
        list = window->AddComponent<host::RecyclingListView>();
        list->content = content->AddComponent<host::RectTransform>();
        list->rowTemplate = templ;
        list->rowHeight = 100;
        list->moveSeconds = 1;
    }

    // The active rows, each with the item it shows and where the list put it.
    struct Shown {
        int index;
        float top;
    };
    std::vector<Shown> ActiveRows() const {
        std::vector<Shown> out;
        for (host::Node* c : list->content->transform().children()) {
            if (!c->object().activeSelf()) continue;
            out.push_back({c->object().GetComponent<ShownRow>()->index,
                           c->object().GetComponent<host::RectTransform>()->anchoredPosition().y});
        }
        std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.index < b.index; });
        return out;
    }
    // Every active row shows the item its place stands for, and those are `expected`.
    void ExpectShown(const std::vector<int>& expected) const {
        std::vector<int> indexes;
        for (const Shown& s : ActiveRows()) {
            indexes.push_back(s.index);
            EXPECT_FLOAT_EQ(s.top, -100.0f * static_cast<float>(s.index));
        }
        EXPECT_EQ(indexes, expected);
        EXPECT_EQ(list->shownIndexes(), expected);
    }
    void Touch(host::TouchPhase phase, util::Vec2 at) {
        host::Input::Current().QueueTouch(phase, at);
        Frames(1);
    }

    host::RecyclingListView* list = nullptr;
    int panelClicks = 0;
};

TEST_F(RecyclingListViewTest, OnlyTheRowsInViewExistAndTheyShowTheItemsThere) {
    struct Case {
        int count;
        std::vector<int> shown;
    } cases[] = {{0, {}}, {2, {0, 1}}, {4, {0, 1, 2, 3}}, {20, {0, 1, 2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        list->SetUp(c.count);
        ExpectShown(c.shown);
        EXPECT_LE(list->rowCount(), 4);
    }
    list->JumpTo(19);  // as far as the end allows: the last item at the bottom edge
    EXPECT_FLOAT_EQ(list->offset(), 20 * 100 - 350);
    ExpectShown({16, 17, 18, 19});
    EXPECT_EQ(list->rowCount(), 4);  // the same rows, now showing other items
}

TEST_F(RecyclingListViewTest, MoveToGlidesThereWithTheRowsThatFit) {
    list->SetUp(30);
    list->JumpTo(29);
    list->MoveTo(0);
    const float start = list->offset();
    Frames(30);
    EXPECT_TRUE(list->moving());
    EXPECT_GT(list->offset(), 0);
    EXPECT_LT(list->offset(), start);
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        ASSERT_LE(list->rowCount(), 5);  // 3.5 rows in view: never more than 5 made
    }
    EXPECT_FALSE(list->moving());
    EXPECT_FLOAT_EQ(list->offset(), 0);
    ExpectShown({0, 1, 2, 3});
}

TEST_F(RecyclingListViewTest, ADragScrollsGlidesOnAndIsNoClickWhileATapIs) {
    list->SetUp(50);
    const util::Vec2 at{540, 960};
    Touch(host::TouchPhase::Began, at);
    for (int i = 1; i <= 4; ++i)
        Touch(host::TouchPhase::Moved, {at.x, at.y + 50.0f * static_cast<float>(i)});
    EXPECT_FLOAT_EQ(list->offset(), 200);  // the finger went up 200 pixels, the list with it
    Touch(host::TouchPhase::Ended, {at.x, at.y + 200});
    EXPECT_EQ(panelClicks, 0);
    const float released = list->offset();
    Frames(20);
    EXPECT_GT(list->offset(), released + 100);  // it glides on after the release...
    Frames(300);
    const float settled = list->offset();
    Frames(5);
    EXPECT_FLOAT_EQ(list->offset(), settled);  // ...and comes to rest
    EXPECT_LE(list->offset(), list->maxOffset());
    for (const Shown& s : ActiveRows()) {
        EXPECT_GE(static_cast<float>(s.index + 1) * 100, settled);
        EXPECT_LE(static_cast<float>(s.index) * 100, settled + 350);
    }
    Touch(host::TouchPhase::Began, at);
    Touch(host::TouchPhase::Ended, at);
    EXPECT_EQ(panelClicks, 1);
}

TEST_F(RecyclingListViewTest, TheMaskHidesRowsOutsideTheWindowFromThePointer) {
    list->SetUp(20);
    // Row 3 spans 300 to 400 units below the window's top edge (1135 px): 835 to 735 px; the
    // window ends at 785 px.
    const auto rowHit = [](util::Vec2 at) {
        for (host::SceneObject* o : host::UIHitTest(at)) {
            if (o->GetComponent<ShownRow>() != nullptr) return o->GetComponent<ShownRow>()->index;
        }
        return -1;
    };
    EXPECT_EQ(rowHit({540, 800}), 3);
    EXPECT_EQ(rowHit({540, 760}), -1);
}

}  // namespace
