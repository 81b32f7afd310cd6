/*
 * Checks the angle helpers AngleDifference and Approach on tables of degree values.
 */
#include "foundation/base/scalar.h"

#include <gtest/gtest.h>

namespace {

TEST(Scalar, AngleDifferenceReducesToMinus180Exclusive180Inclusive) {
    const struct {
        float a, b, difference;
    } cases[] = {
        {170, -170, 20}, {-170, 170, -20}, {0, 180, 180}, {0, -180, 180},
        {10, 30, 20},    {350, 10, 20},    {0, 540, 180}, {45, 45, 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(AngleDifference(c.a, c.b), c.difference, 1e-3f) << c.a << " -> " << c.b;
}

TEST(Scalar, ApproachStopsAtTarget) {
    const struct {
        float value, target, step, result;
    } cases[] = {
        {5, 3, 10, 3}, {3, 5, 1, 4}, {4.5f, 5, 1, 5}, {5, 5, 1, 5}, {10, 3, 2, 8}, {-1, 0, 0.25f, -0.75f},
    };
    for (const auto& c : cases) {
        float value = c.value;
        Approach(value, c.target, c.step);
        EXPECT_EQ(value, c.result) << c.value << " toward " << c.target << " by " << c.step;
    }
}

}  // namespace
