/*
 * Operations on a row-major 4x4 matrix, done in place.
 */
#include "foundation/base/matrix.h"

void cLomar_MATRIX::SetIdentity() {
    // Indexes 0, 5, 10 and 15 form the diagonal, the only ones divisible by 5.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void cLomar_MATRIX::Multiply(const cLomar_MATRIX& other) {
    // The result is built in a temporary, so other may be this same matrix.
    float product[16];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m[4 * row + k] * other.m[4 * k + column];
            product[4 * row + column] = sum;
        }
    for (int i = 0; i < 16; ++i) m[i] = product[i];
}

void cLomar_MATRIX::Scale(float factor) {
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) m[4 * row + column] *= factor;
}
