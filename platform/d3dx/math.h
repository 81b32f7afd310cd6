#pragma once
#include <cstdint>

#include "platform/render/types.h"

// Vector, matrix and plane helpers with the utility library's conventions: row vectors
// (a point is transformed as p x M), row-major 4x4 matrices (m[row][column]; the translation
// is row 3), left-handed coordinates, angles in radians.
namespace d3dx {

struct Vector2 {
    float x, y;
};

using Vector3 = render::Vector3;  // shared with the device layer

struct Vector4 {
    float x, y, z, w;
};

// Plane a x + b y + c z + d = 0; (a, b, c) is its normal.
struct Plane {
    float a, b, c, d;
};

using Matrix = render::Matrix;  // m[row][column]

// The small vector helpers are inline: software skinning calls them per vertex and bone.
inline Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator*(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }

inline float Vec3Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 Vec3Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Vec3Length(const Vector3& v);
// Unit vector along v; the zero vector stays (0, 0, 0).
Vector3 Vec3Normalize(const Vector3& v);
// (x, y, z, 1) x m, w kept.
inline Vector4 Vec3Transform(const Vector3& v, const Matrix& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2],
            v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + m.m[3][3]};
}
// (x, y, z, 1) x m, divided by the resulting w (IEEE division: w = 0 gives infinities).
inline Vector3 Vec3TransformCoord(const Vector3& v, const Matrix& m) {
    const Vector4 r = Vec3Transform(v, m);
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}
// (x, y, z, 0) x m: rotation and scale only.
inline Vector3 Vec3TransformNormal(const Vector3& v, const Matrix& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

Matrix MatrixIdentity();
// a x b: applying the result equals applying a, then b.
Matrix MatrixMultiply(const Matrix& a, const Matrix& b);
Matrix MatrixTranspose(const Matrix& m);
// False (out untouched) when m is singular (determinant exactly 0). determinant may be null.
bool MatrixInverse(const Matrix& m, Matrix* out, float* determinant);
float MatrixDeterminant(const Matrix& m);
Matrix MatrixScaling(float sx, float sy, float sz);
Matrix MatrixTranslation(float x, float y, float z);
Matrix MatrixRotationX(float angle);
Matrix MatrixRotationY(float angle);
Matrix MatrixRotationZ(float angle);
// Rotation about an axis through the origin; the axis is normalised first (a zero axis gives
// the identity).
Matrix MatrixRotationAxis(const Vector3& axis, float angle);
// Left-handed perspective, view volume width x height at the near plane; z maps near..far to 0..1.
Matrix MatrixPerspectiveLH(float width, float height, float zNear, float zFar);
// Left-handed perspective from the vertical field of view and aspect = width / height.
Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
// Left-handed view matrix. A look direction parallel to up (or eye == at) gives zero x and y
// axes, as the normalisation of a zero vector gives the zero vector; no NaN is produced.
Matrix MatrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up);

// Plane through three points, normal = normalise((p2 - p1) x (p3 - p1)), d = -normal . p1.
// Collinear points give the normal (0, 0, 0) and d = 0.
Plane PlaneFromPoints(const Vector3& p1, const Vector3& p2, const Vector3& p3);
// Divides a, b, c, d by |(a, b, c)|; a zero normal gives the zero plane.
Plane PlaneNormalize(const Plane& p);
float PlaneDotCoord(const Plane& p, const Vector3& v);

// Ray against triangle (v0, v1, v2), both sides. On a hit: *u, *v barycentric weights of v1 and
// v2 (the hit point is v0 + u (v1 - v0) + v (v2 - v0)) and *distance along dir in units of dir's
// length (>= 0). Any out pointer may be null.
bool IntersectTri(const Vector3& v0, const Vector3& v1, const Vector3& v2, const Vector3& origin, const Vector3& dir,
                  float* u, float* v, float* distance);

}  // namespace d3dx
