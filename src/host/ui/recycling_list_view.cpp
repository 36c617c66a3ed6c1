/*
 * Scrolls a long list with a few row objects by handing the rows of items that leave the window to
 * items that enter it. SetUp, JumpTo, MoveTo, drags and glides all change the position through
 * SetOffset, which clamps it, moves the content, refreshes the rows and then reports a change to
 * onScrolled. Update handles the pointer first; a drag takes precedence over a timed move, and a
 * move over a glide. A row with index -1 is free for reuse.
 */
#include "host/ui/recycling_list_view.h"

#include <algorithm>
#include <cmath>

#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/node.h"
#include "host/core/scene.h"
#include "host/core/scene_object.h"
#include "host/core/time.h"
#include "host/platform/input.h"
#include "host/ui/list_row.h"
#include "host/ui/pointer_clicks.h"
#include "host/ui/rect_transform.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_hit_test.h"

namespace host {

namespace {

// Screen pixels a press may travel before it counts as a drag (and stops being a click).
constexpr float kDragThreshold = 10;
// A glide slower than this (UI units per second) stops.
constexpr float kStopSpeed = 5;

// Eases in and out: 0.25 gives about 0.156, 0.5 gives 0.5. Times past the end count as 1.
float SmoothStep(float t) {
    t = util::Clamp01(t);
    return t * t * (3 - 2 * t);
}

// Runs the operation on the first component that has it and then stops, even if the call fails. An
// empty component name matches any type; a target that is gone is skipped silently.
void RunScrolledCall(const BoundCall& call, util::Vec2 position) {
    SceneObject* target = call.target.get();
    if (target == nullptr) return;
    for (const auto& c : target->components()) {
        const TypeInfo* type = c->typeInfo();
        if (type == nullptr || (!call.component.empty() && type->name != call.component)) continue;
        const OperationInfo* op = type->FindOperation(call.operation);
        if (op == nullptr) continue;
        std::string err;
        // One argument that is itself an x, y pair, not two arguments.
        const nlohmann::json args = nlohmann::json::array({{position.x, position.y}});
        if (!op->call(*c, args, nullptr, err)) {
            Log::Error("list '" + target->name() + "': onScrolled '" + call.operation +
                       "': " + err);
        }
        return;
    }
    Log::Error("list: no component of '" + target->name() + "' has the operation '" +
               call.operation + "'");
}

}  // namespace

float RecyclingListView::ViewHeight() const {
    const RectTransform* r = gameObject().GetComponent<RectTransform>();
    return r != nullptr ? r->rect().height : 0;
}

float RecyclingListView::maxOffset() const {
    if (totalCount <= 0) return 0;
    // There is no gap after the last item: 10 items at pitch 110 with spacing 10 are 1090 long, so
    // a window of 500 can scroll 590.
    const float length = static_cast<float>(totalCount) * Pitch() - spacing;
    return std::max(0.0f, length - ViewHeight());
}

util::Vec2 RecyclingListView::normalizedPosition() const {
    const float max = maxOffset();
    // 1 is the top and 0 the end: offset 150 of 600 gives 0.75. A list that fits its window
    // reports 1.
    return {0, max > 0 ? 1 - offset_ / max : 1};
}

std::vector<int> RecyclingListView::shownIndexes() const {
    std::vector<int> out;
    for (const Row& r : rows_) {
        if (r.index >= 0) out.push_back(r.index);
    }
    std::sort(out.begin(), out.end());
    return out;
}

void RecyclingListView::SetUp(int count) {
    totalCount = std::max(0, count);
    if (RectTransform* c = content.get()) {
        c->anchorMin = {0, 1};
        c->anchorMax = {1, 1};
        c->pivot = {0.5f, 1};
        c->sizeDelta = {0, std::max(0.0f, static_cast<float>(totalCount) * Pitch() - spacing)};
    }
    // Clamps the old offset to the new length and reloads, since the data behind an unchanged
    // index may differ.
    SetOffset(offset_, true);
}

void RecyclingListView::JumpTo(int index) {
    // A move or glide left running would overwrite the jump in the next Update.
    moving_ = false;
    velocity_ = 0;
    SetOffset(static_cast<float>(index) * Pitch(), false);
}

void RecyclingListView::MoveTo(int index) {
    velocity_ = 0;
    moveFrom_ = offset_;
    // Clamped before the move starts, so the easing spans only the distance that can be travelled.
    moveTo_ = util::Clamp(static_cast<float>(index) * Pitch(), 0, maxOffset());
    moveElapsed_ = 0;
    // Update divides by moveSeconds, so a move is only started when it is above zero; otherwise
    // the list jumps.
    moving_ = moveSeconds > 0;
    if (!moving_) SetOffset(moveTo_, false);
}

void RecyclingListView::SetOffset(float offset, bool reload) {
    const float before = offset_;
    offset_ = util::Clamp(offset, 0, maxOffset());
    if (RectTransform* c = content.get()) c->SetAnchoredPosition({0, offset_});
    Refresh(reload);
    // Compared after clamping, so pushing against an end reports nothing. Comes last so that the
    // called operations find the rows already in place.
    if (offset_ != before) NotifyScrolled();
}

void RecyclingListView::Refresh(bool reload) {
    // This empty range stays when there is nothing to show, so all rows are freed and hidden
    // below.
    int first = 0;
    int last = -1;
    if (totalCount > 0 && Pitch() > 0) {
        // With pitch 100, offset 250 and window 300, items 2 to 5 are in view; at offset 200,
        // items 2 to 4.
        first = static_cast<int>(std::floor(offset_ / Pitch()));
        last = static_cast<int>(std::floor((offset_ + ViewHeight()) / Pitch()));
        // An item whose top edge only touches the window's bottom edge is not in view.
        if (static_cast<float>(last) * Pitch() >= offset_ + ViewHeight()) --last;
        first = std::clamp(first, 0, totalCount - 1);
        last = std::clamp(last, first, totalCount - 1);
    }
    // Rows whose item has left the window are freed first, so the newcomers can take them.
    for (Row& r : rows_) {
        if (r.index >= 0 && (r.index < first || r.index > last)) r.index = -1;
    }
    for (int i = first; i <= last; ++i) {
        auto shown =
            std::find_if(rows_.begin(), rows_.end(), [i](const Row& r) { return r.index == i; });
        Row* row = shown != rows_.end() ? &*shown : nullptr;
        const bool fresh = row == nullptr;
        if (fresh) row = TakeRow();
        if (row == nullptr) return;
        row->index = i;
        // Rows already shown are placed again too, because without a content element their
        // position depends on the offset.
        Place(*row);
        // Content is updated only when a row changes item or on a reload, so plain scrolling costs
        // no UpdateRow for rows that stay.
        if (fresh || reload) {
            if (SceneObject* o = row->object.get()) {
                for (ListRow* l : o->GetComponents<ListRow>())
                    l->UpdateRow(i);
            }
        }
    }
    // Hidden only after the newcomers have chosen, so a row that is reused at once is not switched
    // off and on again.
    for (Row& r : rows_) {
        if (r.index < 0) {
            if (SceneObject* o = r.object.get()) o->SetActive(false);
        }
    }
}

// Gives a free row whose object still exists, or else a new copy of the template; nullptr when
// neither can be had. The caller must set the index, as a new row starts out free.
RecyclingListView::Row* RecyclingListView::TakeRow() {
    for (Row& r : rows_) {
        if (r.index < 0 && r.object.get() != nullptr) return &r;
    }
    const SceneObject* templ = rowTemplate.get();
    if (templ == nullptr) {
        Log::Error("list '" + gameObject().name() + "': no row template");
        return nullptr;
    }
    Node* parent = content.get() != nullptr ? &content.get()->transform() : &transform();
    SceneObject* copy = Engine::Current().scene().Instantiate(*templ, parent);
    if (copy == nullptr || copy->GetComponent<RectTransform>() == nullptr) {
        Log::Error("list '" + gameObject().name() + "': the row template '" + templ->name() +
                   "' has no RectTransform");
        // Place uses the RectTransform without checking for it, so a copy lacking one must not get
        // into rows_.
        if (copy != nullptr) Engine::Current().scene().Destroy(*copy);
        return nullptr;
    }
    rows_.push_back({copy, -1});
    return &rows_.back();
}

void RecyclingListView::Place(Row& row) {
    SceneObject* o = row.object.get();
    if (o == nullptr) return;
    // On first: a row's own layout takes its scene-data place when it wakes, so it is placed after.
    o->SetActive(true);
    RectTransform* r = o->GetComponent<RectTransform>();
    r->anchorMin = {0, 1};
    r->anchorMax = {1, 1};
    r->pivot = {0.5f, 1};
    r->sizeDelta = {0, rowHeight};
    // Y grows upwards, so item 3 at pitch 110 sits at -330.
    const float top = -static_cast<float>(row.index) * Pitch();
    if (content.get() != nullptr) {
        r->SetAnchoredPosition({0, top});
    } else {
        // No content element moves here, so each row carries the offset itself: item 3 at offset
        // 250 sits at -80.
        r->SetAnchoredPosition({0, top + offset_});
    }
}

void RecyclingListView::Update() {
    const float dt = Time::unscaledDeltaTime();
    HandlePointer(dt);
    // In the frame of the release dragging_ is already false, so the glide starts without a pause.
    if (dragging_) return;
    if (moving_) {
        moveElapsed_ += dt;
        const float t = moveElapsed_ / moveSeconds;
        SetOffset(util::LerpUnclamped(moveFrom_, moveTo_, SmoothStep(t)), false);
        if (t >= 1) moving_ = false;
        return;
    }
    if (velocity_ == 0) return;
    const float before = offset_;
    SetOffset(offset_ + velocity_ * dt, false);
    // Raising the rate to dt makes the slowdown independent of frame rate: a rate of 0.25 halves
    // the speed in half a second.
    velocity_ *= std::pow(decelerationRate, dt);
    // An offset that did not change, as at either end of the list, also ends the glide.
    if (std::abs(velocity_) < kStopSpeed || offset_ == before) velocity_ = 0;
}

bool RecyclingListView::PressIsOnList(util::Vec2 at) const {
    const RectTransform* r = gameObject().GetComponent<RectTransform>();
    if (r == nullptr || !r->screenRect().Contains(at)) return false;
    // Being inside the rectangle is not enough: the top-most element hit must be the list or lie
    // below it, so something drawn over the list keeps the press.
    const std::vector<SceneObject*> hits = UIHitTest(at);
    if (hits.empty()) return false;
    for (const Node* n = &hits.front()->node(); n != nullptr; n = n->parent()) {
        if (&n->object() == &gameObject()) return true;
    }
    return false;
}

void RecyclingListView::HandlePointer(float dt) {
    const Input& input = Input::Current();
    bool down = false, held = false, up = false;
    util::Vec2 at;
    // A touch takes precedence over the mouse, and a cancelled touch ends the drag as a lifted
    // finger does.
    if (input.touchCount() > 0) {
        const Touch t = input.GetTouch();
        at = t.position;
        down = t.phase == TouchPhase::Began;
        up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        held = !down && !up;
    } else {
        at = input.mousePosition();
        down = input.GetMouseButtonDown(0);
        up = input.GetMouseButtonUp(0);
        held = input.GetMouseButton(0) && !down;
    }
    if (down && PressIsOnList(at)) {
        dragging_ = true;
        dragCancelledClick_ = false;
        // A press stops a running move or glide, so the list can be caught in motion.
        moving_ = false;
        velocity_ = 0;
        pressAt_ = at;
        lastPointer_ = at;
        return;
    }
    if (!dragging_) return;
    const RectTransform* r = gameObject().GetComponent<RectTransform>();
    const float pixelsPerUnit = r != nullptr ? std::abs(r->worldScale().y) : 1;
    // Pointer travel is in pixels, the offset in UI units: 20 pixels at scale 2 scroll 10 units.
    const float units = pixelsPerUnit > 0 ? (at.y - lastPointer_.y) / pixelsPerUnit : 0;
    lastPointer_ = at;
    // Measured from the press and not from the last frame, so a slow drag counts too. The list
    // follows the pointer even below the threshold; only the click survives until then.
    if (!dragCancelledClick_ && std::abs(at.y - pressAt_.y) > kDragThreshold) {
        dragCancelledClick_ = true;
        if (PointerClicks* clicks = Engine::Current().FindService<PointerClicks>()) {
            clicks->CancelPress();
        }
    }
    if (units != 0) SetOffset(offset_ + units, false);
    // Averaging evens out jerky frames: from rest, 10 units in 0.02 seconds give 250, not 500. A
    // pointer held still halves the speed each frame, so releasing after a pause hardly glides.
    if (dt > 0) velocity_ = 0.5f * velocity_ + 0.5f * (units / dt);
    // A button found not held ends the drag even if its release was never seen.
    if (up || !held) dragging_ = false;
}

void RecyclingListView::NotifyScrolled() {
    if (onScrolled.empty()) return;
    // Copied because a called operation may change onScrolled during the loop.
    const std::vector<BoundCall> calls = onScrolled;
    const util::Vec2 position = normalizedPosition();
    for (const BoundCall& call : calls)
        RunScrolledCall(call, position);
}

void RecyclingListView::Describe(TypeBuilder<RecyclingListView>& t) {
    t.Field("content", &RecyclingListView::content);
    t.Field("rowTemplate", &RecyclingListView::rowTemplate);
    t.Field("rowHeight", &RecyclingListView::rowHeight);
    t.Field("spacing", &RecyclingListView::spacing);
    t.Field("totalCount", &RecyclingListView::totalCount);
    t.Field("decelerationRate", &RecyclingListView::decelerationRate);
    t.Field("moveSeconds", &RecyclingListView::moveSeconds);
    t.Field("onScrolled", &RecyclingListView::onScrolled);
    t.Operation("SetUp", &RecyclingListView::SetUp);
    t.Operation("JumpTo", &RecyclingListView::JumpTo);
    t.Operation("MoveTo", &RecyclingListView::MoveTo);
}

}  // namespace host
