/*
 * Checks cLomar_VECTOR3 against hand-worked values within a tolerance of 1e-5. The tests cover
 * heading, rotations, arithmetic, length and products, the near test, and the distance from a
 * point to a line and to a segment.
 */
#include "foundation/base/vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float TOLERANCE = 1e-5f;

void ExpectNear(const cLomar_VECTOR3& actual, const cLomar_VECTOR3& expected) {
    EXPECT_TRUE(actual.IsNear(expected, TOLERANCE))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") expected (" << expected.x << ", " << expected.y
        << ", " << expected.z << ")";
}

TEST(Vector3, HeadingIsAtan2OfXAndZInZeroToTwoPi) {
    const struct {
        cLomar_VECTOR3 v;
        float heading;
    } cases[] = {
        {{0, 0, 1}, 0.0f},        {{1, 0, 0}, PI / 2}, {{0, 0, -1}, PI},
        {{-1, 0, 0}, 3 * PI / 2}, {{0, 0, 0}, 0.0f},   {{1, 5, 1}, PI / 4},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.v.GetHeading(), c.heading, TOLERANCE) << c.v.x << "," << c.v.z;
}

TEST(Vector3, QuarterTurnsAboutEachAxis) {
    cLomar_VECTOR3 v(0, 1, 0);
    // A quarter turn takes y to z about the X axis and x to y about the Z axis.
    v.RotateX(PI / 2);
    ExpectNear(v, {0, 0, 1});
    v.Set(0, 0, 1);
    v.RotateY(PI / 2);  // turns the heading from 0 to pi/2
    ExpectNear(v, {1, 0, 0});
    v.Set(1, 0, 0);
    v.RotateZ(PI / 2);
    ExpectNear(v, {0, 1, 0});
}

TEST(Vector3, RotateAxisAgreesWithAxisRotations) {
    const cLomar_VECTOR3 points[] = {{1, 2, 3}, {-4, 0.5f, 2}, {0, 0, -7}};
    for (const cLomar_VECTOR3& p : points)
        for (float angle : {0.3f, 1.0f, -2.5f}) {
            cLomar_VECTOR3 aboutAxis = p, expected = p;
            // The axis is used as a direction only, so (2, 0, 0) gives the same turn as RotateX.
            aboutAxis.RotateAxis({2, 0, 0}, angle);
            expected.RotateX(angle);
            ExpectNear(aboutAxis, expected);
            aboutAxis = expected = p;
            aboutAxis.RotateAxis({0, -3, 0}, angle);  // the axis's direction sets the sense
            expected.RotateY(-angle);
            ExpectNear(aboutAxis, expected);
        }
    cLomar_VECTOR3 v(1, 0, 0);
    const cLomar_VECTOR3 diagonal(1, 1, 1);
    // A third of a turn about (1, 1, 1) takes x to y.
    v.RotateAxis(diagonal, 2 * PI / 3);  // a third of a turn about (1, 1, 1) cycles the axes
    ExpectNear(v, {0, 1, 0});
    // diagonal must still equal (1, 1, 1) after the rotation.
    EXPECT_FALSE(diagonal != cLomar_VECTOR3(1, 1, 1));
}

TEST(Vector3, ArithmeticLengthAndProducts) {
    cLomar_VECTOR3 a(3, 4, 0), b(1, -2, 2);
    ExpectNear(a + b, {4, 2, 2});
    ExpectNear(a - b, {2, 6, -2});
    ExpectNear(b * 2, {2, -4, 4});
    EXPECT_FLOAT_EQ(a.Length(), 5);
    EXPECT_FLOAT_EQ(a.Distance(b), std::sqrt(4.0f + 36 + 4));
    EXPECT_FLOAT_EQ(a.Dot(b), -5);
    cLomar_VECTOR3 c;
    c.Cross({1, 0, 0}, {0, 1, 0});
    ExpectNear(c, {0, 0, 1});
    c.Cross(a, b);
    // (3, 4, 0) × (1, -2, 2) = (4·2 − 0·(−2), 0·1 − 3·2, 3·(−2) − 4·1) = (8, −6, −10).
    ExpectNear(c, {8, -6, -10});
    // SetLength scales (3, 4, 0), whose length is 5, by 2 to reach length 10.
    a.SetLength(10);
    ExpectNear(a, {6, 8, 0});
    a.Normalize();
    ExpectNear(a, {0.6f, 0.8f, 0});
    b.Abs();
    ExpectNear(b, {1, 2, 2});
    (b += {1, 1, 1}) *= 2;
    ExpectNear(b, {4, 6, 6});
    b -= {4, 6, 6};
    EXPECT_FALSE(b != cLomar_VECTOR3());
    // != compares exactly, so a change of 1e-7 in z already counts as different.
    EXPECT_TRUE(b.Add(0, 0, 1e-7f) != cLomar_VECTOR3());
}

TEST(Vector3, IsNearComparesEachComponentInclusively) {
    const cLomar_VECTOR3 v(1, 2, 3);
    // Each component may differ by up to 0.5 inclusive. Differences of 0.75 fail, whichever
    // component holds them.
    EXPECT_TRUE(v.IsNear({1.5f, 2.5f, 2.5f}, 0.5f));
    EXPECT_FALSE(v.IsNear({1, 2, 3.75f}, 0.5f));
    EXPECT_FALSE(v.IsNear({0.25f, 2, 3}, 0.5f));
}

TEST(Vector3, PointToLineAndSegment) {
    const cLomar_VECTOR3 a(0, 0, 0), d(10, 0, 0);
    const struct {
        cLomar_VECTOR3 p;
        float t;
        float segmentSq;  // to a when t <= 0, to a + d when t >= 1
        float lineSq;
    } cases[] = {
        {{5, 3, 0}, 0.5f, 9, 9},
        {{-2, 1, 0}, -0.2f, 5, 1},
        {{13, 4, 0}, 1.3f, 25, 16},
        {{10, 0, 2}, 1.0f, 4, 4},
    };
    for (const auto& c : cases) {
        float t = 0;
        EXPECT_NEAR(c.p.SegmentDistanceSq(a, d, t), c.segmentSq, TOLERANCE) << c.p.x;
        EXPECT_NEAR(t, c.t, TOLERANCE);
        t = 0;
        EXPECT_NEAR(PointLineDistanceSq(c.p, a, d, t), c.lineSq, TOLERANCE) << c.p.x;
        EXPECT_NEAR(t, c.t, TOLERANCE);
    }
}

}  // namespace
