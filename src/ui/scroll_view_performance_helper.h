// Tells the items of a plain scrolling list to check whether they are on the screen whenever
// the list moves (bound to the list's onScrolled in scene data).
#pragma once

#include <vector>

#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/registry.h"
#include "host/ui/recycling_list_view.h"
#include "ui/scroll_view_item.h"
#include "util/math.h"

class ScrollViewPerformanceHelper : public host::Component {
  public:
    // ---- references ----
    host::Ref<host::Node> _Content;  // the list's content; its children are the items
    host::Ref<host::RecyclingListView> _ScrollArea;

    // ---- state, taken on each scroll ----
    float _NormalizedPos = 0;  // 0 at the top of the list, 1 at the bottom
    float _StepVal = 0;        // 1 / the number of the content's children
    std::vector<host::Ref<ScrollViewItem>> _ScrollItems;

    // scrollPos is ignored: the position is read from _ScrollArea. Then CheckPosition on every
    // item, in list order.
    void OnListScrolled(util::Vec2 scrollPos);

    static void Describe(host::TypeBuilder<ScrollViewPerformanceHelper>& t);
};
