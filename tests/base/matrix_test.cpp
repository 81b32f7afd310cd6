/*
 * Tests cLomar_MATRIX, a 4x4 float matrix stored row by row in m, with the translation in the last
 * row. The tests cover the identity, in-place multiplication, and scaling.
 */
#include "foundation/base/matrix.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Copies the values row by row into m.
cLomar_MATRIX Make(std::initializer_list<float> values) {
    cLomar_MATRIX matrix;
    std::copy(values.begin(), values.end(), matrix.m);
    return matrix;
}

void ExpectEqual(const cLomar_MATRIX& actual, const cLomar_MATRIX& expected) {
    // Exact comparison is enough because every product here is of small integers.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(actual.m[i], expected.m[i]) << "row " << i / 4 << " column " << i % 4;
}

// The last row 5, 6, 7, 1 holds a translation.
const cLomar_MATRIX SAMPLE = Make({1, 2, 0, 0,  //
                                   3, 4, 0, 0,  //
                                   0, 0, 1, 0,  //
                                   5, 6, 7, 1});

TEST(Matrix, IdentityIsNeutral) {
    cLomar_MATRIX product;
    product.SetIdentity();
    product.Multiply(SAMPLE);
    ExpectEqual(product, SAMPLE);
    cLomar_MATRIX identity;
    identity.SetIdentity();
    product.Multiply(identity);
    ExpectEqual(product, SAMPLE);
}

// Multiplying a matrix by itself must give the correct square. For example, the last row is 5*1 +
// 6*3 + 5 = 28, then 5*2 + 6*4 + 6 = 40, then 7 + 7 = 14.
TEST(Matrix, MultiplyIsRowByColumnAndMayUseItself) {
    cLomar_MATRIX square = SAMPLE;
    square.Multiply(square);
    ExpectEqual(square, Make({7, 10, 0, 0,   //
                              15, 22, 0, 0,  //
                              0, 0, 1, 0,    //
                              28, 40, 14, 1}));
}

// The translation row 5, 6, 7 stays unscaled.
TEST(Matrix, ScaleTouchesOnlyUpperLeft3x3) {
    cLomar_MATRIX scaled = SAMPLE;
    scaled.Scale(2);
    ExpectEqual(scaled, Make({2, 4, 0, 0,  //
                              6, 8, 0, 0,  //
                              0, 0, 2, 0,  //
                              5, 6, 7, 1}));
}

}  // namespace
