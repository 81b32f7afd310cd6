/*
 * 3D float vector arithmetic. The in-place operations modify *this, while +, - and * build new
 * vectors. The compound += and -= reuse Add, and the rotations finish through Set. Scaling and
 * normalising go through *=. The free distance functions project a point onto a line's parameter t
 * and measure the squared distance to the projected point.
 */
#include "foundation/base/vector3.h"

#include <cmath>
#include <numbers>

void cLomar_VECTOR3::Set(float newX, float newY, float newZ) {
    x = newX;
    y = newY;
    z = newZ;
}

cLomar_VECTOR3& cLomar_VECTOR3::Add(float dx, float dy, float dz) {
    x += dx;
    y += dy;
    z += dz;
    return *this;
}

cLomar_VECTOR3 cLomar_VECTOR3::operator+(const cLomar_VECTOR3& v) const { return {x + v.x, y + v.y, z + v.z}; }

cLomar_VECTOR3 cLomar_VECTOR3::operator-(const cLomar_VECTOR3& v) const { return {x - v.x, y - v.y, z - v.z}; }

cLomar_VECTOR3 cLomar_VECTOR3::operator*(float s) const { return {x * s, y * s, z * s}; }

cLomar_VECTOR3& cLomar_VECTOR3::operator+=(const cLomar_VECTOR3& v) { return Add(v.x, v.y, v.z); }

// Subtraction is Add with negated components.
cLomar_VECTOR3& cLomar_VECTOR3::operator-=(const cLomar_VECTOR3& v) { return Add(-v.x, -v.y, -v.z); }

cLomar_VECTOR3& cLomar_VECTOR3::operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

float cLomar_VECTOR3::Length() const { return std::sqrt(x * x + y * y + z * z); }

float cLomar_VECTOR3::Distance(const cLomar_VECTOR3& v) const { return (v - *this).Length(); }

void cLomar_VECTOR3::Abs() {
    x = std::fabs(x);
    y = std::fabs(y);
    z = std::fabs(z);
}

bool cLomar_VECTOR3::IsNear(const cLomar_VECTOR3& v, float tolerance) const {
    return std::fabs(x - v.x) <= tolerance && std::fabs(y - v.y) <= tolerance && std::fabs(z - v.z) <= tolerance;
}

// Scales by length / Length(); a zero vector gives NaN components.
void cLomar_VECTOR3::SetLength(float length) { *this *= length / Length(); }

// For a zero vector, 1 / 0 is infinite and 0 times infinity is NaN, so every component becomes
// NaN.
void cLomar_VECTOR3::Normalize() { *this *= 1.0f / Length(); }

// Rotates about the x axis by angle in radians; for example, (0, 1, 0) by pi/2 becomes (0, 0, 1).
void cLomar_VECTOR3::RotateX(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Set(x, y * c - z * s, z * c + y * s);
}

// Rotates about the y axis; for example, (1, 0, 0) by pi/2 becomes (0, 0, -1).
void cLomar_VECTOR3::RotateY(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Set(x * c + z * s, y, z * c - x * s);
}

// Rotates about the z axis; for example, (1, 0, 0) by pi/2 becomes (0, 1, 0).
void cLomar_VECTOR3::RotateZ(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Set(x * c - y * s, y * c + x * s, z);
}

// Rodrigues' rotation written out as the rotation matrix of the unit axis n.
void cLomar_VECTOR3::RotateAxis(const cLomar_VECTOR3& axis, float angle) {
    // The axis is normalised on a copy, so an axis of any non-zero length gives the same rotation.
    cLomar_VECTOR3 n = axis;
    n.Normalize();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // C is 1 - cos, the weight of the part along the axis in each matrix entry.
    const float C = 1.0f - c;
    Set((c + C * n.x * n.x) * x + (C * n.x * n.y - s * n.z) * y + (C * n.x * n.z + s * n.y) * z,
        (C * n.x * n.y + s * n.z) * x + (c + C * n.y * n.y) * y + (C * n.y * n.z - s * n.x) * z,
        (C * n.x * n.z - s * n.y) * x + (C * n.y * n.z + s * n.x) * y + (c + C * n.z * n.z) * z);
}

// atan2(x, z) measures from +z toward +x, and negative results get 2 pi added; for example, (1, 0,
// 0) gives pi/2 and (-1, 0, 0) gives 3 pi/2.
float cLomar_VECTOR3::GetHeading() const {
    const float heading = std::atan2(x, z);
    return heading < 0.0f ? heading + 2.0f * std::numbers::pi_v<float> : heading;
}

// All three components are computed from a and b before Set assigns, so *this may be passed as a
// or b.
void cLomar_VECTOR3::Cross(const cLomar_VECTOR3& a, const cLomar_VECTOR3& b) {
    Set(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float cLomar_VECTOR3::Dot(const cLomar_VECTOR3& v) const { return x * v.x + y * v.y + z * v.z; }

float cLomar_VECTOR3::LineDistanceSq(const cLomar_VECTOR3& linePoint, const cLomar_VECTOR3& lineDirection,
                                     float& t) const {
    return PointLineDistanceSq(*this, linePoint, lineDirection, t);
}

float cLomar_VECTOR3::SegmentDistanceSq(const cLomar_VECTOR3& segmentStart, const cLomar_VECTOR3& segmentDirection,
                                        float& t) const {
    return PointSegmentDistanceSq(*this, segmentStart, segmentDirection, t);
}

bool operator!=(const cLomar_VECTOR3& a, const cLomar_VECTOR3& b) { return a.x != b.x || a.y != b.y || a.z != b.z; }

namespace {

float DistanceSq(const cLomar_VECTOR3& a, const cLomar_VECTOR3& b) {
    const cLomar_VECTOR3 d = b - a;
    return d.Dot(d);
}

}  // namespace

// t is the projection parameter, so a + d * t is the nearest point on the line. Example: p (1, 1,
// 0), a at the origin and d (2, 0, 0) give t 0.5 and a squared distance of 1. A zero d divides by
// zero.
float PointLineDistanceSq(const cLomar_VECTOR3& p, const cLomar_VECTOR3& a, const cLomar_VECTOR3& d, float& t) {
    t = (p - a).Dot(d) / d.Dot(d);
    return DistanceSq(p, a + d * t);
}

// The returned t keeps its unclamped value; only the distance uses a or a + d when t lies outside
// (0, 1).
float PointSegmentDistanceSq(const cLomar_VECTOR3& p, const cLomar_VECTOR3& a, const cLomar_VECTOR3& d, float& t) {
    t = (p - a).Dot(d) / d.Dot(d);
    if (t <= 0.0f) return DistanceSq(p, a);
    if (t >= 1.0f) return DistanceSq(p, a + d);
    return DistanceSq(p, a + d * t);
}
