#include "game/track/like_item.h"

#include <gtest/gtest.h>

#include "game/player/player_fixture.h"
#include "game/track/mesh_size_measure.h"
#include "host/pools.h"

namespace {

class LikeItemTest : public player_test::PlayerTest {
  protected:
    void SetUp() override {
        Build(3);
        for (int d = 0; d < 10; ++d) {
            host::SceneObject* t = engine.templates().CreateObject("Digit" + std::to_string(d));
            t->AddComponent<Number>()->_Value = d;
            t->AddComponent<MeshSizeMeasure>()->size = {1, 1, 0};
            player->_NumberTemplates.emplace_back(t->GetComponent<Number>());
        }
        host::SceneObject* itemObject = Make("Item");
        item = itemObject->AddComponent<LikeItem>();
        item->_DigitParent = &Make("Digits", itemObject)->node();
        item->_Count = -25;
        Frames(1);
    }
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (const auto& ref : item->_NumbersInUse)
            out.push_back(ref.get()->_Value);
        return out;
    }
    LikeItem* item = nullptr;
};

TEST_F(LikeItemTest, ShowsTheMagnitudeWithThePlayersDigitsAndPool) {
    EXPECT_EQ(Shown(), (std::vector<int>{2, 5}));
    EXPECT_EQ(item->_Count, -25);
    EXPECT_TRUE(item->IsNegative());
    EXPECT_TRUE(
        engine.Service<host::Pools>().IsSpawned(item->_NumbersInUse[0].get()->gameObject()));
    item->_Count = 5;
    item->SetNumberModels();
    EXPECT_EQ(Shown(), std::vector<int>{5});
}

}  // namespace
