#pragma once
// Small vector and matrix types of the art generator. Matrices follow the .x convention: row
// vectors, v' = v * M, translation in the fourth row.
#include <cmath>

namespace worldart {

constexpr float kPi = 3.14159265358979f;
inline float Radians(float degrees) { return degrees * kPi / 180.0f; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 Mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline Vec3 Normalize(Vec3 a) {
    float l = Length(a);
    return l > 0 ? a * (1.0f / l) : Vec3{0, 1, 0};
}

struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};
Mat4 operator*(const Mat4& a, const Mat4& b);
Mat4 Translate(Vec3 t);
Mat4 Scale(Vec3 s);
Mat4 RotateX(float radians);
Mat4 RotateY(float radians);
Mat4 RotateZ(float radians);
// Rotation about x, then y, then z (degrees), as a frame turns a part.
Mat4 RotateXYZ(Vec3 degrees);
Vec3 TransformPoint(Vec3 p, const Mat4& m);
// Normals under a matrix whose 3x3 part may scale unevenly (inverse transpose), normalised.
Vec3 TransformNormal(Vec3 n, const Mat4& m);

}  // namespace worldart
