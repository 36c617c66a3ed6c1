/*
 * Exercises the UI from layout to clicks: element placement, canvas scaling, camera projection,
 * hit testing, group settings, and button calls bound by code or by scene data. The tests share a
 * fixture that makes one canvas and helpers that hang elements below it, then read results back as
 * screen pixels, object names or counters on a small target component. Most expected numbers
 * assume the starting screen of 1080 x 1920 with its origin at the bottom left, so the centre is
 * (540, 960).
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "host/core/log.h"
#include "host/engine_fixture.h"
#include "host/model_types.h"
#include "host/platform/input.h"
#include "host/render/camera.h"
#include "host/temp_data_folder.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_group.h"
#include "host/ui/rect_transform.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_hit_test.h"
#include "host/ui/ui_image.h"
#include "host/ui/ui_text.h"

namespace {

using host::SceneObject;
using util::Rect;
using util::Vec2;
using util::Vec3;

// Receives button calls and counts them, so a test can tell which operations ran and with what
// argument. Describe gives the operations the names that the call data uses to find them.
class ClickTarget : public host::Component {
  public:
    int hits = 0;
    int total = 0;
    void Hit() { ++hits; }
    void Add(int n) { total += n; }
    static void Describe(host::TypeBuilder<ClickTarget>& t) {
        t.Operation("Hit", &ClickTarget::Hit);
        t.Operation("Add", &ClickTarget::Add);
    }
};

// Registers the component types before anything is made, so that scene data and bound calls can
// refer to ClickTarget by name, then makes the canvas that the helpers use as default parent.
class UITest : public testing_support::EngineTest {
  protected:
    UITest() {
        host::RegisterModelTypes();
        host::Registry::Global().Register<ClickTarget>("ClickTarget", &ClickTarget::Describe);
        canvasObject = Make("Canvas");
        canvas = canvasObject->AddComponent<host::Canvas>();
    }

    // A null parent means the fixture's canvas. The position is set last because it is measured
    // from the anchors and pivot, which must already have their final values.
    host::RectTransform* Element(const std::string& name, SceneObject* parent, Vec2 anchorMin,
                                 Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 position) {
        SceneObject* o = Make(name, parent ? parent : canvasObject);
        auto* r = o->AddComponent<host::RectTransform>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->pivot = pivot;
        r->sizeDelta = size;
        r->SetAnchoredPosition(position);
        return r;
    }
    // A full-screen-sized image element anchored to a point.
    SceneObject* Image(const std::string& name, SceneObject* parent, Vec2 size) {
        // Anchors and pivot all sit at the middle, so the image spreads evenly around its parent's
        // centre: 200 x 100 on the full screen covers x 440 to 640 and y 910 to 1010.
        host::RectTransform* r =
            Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, {0, 0});
        r->gameObject().AddComponent<host::UIImage>();
        return &r->gameObject();
    }
    // Keeps the order of the input, so comparing the names also checks which object is on top.
    static std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
        std::vector<std::string> out;
        for (const SceneObject* o : objects)
            out.push_back(o->name());
        return out;
    }

    SceneObject* canvasObject = nullptr;
    host::Canvas* canvas = nullptr;
};

void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_FLOAT_EQ(got.x, want.x) << what;
    EXPECT_FLOAT_EQ(got.y, want.y) << what;
    EXPECT_FLOAT_EQ(got.width, want.width) << what;
    EXPECT_FLOAT_EQ(got.height, want.height) << what;
}

TEST_F(UITest, AnchorsPivotAndSizePlaceTheElementOnTheScreen) {
    struct Case {
        const char* name;
        float scaleFactor;
        Vec2 anchorMin, anchorMax, pivot, size, position;
        Rect screen;
    };
    // The screen is 1080 x 1920 pixels.
    const Case cases[] = {
        {"centred", 1, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {0, 0}, {490, 935, 100, 50}},
        {"bottom-left", 1, {0, 0}, {0, 0}, {0, 0}, {200, 100}, {10, 20}, {10, 20, 200, 100}},
        {"top-right", 1, {1, 1}, {1, 1}, {1, 1}, {100, 100}, {-10, -10}, {970, 1810, 100, 100}},
        {"stretched", 1, {0, 0}, {1, 1}, {.5f, .5f}, {-20, -20}, {0, 0}, {10, 10, 1060, 1900}},
        {"top stretch bar", 1, {0, 1}, {1, 1}, {.5f, 1}, {0, 100}, {0, -50}, {0, 1770, 1080, 100}},
        {"scaled canvas", 2, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {10, 10}, {20, 20, 200, 200}},
    };
    // When the anchors differ, the size is added to the span between them: "stretched" is 1080 -
    // 20 = 1060 wide and starts at 10. The top bar hangs from its pivot at 1920 - 50 = 1870, so
    // its lower edge is 1870 - 100 = 1770.
    for (const Case& c : cases) {
        canvas->scaleFactor = c.scaleFactor;
        host::RectTransform* r =
            Element(c.name, nullptr, c.anchorMin, c.anchorMax, c.pivot, c.size, c.position);
        ExpectRect(r->screenRect(), c.screen, c.name);
        EXPECT_EQ(r->anchoredPosition(), c.position) << c.name;
        // The world position is the pivot point in screen pixels, not the corner of the rectangle:
        // for "centred" that is 490 + 0.5 * 100 = 540.
        const Vec3 p = r->worldPosition();
        EXPECT_FLOAT_EQ(p.x, c.screen.x + c.pivot.x * c.screen.width) << c.name;
        EXPECT_FLOAT_EQ(p.y, c.screen.y + c.pivot.y * c.screen.height) << c.name;
    }
}

TEST_F(UITest, AReferenceResolutionKeepsTheLayoutsProportionsOnAnyScreen) {
    canvas->scaleFactor = 3;  // not used while there is a reference resolution
    canvas->referenceResolution = {1080, 1920};
    host::RectTransform* r =
        Element("top-right", nullptr, {1, 1}, {1, 1}, {1, 1}, {100, 100}, {-10, -10});
    ExpectRect(r->screenRect(), {970, 1810, 100, 100}, "1080 x 1920");
    // Half the reference size gives a scale of 0.5. The right edge, 1080 - 10 = 1070 units, lands
    // on pixel 535, and the element is 50 pixels wide, so x is 485. The element follows the new
    // size without being placed again.
    host::Input::Current().SetScreenSize(540, 960);
    ExpectRect(r->screenRect(), {485, 905, 50, 50}, "540 x 960");
    // The canvas rectangle is in reference units, so it stays 1080 wide on the smaller screen.
    EXPECT_FLOAT_EQ(canvas->rect().width, 1080);
}

TEST_F(UITest, AReferenceResolutionScalesTheCanvasWithTheScreen) {
    canvas->scaleFactor = 3;  // not used while there is a reference resolution
    canvas->referenceResolution = {1080, 1920};
    // Anchored to the bottom-left corner, the element has a position and size that depend on the
    // scale alone, not on how wide or tall the canvas becomes.
    host::RectTransform* r =
        Element("Corner", nullptr, {0, 0}, {0, 0}, {0, 0}, {200, 100}, {100, 100});
    struct Case {
        int width, height;
        float matchHeight;
        Rect screen;
    };
    const Case cases[] = {
        {540, 960, 0, {50, 50, 100, 50}},       // half the reference: half the size
        {1080, 1080, 0, {100, 100, 200, 100}},  // by the widths
        {1080, 960, 1, {50, 50, 100, 50}},      // by the heights
        {270, 1920, 0.5f, {50, 50, 100, 50}},   // the geometric blend of a quarter and one
    };
    // A matchHeight of 0 takes the ratio of the widths and 1 that of the heights. At 0.5 the two
    // are blended as powers: 270 / 1080 = 0.25 and 1920 / 1920 = 1 give sqrt(0.25 * 1) = 0.5,
    // where a plain average would give 0.625.
    for (const Case& c : cases) {
        host::Input::Current().SetScreenSize(c.width, c.height);
        canvas->matchHeight = c.matchHeight;
        r->SetAnchoredPosition({100, 100});  // anchored again in the canvas of the new size
        ExpectRect(r->screenRect(), c.screen,
                   std::to_string(c.width) + "x" + std::to_string(c.height));
    }
    host::Input::Current().SetScreenSize(540, 960);
    canvas->matchHeight = 0;
    EXPECT_FLOAT_EQ(canvas->rect().width, 1080);
    EXPECT_FLOAT_EQ(canvas->rect().height, 1920);
}

TEST_F(UITest, NestedElementsFollowTheParentRectAndScale) {
    host::RectTransform* parent =
        Element("Panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {200, 200}, {100, 100});
    // The panel starts at 100 and is 200 * 2 = 400 pixels wide, so its top-right corner, where the
    // child is anchored, lies at (500, 500). The child's own size doubles as well, to 100, and
    // half of that on each side of the pivot puts its edge at 450.
    parent->transform().SetLocalScale({2, 2, 1});
    host::RectTransform* child =
        Element("Icon", &parent->gameObject(), {1, 1}, {1, 1}, {.5f, .5f}, {50, 50}, {0, 0});
    EXPECT_EQ(child->worldPosition(), (Vec3{500, 500, 0}));
    EXPECT_EQ(child->worldScale(), (Vec3{2, 2, 1}));
    ExpectRect(child->screenRect(), {450, 450, 100, 100}, "child");

    // A move of the node is a move of the element.
    child->transform().SetPosition({300, 400, 0});
    // The offset from the anchor is converted back to the parent's units: (300 - 500) / 2 = -100
    // and (400 - 500) / 2 = -50.
    EXPECT_EQ(child->anchoredPosition(), (Vec2{-100, -50}));
}

TEST_F(UITest, SceneDataAnchoredPositionIsAppliedWhenTheElementWakes) {
    SceneObject* o = Make("FromData", canvasObject);
    // The object is inactive while the component is added and its field read, so the value arrives
    // before the element wakes, as it does for data that is loaded first and activated later.
    o->SetActive(false);
    auto* r = o->AddComponent<host::RectTransform>();
    const host::FieldInfo* field = r->typeInfo()->FindField("anchoredPosition");
    ASSERT_NE(field, nullptr);
    host::LoadContext ctx;
    std::string err;
    ASSERT_TRUE(field->read(*r, nlohmann::json::array({30, -40}), ctx, err)) << err;
    o->SetActive(true);
    EXPECT_EQ(r->anchoredPosition(), (Vec2{30, -40}));
    // No anchors are set, and the default ones are at the parent's centre: 540 + 30 = 570 and 960
    // - 40 = 920.
    EXPECT_EQ(r->worldPosition(), (Vec3{570, 920, 0}));
}

TEST_F(UITest, WorldToScreenOfAPointStraightAheadIsTheScreenCentre) {
    for (const bool ortho : {false, true}) {
        SceneObject* camObject = Make(ortho ? "OrthoCam" : "Cam");
        auto* cam = camObject->AddComponent<host::Camera>();
        cam->orthographic = ortho;
        camObject->node().SetPosition({1, 5, -10});
        camObject->node().SetEulerAngles({0, 90, 0});  // looking along +x

        // The point is 21 - 1 = 20 units ahead of the camera. That distance comes back as z, in
        // world units rather than pixels, for both kinds of projection.
        const Vec3 centre = cam->WorldToScreenPoint({21, 5, -10});
        EXPECT_NEAR(centre.x, 540, 1e-3) << ortho;
        EXPECT_NEAR(centre.y, 960, 1e-3) << ortho;
        EXPECT_NEAR(centre.z, 20, 1e-4) << ortho;

        // Up in the world is up on the screen; the camera's right (world -z) is screen right.
        EXPECT_GT(cam->WorldToScreenPoint({21, 6, -10}).y, 960);
        EXPECT_GT(cam->WorldToScreenPoint({21, 5, -11}).x, 540);

        // This point is off the axis in both directions and 14 units deep, so the way back has to
        // undo the projection and the rotation. The z of the screen point carries the depth that
        // ScreenToWorldPoint needs.
        const Vec3 world{15, 7, -12};
        const Vec3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(world));
        EXPECT_NEAR(back.x, world.x, 1e-3) << ortho;
        EXPECT_NEAR(back.y, world.y, 1e-3) << ortho;
        EXPECT_NEAR(back.z, world.z, 1e-3) << ortho;
    }
}

TEST_F(UITest, PerspectiveEdgesFollowTheFieldOfView) {
    auto* cam = Make("Cam")->AddComponent<host::Camera>();
    cam->fieldOfView = 90;  // at distance 10 the screen spans y from -10 to 10
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 10, 10}).y, 1920, 1e-2);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, -10, 10}).y, 0, 1e-2);
    // The field of view is the vertical one. The half width follows from the screen's shape, 10 *
    // 1080 / 1920 = 5.625 at distance 10, and that point falls on the right edge.
    EXPECT_NEAR(cam->WorldToScreenPoint({10 * 1080.0f / 1920.0f, 0, 10}).x, 1080, 1e-2);
}

TEST_F(UITest, MainCameraIsTheFirstEnabledTaggedOne) {
    EXPECT_EQ(host::Camera::main(), nullptr);
    SceneObject* untagged = Make("Untagged");
    untagged->AddComponent<host::Camera>();
    SceneObject* first = Make("First");
    first->SetTag("MainCamera");
    auto* firstCam = first->AddComponent<host::Camera>();
    SceneObject* second = Make("Second");
    second->SetTag("MainCamera");
    auto* secondCam = second->AddComponent<host::Camera>();
    EXPECT_EQ(host::Camera::main(), firstCam);
    // A camera drops out either because the component is disabled or because its object is
    // inactive; the test uses one way for each tagged camera. The untagged camera stays enabled
    // throughout and must not be picked.
    firstCam->SetEnabled(false);
    EXPECT_EQ(host::Camera::main(), secondCam);
    second->SetActive(false);
    EXPECT_EQ(host::Camera::main(), nullptr);
}

// Builds up a scene step by step and asks for the same centre point after each change, so the
// expected list at one step depends on the steps before it. Flags are put back before the next
// check where a later step needs them.
TEST_F(UITest, HitTestListsTopMostFirstAndHonoursGroups) {
    SceneObject* back = Image("Back", nullptr, {1080, 1920});
    SceneObject* panel = Make("Panel", canvasObject);
    auto* group = panel->AddComponent<host::CanvasGroup>();
    SceneObject* button = Image("Button", panel, {200, 100});
    button->AddComponent<host::UIButton>();
    SceneObject* label = Make("Label", button);
    label->AddComponent<host::RectTransform>()->sizeDelta = {200, 100};
    // The label covers the whole button, so without this it would be listed ahead of it.
    label->AddComponent<host::UIText>()->raycastTarget = false;
    const Vec2 centre{540, 960};

    EXPECT_EQ(Names(host::UIHitTest(centre)), (std::vector<std::string>{"Button", "Back"}));
    EXPECT_EQ(Names(host::UIHitTest({540, 1200})), (std::vector<std::string>{"Back"}));
    EXPECT_TRUE(host::IsOverUI({10, 10}));
    EXPECT_FALSE(host::IsOverUI({-5, 10}));

    // The setting reaches elements below the group's object: the panel has no image itself, but
    // the button under it stops being hit.
    group->blocksRaycasts = false;
    EXPECT_EQ(Names(host::UIHitTest(centre)), (std::vector<std::string>{"Back"}));
    group->blocksRaycasts = true;

    button->SetActive(false);
    EXPECT_EQ(Names(host::UIHitTest(centre)), (std::vector<std::string>{"Back"}));
    button->SetActive(true);

    back->GetComponent<host::UIImage>()->raycastTarget = false;
    EXPECT_EQ(Names(host::UIHitTest(centre)), (std::vector<std::string>{"Button"}));

    // A canvas drawn later by sorting order is on top, wherever it stands in the hierarchy.
    back->GetComponent<host::UIImage>()->raycastTarget = true;
    // The roots are reordered so that the overlay stands before the first canvas. Hierarchy order
    // alone would then put Popup underneath, and only the sorting order can bring it to the top.
    canvasObject->node().SetSiblingIndex(1);
    SceneObject* overlayRoot = Make("Overlay");
    overlayRoot->node().SetSiblingIndex(0);
    overlayRoot->AddComponent<host::Canvas>()->sortingOrder = 5;
    Image("Popup", overlayRoot, {300, 300});
    EXPECT_EQ(Names(host::UIHitTest(centre)),
              (std::vector<std::string>{"Popup", "Button", "Back"}));

    // Outside any canvas nothing is a UI element.
    SceneObject* loose = Image("Loose", Make("World"), {5000, 5000});
    EXPECT_EQ(host::UIHitTest(centre).size(), 3u);

    // A canvas below a plain object counts as well, once its parent is active.
    SceneObject* holder = Make("Holder");
    holder->SetActive(false);
    SceneObject* inner = Make("Inner", holder);
    inner->AddComponent<host::Canvas>()->sortingOrder = 9;
    Image("Toast", inner, {100, 100});
    EXPECT_EQ(host::UIHitTest(centre).size(), 3u);
    holder->SetActive(true);
    EXPECT_EQ(Names(host::UIHitTest(centre)),
              (std::vector<std::string>{"Toast", "Popup", "Button", "Back"}));

    // A canvas that appears deep in a subtree already searched without finding one counts too.
    loose->AddComponent<host::Canvas>()->sortingOrder = 7;
    EXPECT_EQ(Names(host::UIHitTest(centre)),
              (std::vector<std::string>{"Toast", "Loose", "Popup", "Button", "Back"}));
}

// Resolves {"ref": id} to objects made by the test.
class IdContext : public host::LoadContext {
  public:
    // Borrowed pointers; the objects belong to the scene. An id that is not in the map resolves to
    // null, which the reader reports as a problem with the target.
    std::map<long long, SceneObject*> objects;
    SceneObject* ObjectById(long long id) override {
        const auto it = objects.find(id);
        return it == objects.end() ? nullptr : it->second;
    }
};

TEST_F(UITest, ClickRunsTheBoundOperationsOnlyWhenInteractable) {
    SceneObject* targetObject = Make("Manager");
    auto* target = targetObject->AddComponent<ClickTarget>();
    SceneObject* buttonObject = Image("Retry", nullptr, {100, 100});
    auto* button = buttonObject->AddComponent<host::UIButton>();

    IdContext ctx;
    ctx.objects[7] = targetObject;
    // The first two calls are valid, one without and one with a component name. The last two fail
    // for different reasons, an unknown operation and a text argument where Add takes an int, and
    // they come last to show that the listener still runs after them.
    const auto calls = nlohmann::json::parse(R"([
        {"target": {"ref": 7}, "operation": "Hit"},
        {"target": {"ref": 7}, "component": "ClickTarget", "operation": "Add", "args": [5]},
        {"target": {"ref": 7}, "operation": "NoSuchOperation"},
        {"target": {"ref": 7}, "operation": "Add", "args": ["five"]}
    ])");
    std::string err;
    const host::FieldInfo* field = button->typeInfo()->FindField("onClick");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->read(*button, calls, ctx, err)) << err;
    int listened = 0;
    button->AddListener([&] { ++listened; });

    host::LogCapture log;
    // The return value says whether the button accepted the click, not whether its calls
    // succeeded: it is true here although two of the four fail.
    EXPECT_TRUE(host::ClickButton(*buttonObject));
    EXPECT_EQ(target->hits, 1);
    // Only the valid Add counts. The one with the text argument is dropped as a whole rather than
    // run with some default number.
    EXPECT_EQ(target->total, 5);
    EXPECT_EQ(listened, 1);
    EXPECT_TRUE(log.Contains("NoSuchOperation"));
    EXPECT_EQ(log.Count(host::LogLevel::Error), 2);  // the unknown operation and the bad argument

    button->interactable = false;
    EXPECT_FALSE(host::ClickButton(*buttonObject));
    button->interactable = true;
    // The group is on the button's own object, and the button is made interactable again first, so
    // the refusal can only come from the group.
    buttonObject->AddComponent<host::CanvasGroup>()->interactable = false;
    EXPECT_FALSE(host::ClickButton(*buttonObject));
    EXPECT_EQ(target->hits, 1);
    EXPECT_EQ(listened, 1);

    EXPECT_FALSE(host::ClickButton(*targetObject));  // no button there
}

TEST_F(UITest, ClickWithADestroyedTargetIsLoggedNotFatal) {
    SceneObject* targetObject = Make("Gone");
    targetObject->AddComponent<ClickTarget>();
    SceneObject* buttonObject = Image("Play", nullptr, {100, 100});
    auto* button = buttonObject->AddComponent<host::UIButton>();
    host::BoundCall call;
    call.target = targetObject;
    call.operation = "Hit";
    button->onClick.push_back(call);
    // The target is destroyed after the call has been bound, so the button holds a call whose
    // object no longer exists by the time of the click.
    scene().DestroyImmediate(*targetObject);

    host::LogCapture log;
    EXPECT_TRUE(host::ClickButton(*buttonObject));
    EXPECT_TRUE(log.Contains("target object is gone"));
}

TEST_F(UITest, BadButtonCallDataNamesTheProblem) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"("Hit")", "expected a call object"},
        {R"({"target": {"ref": 7}})", "\"operation\""},
        {R"({"operation": "Hit"})", "\"target\": missing"},
        {R"({"target": {"ref": 7}, "operation": "Hit", "args": 3})", "\"args\""},
        {R"({"target": {"ref": 99}, "operation": "Hit"})", "\"target\""},
    };
    IdContext ctx;
    ctx.objects[7] = Make("Manager");
    // The expected text is only a part of the message, enough to show that it names the key at
    // fault. In the last case the data is well formed, but id 99 is not in the context, so the
    // target cannot be resolved.
    for (const Case& c : cases) {
        host::BoundCall call;
        std::string err;
        EXPECT_FALSE(
            host::FieldTraits<host::BoundCall>::Read(call, nlohmann::json::parse(c.json), ctx, err))
            << c.json;
        EXPECT_NE(err.find(c.error), std::string::npos) << c.json << " gave: " << err;
    }
}

// Takes the whole path from a scene file to a click: the JSON is written to a temporary content
// folder, loaded by name, and the button it describes is then hit and clicked. The reference to id
// 1 has to resolve to the Manager object for the call to arrive.
TEST_F(UITest, SceneDataPlacesAButtonThatCallsItsTarget) {
    const auto doc = nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Manager", "components": [{"type": "ClickTarget"}]},
        {"id": 2, "name": "Hud", "components": [{"type": "Canvas"}], "children": [
            {"id": 3, "name": "Start", "components": [
                {"type": "RectTransform",
                 "fields": {"sizeDelta": [200, 80], "anchoredPosition": [0, -300]}},
                {"type": "UIImage", "fields": {"color": [1, 1, 1, 0.5], "fillAmount": 0.25}},
                {"type": "UIButton", "fields": {"onClick": [
                    {"target": {"ref": 1}, "operation": "Add", "args": [3]}]}}]}]}]})");
    host_test::TempDataFolder content;
    std::filesystem::create_directories(content.path() / "scenes");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadScene reads it.
    std::ofstream(content.path() / "scenes" / "hud.json") << doc.dump();
    engine.SetContentFolder(content.path());
    const auto errors = engine.LoadScene("hud");
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
    SceneObject* start = scene().Find("Start");
    ASSERT_NE(start, nullptr);
    // The button is anchored at the centre and moved down by 300, so its middle is at 960 - 300 =
    // 660.
    EXPECT_EQ(Names(host::UIHitTest({540, 660})), (std::vector<std::string>{"Start"}));
    EXPECT_FLOAT_EQ(start->GetComponent<host::UIImage>()->fillAmount, 0.25f);
    EXPECT_TRUE(host::ClickButton(*start));
    EXPECT_EQ(scene().Find("Manager")->GetComponent<ClickTarget>()->total, 3);
}

TEST_F(UITest, GroupAlphasMultiply) {
    SceneObject* outer = Make("Outer", canvasObject);
    outer->AddComponent<host::CanvasGroup>()->alpha = 0.5f;
    SceneObject* inner = Make("Inner", outer);
    auto* innerGroup = inner->AddComponent<host::CanvasGroup>();
    innerGroup->alpha = 0.5f;
    // The group on the object itself and the one above it both count: 0.5 * 0.5 = 0.25. Once the
    // inner group is disabled it no longer takes part, and the outer 0.5 is left.
    EXPECT_FLOAT_EQ(host::CanvasGroup::AlphaFor(*inner), 0.25f);
    innerGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(host::CanvasGroup::AlphaFor(*inner), 0.5f);
}

}  // namespace
