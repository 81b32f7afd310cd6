/*
 * Checks the matrix, vector, plane and ray-triangle helpers against values worked out by hand.
 * Matrices are built row by row with Rows and compared element by element within 1e-5. The
 * expected values follow the row-vector convention: translation sits in the bottom row, and
 * MatrixMultiply(a, b) applies a before b. Table-driven cases carry a label that is printed with
 * any mismatch.
 */
#include "platform/d3dx/math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace d3dx;

// Pi / 2 as a float, for quarter turns and a 90-degree field of view.
constexpr float kHalfPi = 1.5707963267948966f;

// Fills a matrix row by row from up to 16 values; any values not given stay 0.
Matrix Rows(std::initializer_list<float> values) {
    Matrix m{};
    int i = 0;
    for (float v : values) m.m[i / 4][i % 4] = v, ++i;
    return m;
}

// Compares element by element within 1e-5 and prints the label with the failing row and column.
void ExpectMatrixNear(const Matrix& actual, const Matrix& expected, const char* what) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 1e-5f) << what << " [" << r << "][" << c << "]";
}

void ExpectVectorNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST(D3dxMath, MatricesAgainstHandWorkedValues) {
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    // Worked checks: the product's row 0 is 1 x (1, 0, 0, 0) + 2 x (3, 1, 0, 0) = (7, 2, 0, 0). A
    // 90-degree fov at aspect 2 gives y scale cot 45 = 1, x scale 1 / 2, z 11 / 10 = 1.1 and w row
    // -1 x 11 / 10. A length-2 axis must be normalised, and a zero axis gives identity.
    struct Case {
        const char* what;
        Matrix actual, expected;
    } cases[] = {
        {"rotation x", MatrixRotationX(0.5f), Rows({1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1})},
        {"rotation y", MatrixRotationY(0.5f), Rows({c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1})},
        {"rotation z", MatrixRotationZ(0.5f), Rows({c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
        {"axis x equals rotation x", MatrixRotationAxis({2, 0, 0}, 0.5f), MatrixRotationX(0.5f)},
        {"axis -y", MatrixRotationAxis({0, -1, 0}, 0.5f), MatrixRotationY(-0.5f)},
        {"zero axis", MatrixRotationAxis({0, 0, 0}, 0.5f), MatrixIdentity()},
        {"scaling", MatrixScaling(2, 3, 4), Rows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1})},
        {"translation", MatrixTranslation(5, 6, 7), Rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1})},
        {"scale then translate", MatrixMultiply(MatrixScaling(2, 2, 2), MatrixTranslation(1, 0, 0)),
         Rows({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 0, 0, 1})},
        {"product",
         MatrixMultiply(Rows({1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
                        Rows({1, 0, 0, 0, 3, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})),
         Rows({7, 2, 0, 0, 3, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
        {"transpose", MatrixTranspose(Rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})),
         Rows({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16})},
        // 4/3 x 1 at near 1.5: x scale 2 n / w = 2.25, y scale 3, z = f / (f - n), w row n f / (n - f).
        {"perspective", MatrixPerspectiveLH(4.0f / 3.0f, 1.0f, 1.5f, 15000.0f),
         Rows({2.25f, 0, 0, 0, 0, 3, 0, 0, 0, 0, 15000.0f / 14998.5f, 1, 0, 0, 1.5f * 15000.0f / -14998.5f, 0})},
        {"perspective fov 90", MatrixPerspectiveFovLH(kHalfPi, 2.0f, 1.0f, 11.0f),
         Rows({0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.1f, 1, 0, 0, -1.1f, 0})},
        {"look along +z", MatrixLookAtLH({0, 0, 0}, {0, 0, 5}, {0, 1, 0}), MatrixIdentity()},
        // Eye at (1, 2, 3) looking along +x: view x = -z, view z = +x.
        {"look along +x", MatrixLookAtLH({1, 2, 3}, {2, 2, 3}, {0, 1, 0}),
         Rows({0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 3, -2, -1, 1})},
    };
    for (const Case& c : cases) ExpectMatrixNear(c.actual, c.expected, c.what);
}

TEST(D3dxMath, InverseAndSingularMatrices) {
    // Scale 2, 4, 8 has determinant 64; the rotation and translation leave it unchanged.
    Matrix m =
        MatrixMultiply(MatrixMultiply(MatrixScaling(2, 4, 8), MatrixRotationY(0.3f)), MatrixTranslation(1, 2, 3));
    Matrix inverse;
    float determinant = 0;
    ASSERT_TRUE(MatrixInverse(m, &inverse, &determinant));
    EXPECT_NEAR(determinant, 64.0f, 1e-3f);
    ExpectMatrixNear(MatrixMultiply(m, inverse), MatrixIdentity(), "m x inverse");

    Matrix untouched = MatrixTranslation(9, 9, 9);
    // A zero scale, the all-zero matrix, and a matrix whose second row is twice the first.
    const Matrix singular[] = {MatrixScaling(1, 0, 1), Matrix{},
                               Rows({1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1})};
    // A failed inverse must report determinant 0 and leave out unwritten.
    for (const Matrix& s : singular) {
        Matrix out = untouched;
        EXPECT_FALSE(MatrixInverse(s, &out, &determinant));
        EXPECT_EQ(determinant, 0.0f);
        ExpectMatrixNear(out, untouched, "failed inverse leaves out alone");
    }
}

TEST(D3dxMath, VectorsAndPlanes) {
    ExpectVectorNear(Vec3Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1}, "x cross y");
    // 4 - 10 + 18 = 12, exact in float.
    EXPECT_EQ(Vec3Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
    ExpectVectorNear(Vec3Normalize({3, 0, 4}), {0.6f, 0, 0.8f}, "normalise");
    ExpectVectorNear(Vec3Normalize({0, 0, 0}), {0, 0, 0}, "zero vector stays zero");

    // In row-vector order: a quarter turn about z first, then a move of 10 along x.
    Matrix m = MatrixMultiply(MatrixRotationZ(kHalfPi), MatrixTranslation(10, 0, 0));
    ExpectVectorNear(Vec3TransformCoord({1, 0, 0}, m), {10, 1, 0}, "point: rotated then moved");
    ExpectVectorNear(Vec3TransformNormal({1, 0, 0}, m), {0, 1, 0}, "direction: rotated only");
    // The perspective matrix copies view z into w, so z = 10 gives w = 10.
    Vector4 w = Vec3Transform({0, 0, 10}, MatrixPerspectiveLH(2, 2, 1, 100));
    EXPECT_NEAR(w.w, 10.0f, 1e-5f);
    // At z = 100 the z row gives 100 x 100 / 99 - 100 / 99 = 100, which divided by w = 100 is 1.
    ExpectVectorNear(Vec3TransformCoord({0, 0, 100}, MatrixPerspectiveLH(2, 2, 1, 100)), {0, 0, 1}, "far plane -> z 1");

    // All three points have y = 2, and (b - a) x (c - a) = (0, 1, 0), so the plane is y - 2 = 0.
    Plane p = PlaneFromPoints({0, 2, 0}, {0, 2, 1}, {1, 2, 0});
    EXPECT_NEAR(p.b, 1.0f, 1e-6f);
    EXPECT_NEAR(p.d, -2.0f, 1e-6f);
    // The signed distance of y = 7 from the plane y = 2.
    EXPECT_NEAR(PlaneDotCoord(p, {5, 7, 5}), 5.0f, 1e-6f);
    // All four terms are divided by the normal's length, 2.
    Plane q = PlaneNormalize({0, 0, 2, 4});
    EXPECT_EQ(q.c, 1.0f);
    EXPECT_EQ(q.d, 2.0f);
    // A zero normal has no length to divide by; the result must still come out with d 0.
    Plane zero = PlaneNormalize({0, 0, 0, 3});
    EXPECT_EQ(zero.d, 0.0f);
    // Collinear points give a zero cross product, yet the plane must hold no NaN.
    Plane collinear = PlaneFromPoints({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    EXPECT_EQ(collinear.a, 0.0f);
    EXPECT_FALSE(std::isnan(collinear.d));
}

TEST(D3dxMath, LookAtParallelToUpGivesNoNaN) {
    // Looking straight along the up vector makes the side axis zero; the matrix must stay free of
    // NaN.
    Matrix m = MatrixLookAtLH({0, 0, 0}, {0, 5, 0}, {0, 1, 0});
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_FALSE(std::isnan(m.m[r][c]));
    EXPECT_EQ(m.m[0][0], 0.0f);  // x axis is zero
    EXPECT_EQ(m.m[1][2], 1.0f);  // z axis is the look direction
}

TEST(D3dxMath, IntersectTriBothSides) {
    // The triangle lies in the y = 0 plane, and u weights b while v weights c. A hit at (0.25, 0,
    // 0.5) is therefore u 0.5, v 0.25, and the distance is measured in units of dir.
    const Vector3 a{0, 0, 0}, b{0, 0, 1}, c{1, 0, 0};
    struct Case {
        const char* what;
        Vector3 origin, dir;
        bool hit;
        float u, v, distance;
    } cases[] = {
        {"from above", {0.25f, 5, 0.5f}, {0, -2, 0}, true, 0.5f, 0.25f, 2.5f},
        {"from below", {0.25f, -1, 0.5f}, {0, 1, 0}, true, 0.5f, 0.25f, 1.0f},
        {"on a corner", {0, 1, 0}, {0, -1, 0}, true, 0, 0, 1.0f},
        {"outside", {0.8f, 1, 0.8f}, {0, -1, 0}, false, 0, 0, 0},
        {"behind the origin", {0.25f, 1, 0.5f}, {0, 1, 0}, false, 0, 0, 0},
        {"parallel", {0.25f, 0, -1}, {0, 0, 1}, false, 0, 0, 0},
        {"zero direction", {0.25f, 1, 0.5f}, {0, 0, 0}, false, 0, 0, 0},
    };
    // Hits from either side count, a hit on a corner counts as inside, and a miss only has to
    // return false.
    for (const Case& t : cases) {
        // -1 marks the outputs; they are read only when a hit is expected.
        float u = -1, v = -1, d = -1;
        ASSERT_EQ(IntersectTri(a, b, c, t.origin, t.dir, &u, &v, &d), t.hit) << t.what;
        if (!t.hit) continue;
        EXPECT_NEAR(u, t.u, 1e-6f) << t.what;
        EXPECT_NEAR(v, t.v, 1e-6f) << t.what;
        EXPECT_NEAR(d, t.distance, 1e-6f) << t.what;
    }
}

}  // namespace
