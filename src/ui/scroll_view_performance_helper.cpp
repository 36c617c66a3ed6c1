/*
 * On each scroll of the list, works out the scroll position and the share of one child, stores
 * both, and passes them to every listed item so that it can check its own visibility.
 */
#include "ui/scroll_view_performance_helper.h"

void ScrollViewPerformanceHelper::OnListScrolled(util::Vec2) {
    if (const host::RecyclingListView* area = _ScrollArea.get()) {
        // Flipped so that the top of the list is 0. Without a scroll area the last position stays.
        _NormalizedPos = 1 - area->normalizedPosition().y;
    }
    const host::Node* content = _Content.get();
    // A missing content counts as having no children.
    const size_t children = content != nullptr ? content->children().size() : 0;
    // An empty content has no step; 0 stands in for the division by zero.
    _StepVal = children > 0 ? 1.0f / static_cast<float>(children) : 0;
    for (const host::Ref<ScrollViewItem>& ref : _ScrollItems) {
        if (ScrollViewItem* item = ref.get()) item->CheckPosition(_NormalizedPos, _StepVal);
    }
}

void ScrollViewPerformanceHelper::Describe(host::TypeBuilder<ScrollViewPerformanceHelper>& t) {
    t.Field("_Content", &ScrollViewPerformanceHelper::_Content);
    t.Field("_ScrollArea", &ScrollViewPerformanceHelper::_ScrollArea);
    t.Field("_NormalizedPos", &ScrollViewPerformanceHelper::_NormalizedPos);
    t.Field("_StepVal", &ScrollViewPerformanceHelper::_StepVal);
    t.Field("_ScrollItems", &ScrollViewPerformanceHelper::_ScrollItems);
    t.Operation("OnListScrolled", &ScrollViewPerformanceHelper::OnListScrolled);
}
