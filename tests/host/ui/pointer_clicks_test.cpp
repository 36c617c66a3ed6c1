/*
 * Checks how touch and mouse input turns into button clicks. The fixture puts two buttons on one
 * canvas, and their listeners append the button's name to a shared list. The tests queue a press
 * and a release with a frame run after each, so the two are handled in separate frames, and then
 * compare the list with the clicks they expect.
 */
#include "host/ui/pointer_clicks.h"

#include "host/engine_fixture.h"
#include "host/model_types.h"
#include "host/platform/input.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_transform.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_image.h"

namespace {

class PointerClicksTest : public testing_support::EngineTest {
  protected:
    PointerClicksTest() {
        host::RegisterModelTypes();
        auto* hud = Make("hud");
        hud->AddComponent<host::Canvas>();
        play = MakeButton(hud, "play", {0, 0});
        quit = MakeButton(hud, "quit", {0, -300});
    }
    host::UIButton* MakeButton(host::SceneObject* hud, const char* name, util::Vec2 at) {
        auto* o = Make(name, hud);
        auto* rect = o->AddComponent<host::RectTransform>();
        rect->sizeDelta = {300, 120};
        rect->SetAnchoredPosition(at);
        o->AddComponent<host::UIImage>();
        auto* b = o->AddComponent<host::UIButton>();
        // The lambda keeps the bare name pointer, not a copy of the text, so a caller must pass a
        // string that outlives the button, such as a literal.
        b->AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    void Touch(host::TouchPhase phase, util::Vec2 at) {
        host::Input::Current().QueueTouch(phase, at);
        Frames(1);
    }

    host::UIButton* play = nullptr;
    host::UIButton* quit = nullptr;
    std::vector<std::string> clicks;
    // Screen pixels: play sits at the centre of a 1080 x 1920 screen, and quit 300 lower, at 960 -
    // 300 = 660.
    const util::Vec2 playAt{540, 960};
    const util::Vec2 quitAt{540, 660};
};

TEST_F(PointerClicksTest, ATapOnAButtonClicksItOnceOnRelease) {
    Touch(host::TouchPhase::Began, playAt);
    EXPECT_TRUE(clicks.empty());
    Touch(host::TouchPhase::Ended, playAt);
    EXPECT_EQ(clicks, (std::vector<std::string>{"play"}));
    // Further frames without input must not repeat the click.
    Frames(3);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(PointerClicksTest, PressAndReleaseMustMeetOnTheSameInteractableButton) {
    struct Case {
        const char* what;
        util::Vec2 down, up;
        bool interactable;
        bool cancel;
    } cases[] = {
        {"released on another button", {540, 960}, {540, 660}, true, false},
        {"released off every button", {540, 960}, {100, 100}, true, false},
        {"pressed off every button", {100, 100}, {540, 960}, true, false},
        {"not interactable", {540, 960}, {540, 960}, false, false},
        {"cancelled", {540, 960}, {540, 960}, true, true},
    };
    // Each case ends or cancels its touch, so no press is left held for the next one, and
    // interactable is set afresh because one case turns it off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        play->interactable = c.interactable;
        Touch(host::TouchPhase::Began, c.down);
        Touch(c.cancel ? host::TouchPhase::Canceled : host::TouchPhase::Ended, c.up);
        EXPECT_TRUE(clicks.empty());
    }
}

TEST_F(PointerClicksTest, TheMouseClicksToo) {
    host::Input& input = host::Input::Current();
    input.QueueMouseButton(0, true, quitAt);
    Frames(1);
    input.QueueMouseButton(0, false, quitAt);
    Frames(1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"quit"}));
}

}  // namespace
