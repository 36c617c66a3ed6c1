/*
 * Checks the lookup of a material by colour name, which pairs two parallel lists by index.
 */
#include "game/player/material_with_string.h"

#include <gtest/gtest.h>

#include "host/engine_fixture.h"

namespace {

class MaterialWithStringTest : public testing_support::EngineTest {};

TEST_F(MaterialWithStringTest, FindsTheFirstExactNameAfterRemovingWhiteSpace) {
    auto* lookup = Make("Mats")->AddComponent<MaterialWithString>();
    auto red = std::make_shared<host::Material>();
    auto red2 = std::make_shared<host::Material>();
    lookup->_ColorNames = {"Blue", "DarkRed", "DarkRed"};
    lookup->_Mats = {std::make_shared<host::Material>(), red, red2};
    // White space goes from the middle as well as the ends, giving "DarkRed"; index 1 wins over
    // the duplicate at 2. Case still matters.
    EXPECT_EQ(lookup->GetMaterialForName(" Dark Red\t"), red);
    EXPECT_EQ(lookup->GetMaterialForName("darkred"), nullptr);
    lookup->_ColorNames.push_back("Green");  // no material at that index
    EXPECT_EQ(lookup->GetMaterialForName("Green"), nullptr);
}

}  // namespace
