#include "game/flow/floating_money_label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/flow/color_manager.h"
#include "game/game_types.h"
#include "host/core/pools.h"
#include "host/engine_fixture.h"
#include "host/host_types.h"
#include "host/render/text3d.h"
#include "scene/despawn_to_pool.h"

namespace {

class FloatingMoneyLabelTest : public testing_support::EngineTest {
  protected:
    FloatingMoneyLabelTest() {
        host::RegisterHostTypes();
        RegisterGameTypes();
        auto* colors = Make("ColorManager")->AddComponent<ColorManager>();
        colors->_NormalMoneyCountColor = util::Color::White();
        colors->_ViralMoneyCountColor = {util::Color::Red(), util::Color::Green()};
        templ = engine.templates().CreateObject("MoneyLabel");
        templ->AddComponent<host::Text3D>();
        templ->AddComponent<DespawnToPool>();  // its pool left empty: the label names its own
        engine.templates().CreateObject("ViralMark", &templ->node());
    }

    void Show(util::Vec3 at, bool viral) {
        const FloatingMoneyLabel label(templ->node(), "3DPool", {4.5f, 5.75f});
        label.Show(at, 3, viral);
    }
    // The label on show, or nullptr once it is back in its pool.
    host::SceneObject* Shown() {
        host::SceneObject* found = nullptr;
        scene().VisitHierarchy(false, [&](host::SceneObject& o) {
            if (o.name() == "MoneyLabel" && o.activeInHierarchy()) found = &o;
            return found == nullptr;
        });
        return found;
    }

    host::SceneObject* templ = nullptr;
};

// Whatever its random timing, a label rises by at least 1.8 units, has faded out before it goes,
// and is back in the pool it came from within two seconds, ready for the next hit.
TEST_F(FloatingMoneyLabelTest, RisesFadesOutAndGoesBackToItsPool) {
    for (const bool viral : {false, true}) {
        SCOPED_TRACE(viral ? "viral" : "normal");
        Show({1, 2, 10}, viral);
        host::SceneObject* label = Shown();
        ASSERT_NE(label, nullptr);
        const auto* text = label->GetComponent<host::Text3D>();
        EXPECT_EQ(text->text, "$3.0");
        EXPECT_EQ(label->node().GetChild(0)->object().activeSelf(), viral);
        EXPECT_EQ(text->fontStyle, viral ? host::FontStyle::Bold : host::FontStyle::Normal);
        EXPECT_FLOAT_EQ(text->fontSizeMax, viral ? 5.75f : 4.5f);
        EXPECT_FLOAT_EQ(text->color.a, 1);
        float highest = label->node().position().y;
        float lastAlpha = text->color.a;
        int frames = 0;
        for (; frames < 130 && Shown() != nullptr; ++frames) {
            highest = std::max(highest, label->node().position().y);
            lastAlpha = text->color.a;
            Frames(1);
        }
        EXPECT_GE(highest, 2 + 1.8f);
        EXPECT_LT(lastAlpha, 0.05f);
        EXPECT_LE(frames, 121);  // 2 x its time of at most 1 s
        EXPECT_EQ(host::Pools::Current().InstanceCount("3DPool"), 1);
    }
}

// A viral label takes any of the viral colours, the last one too.
TEST_F(FloatingMoneyLabelTest, ViralLabelsTakeEveryViralColour) {
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        Show({0, 0, 0}, true);
        const util::Color c = Shown()->GetComponent<host::Text3D>()->color;
        seen.insert(c == util::Color::Red()     ? "red"
                    : c == util::Color::Green() ? "green"
                                                : "other");
        Frames(130);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"green", "red"}));
}

}  // namespace
