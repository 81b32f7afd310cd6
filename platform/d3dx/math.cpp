/*
 * Implements the vector, matrix and plane routines of math.h under its row-vector, row-major
 * convention, so translation sits in row 3 and each rotation places its sine terms to suit p x M.
 * Determinant and inverse share one cofactor routine that computes the 2x2 minors of the top two
 * and bottom two rows once. The two projection builders share one helper. Degenerate inputs (zero
 * vectors, zero normals, singular matrices) yield zero or identity results, or false, rather than
 * a division by zero.
 */
#include "platform/d3dx/math.h"

#include <cmath>

namespace d3dx {

float Vec3Length(const Vector3& v) { return std::sqrt(Vec3Dot(v, v)); }

Vector3 Vec3Normalize(const Vector3& v) {
    float length = Vec3Length(v);
    // Only an exact zero length is special-cased; any nonzero length, however tiny, is divided by.
    if (length == 0.0f) return {0.0f, 0.0f, 0.0f};
    return {v.x / length, v.y / length, v.z / length};
}

Matrix MatrixIdentity() { return Matrix::Identity(); }

Matrix MatrixMultiply(const Matrix& a, const Matrix& b) { return render::Multiply(a, b); }

Matrix MatrixTranspose(const Matrix& m) {
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m.m[j][i];
    return r;
}

namespace {

// Cofactor expansion: adjugate in *adjugate (may be null), determinant returned.
float Adjugate(const Matrix& m, Matrix* adjugate) {
    const float* a = &m.m[0][0];
    float s0 = a[0] * a[5] - a[4] * a[1], s1 = a[0] * a[6] - a[4] * a[2];
    float s2 = a[0] * a[7] - a[4] * a[3], s3 = a[1] * a[6] - a[5] * a[2];
    float s4 = a[1] * a[7] - a[5] * a[3], s5 = a[2] * a[7] - a[6] * a[3];
    float c5 = a[10] * a[15] - a[14] * a[11], c4 = a[9] * a[15] - a[13] * a[11];
    float c3 = a[9] * a[14] - a[13] * a[10], c2 = a[8] * a[15] - a[12] * a[11];
    float c1 = a[8] * a[14] - a[12] * a[10], c0 = a[8] * a[13] - a[12] * a[9];
    float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // The adjugate is built from the same minors, so the inverse needs only one more division.
    if (adjugate) {
        float* r = &adjugate->m[0][0];
        r[0] = a[5] * c5 - a[6] * c4 + a[7] * c3;
        r[1] = -a[1] * c5 + a[2] * c4 - a[3] * c3;
        r[2] = a[13] * s5 - a[14] * s4 + a[15] * s3;
        r[3] = -a[9] * s5 + a[10] * s4 - a[11] * s3;
        r[4] = -a[4] * c5 + a[6] * c2 - a[7] * c1;
        r[5] = a[0] * c5 - a[2] * c2 + a[3] * c1;
        r[6] = -a[12] * s5 + a[14] * s2 - a[15] * s1;
        r[7] = a[8] * s5 - a[10] * s2 + a[11] * s1;
        r[8] = a[4] * c4 - a[5] * c2 + a[7] * c0;
        r[9] = -a[0] * c4 + a[1] * c2 - a[3] * c0;
        r[10] = a[12] * s4 - a[13] * s2 + a[15] * s0;
        r[11] = -a[8] * s4 + a[9] * s2 - a[11] * s0;
        r[12] = -a[4] * c3 + a[5] * c1 - a[6] * c0;
        r[13] = a[0] * c3 - a[1] * c1 + a[2] * c0;
        r[14] = -a[12] * s3 + a[13] * s1 - a[14] * s0;
        r[15] = a[8] * s3 - a[9] * s1 + a[10] * s0;
    }
    return det;
}

}  // namespace

float MatrixDeterminant(const Matrix& m) { return Adjugate(m, nullptr); }

bool MatrixInverse(const Matrix& m, Matrix* out, float* determinant) {
    Matrix adjugate;
    float det = Adjugate(m, &adjugate);
    if (determinant) *determinant = det;
    // An infinite or NaN determinant is rejected as well as zero. *determinant is always written,
    // but out only on success.
    if (det == 0.0f || !std::isfinite(det)) return false;
    float inv = 1.0f / det;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out->m[i][j] = adjugate.m[i][j] * inv;
    return true;
}

Matrix MatrixScaling(float sx, float sy, float sz) {
    Matrix r = Matrix::Identity();
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    r.m[2][2] = sz;
    return r;
}

Matrix MatrixTranslation(float x, float y, float z) {
    Matrix r = Matrix::Identity();
    // With row vectors, the translation goes in row 3: (x, y, z, 1) x M adds it to the point.
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

Matrix MatrixRotationX(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    Matrix r = Matrix::Identity();
    r.m[1][1] = c;
    // With p x M, row 1 is the image of the y axis. At 90 degrees it becomes (0, 0, 1), so y turns
    // toward z.
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

Matrix MatrixRotationY(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    Matrix r = Matrix::Identity();
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

Matrix MatrixRotationZ(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    Matrix r = Matrix::Identity();
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

Matrix MatrixRotationAxis(const Vector3& axis, float angle) {
    Vector3 n = Vec3Normalize(axis);
    // A zero axis normalises to zero, and the identity is returned instead of a collapsed matrix.
    if (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f) return Matrix::Identity();
    float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    Matrix r = Matrix::Identity();
    r.m[0][0] = t * n.x * n.x + c;
    r.m[0][1] = t * n.x * n.y + s * n.z;
    r.m[0][2] = t * n.x * n.z - s * n.y;
    r.m[1][0] = t * n.x * n.y - s * n.z;
    r.m[1][1] = t * n.y * n.y + c;
    r.m[1][2] = t * n.y * n.z + s * n.x;
    r.m[2][0] = t * n.x * n.z + s * n.y;
    r.m[2][1] = t * n.y * n.z - s * n.x;
    r.m[2][2] = t * n.z * n.z + c;
    return r;
}

namespace {

// Maps view z to z * far/(far - near) + near*far/(near - far), with w = z. For near 1, far 10: z =
// 1 gives 0 and z = 10 gives 100/9 - 10/9 = 10, and 10 / w (10) = 1.
Matrix PerspectiveFromScales(float xScale, float yScale, float zNear, float zFar) {
    Matrix r{};
    r.m[0][0] = xScale;
    r.m[1][1] = yScale;
    r.m[2][2] = zFar / (zFar - zNear);
    r.m[2][3] = 1.0f;
    r.m[3][2] = zNear * zFar / (zNear - zFar);
    return r;
}

}  // namespace

Matrix MatrixPerspectiveLH(float width, float height, float zNear, float zFar) {
    // A scale of 2 near / width maps the near-plane width onto -1..1.
    return PerspectiveFromScales(2.0f * zNear / width, 2.0f * zNear / height, zNear, zFar);
}

Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
    // A 90-degree fovY gives tan(45 degrees) = 1, so yScale is 1; with aspect 2, xScale becomes
    // 0.5.
    float yScale = 1.0f / std::tan(fovY / 2.0f);
    return PerspectiveFromScales(yScale / aspect, yScale, zNear, zFar);
}

Matrix MatrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up) {
    Vector3 zAxis = Vec3Normalize(at - eye);
    Vector3 xAxis = Vec3Normalize(Vec3Cross(up, zAxis));
    // The cross product of two orthogonal unit vectors is already unit length, so yAxis is not
    // normalised.
    Vector3 yAxis = Vec3Cross(zAxis, xAxis);
    Matrix r = Matrix::Identity();
    const Vector3 axes[3] = {xAxis, yAxis, zAxis};
    for (int c = 0; c < 3; ++c) {
        r.m[0][c] = axes[c].x;
        r.m[1][c] = axes[c].y;
        r.m[2][c] = axes[c].z;
        // Columns hold the camera axes, and row 3 holds -axis . eye, so the eye maps to the
        // origin.
        r.m[3][c] = -Vec3Dot(axes[c], eye);
    }
    return r;
}

Plane PlaneFromPoints(const Vector3& p1, const Vector3& p2, const Vector3& p3) {
    // The normal follows the winding p1 to p2 to p3 through the cross product; reversing the
    // points flips the normal and d.
    Vector3 n = Vec3Normalize(Vec3Cross(p2 - p1, p3 - p1));
    return {n.x, n.y, n.z, -Vec3Dot(n, p1)};
}

Plane PlaneNormalize(const Plane& p) {
    float length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
    if (length == 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
    return {p.a / length, p.b / length, p.c / length, p.d / length};
}

// Signed value whose sign tells the side of the plane; it is a true distance only when the plane
// is normalised.
float PlaneDotCoord(const Plane& p, const Vector3& v) { return p.a * v.x + p.b * v.y + p.c * v.z + p.d; }

}  // namespace d3dx
