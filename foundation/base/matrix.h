#pragma once

// 4x4 float matrix, row-major: element (row r, column c) at m[4 * r + c], the memory layout of the
// render device's matrices. Zero when default-constructed.
class cLomar_MATRIX {
public:
    float m[16] = {};

    void SetIdentity();
    // this = this x other; other may be this matrix itself.
    void Multiply(const cLomar_MATRIX& other);
    // Scales the upper-left 3x3 part; the fourth row and column are unchanged.
    void Scale(float factor);
};
