/*
 * Pins the easing curves and their names. One table of curves with their midpoint values feeds the
 * value test, the name round trip and the size check of the registered names, so a new curve needs
 * a row there. Evaluate returns 0 and 1 at the ends but may leave that range in between, as the
 * Back and Elastic rows show.
 */
#include "host/tween/ease.h"

#include <gtest/gtest.h>

#include <string>

#include "host/core/registry.h"
#include "host/tween/tweens.h"

namespace {

using host::Ease;

// One row per curve. For example, InQuad gives 0.5 * 0.5 = 0.25 and OutQuad gives 1 - 0.25 = 0.75.
struct KeyPoint {
    Ease ease;
    float half;  // value at 0.5
};

// Values at the midpoint from the closed forms of each curve.
constexpr KeyPoint kKeyPoints[] = {
    {Ease::Linear, 0.5f},       {Ease::InSine, 0.29289f},      {Ease::OutSine, 0.70711f},
    {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},   {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},   {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},    {Ease::InCirc, 0.13397f},      {Ease::OutCirc, 0.86603f},
    {Ease::InOutCirc, 0.5f},    {Ease::InBack, -0.08770f},     {Ease::OutBack, 1.08770f},
    {Ease::InOutBack, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f}, {Ease::InBounce, 0.23438f},    {Ease::OutBounce, 0.76563f},
    {Ease::InOutBounce, 0.5f},
};

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndHitsItsMidpoint) {
    for (const KeyPoint& k : kKeyPoints) {
        const std::string name(host::EaseName(k.ease));
        // The ends are compared exactly, so no curve may leave a rounding error there; only the
        // midpoint gets a tolerance.
        EXPECT_EQ(host::Evaluate(k.ease, 0), 0.0f) << name;
        EXPECT_EQ(host::Evaluate(k.ease, 1), 1.0f) << name;
        EXPECT_NEAR(host::Evaluate(k.ease, 0.5f), k.half, 1e-4f) << name;
        // Progress outside 0..1 is clamped.
        EXPECT_EQ(host::Evaluate(k.ease, -0.5f), 0.0f) << name;
        EXPECT_EQ(host::Evaluate(k.ease, 2.0f), 1.0f) << name;
    }
}

TEST(EaseTest, InOutCurvesAreSymmetric) {
    for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutCirc,
                   Ease::InOutBack, Ease::InOutBounce}) {
        for (float t : {0.1f, 0.3f, 0.45f}) {
            // Mirrored points must add up to 1: for InOutQuad, 0.3 gives 2 * 0.09 = 0.18 and 0.7
            // gives 0.82.
            EXPECT_NEAR(host::Evaluate(e, t) + host::Evaluate(e, 1 - t), 1.0f, 1e-5f)
                << host::EaseName(e) << " at " << t;
        }
    }
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRefused) {
    for (const KeyPoint& k : kKeyPoints) {
        EXPECT_EQ(host::EaseFromName(host::EaseName(k.ease)), k.ease);
    }
    EXPECT_EQ(host::EaseFromName("InCirc"), Ease::InCirc);
    // Lookup is case-sensitive and reports failure as an empty optional.
    EXPECT_FALSE(host::EaseFromName("incirc").has_value());
    EXPECT_FALSE(host::EaseFromName("").has_value());
}

TEST(EaseTest, RegisteredNamesFollowTheEnumeration) {
    host::RegisterTweenTypes();
    const auto* names = host::Registry::Global().EnumNames(typeid(Ease));
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(names->size(), std::size(kKeyPoints));
    // The names are indexed by the enum's value, so their order must match the declaration.
    EXPECT_EQ((*names)[static_cast<int>(Ease::InOutSine)], "InOutSine");
    EXPECT_EQ(names->back(), "InOutBounce");
}

}  // namespace
