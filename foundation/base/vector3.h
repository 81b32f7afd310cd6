#pragma once

// Three-component float vector: position, direction, velocity or scale. Angles are radians.
// A heading is measured in the x-z plane, 0 facing +z (see GetHeading).
class cLomar_VECTOR3 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    cLomar_VECTOR3() = default;
    cLomar_VECTOR3(float x, float y, float z) : x(x), y(y), z(z) {}

    void Set(float newX, float newY, float newZ);
    cLomar_VECTOR3& Add(float dx, float dy, float dz);

    cLomar_VECTOR3 operator+(const cLomar_VECTOR3& v) const;
    cLomar_VECTOR3 operator-(const cLomar_VECTOR3& v) const;
    cLomar_VECTOR3 operator*(float s) const;
    cLomar_VECTOR3& operator+=(const cLomar_VECTOR3& v);
    cLomar_VECTOR3& operator-=(const cLomar_VECTOR3& v);
    cLomar_VECTOR3& operator*=(float s);

    float Length() const;
    float Distance(const cLomar_VECTOR3& v) const;  // length of v - this
    void Abs();
    // True when every component differs from v's by at most tolerance (in absolute value).
    bool IsNear(const cLomar_VECTOR3& v, float tolerance) const;
    // SetLength and Normalize divide by Length(): the vector must not be zero.
    void SetLength(float length);
    void Normalize();

    void RotateX(float angle);
    void RotateY(float angle);
    void RotateZ(float angle);
    // Rotation about an axis of any non-zero length, in the sense of RotateX/Y/Z.
    void RotateAxis(const cLomar_VECTOR3& axis, float angle);
    // atan2(x, z) in [0, 2*pi); 0 for the zero vector.
    float GetHeading() const;

    void Cross(const cLomar_VECTOR3& a, const cLomar_VECTOR3& b);  // this = a x b
    float Dot(const cLomar_VECTOR3& v) const;

    // Squared distances from this point; see PointLineDistanceSq and PointSegmentDistanceSq.
    float LineDistanceSq(const cLomar_VECTOR3& linePoint, const cLomar_VECTOR3& lineDirection, float& t) const;
    float SegmentDistanceSq(const cLomar_VECTOR3& segmentStart, const cLomar_VECTOR3& segmentDirection, float& t) const;
};

// True when any component differs (exact float comparison).
bool operator!=(const cLomar_VECTOR3& a, const cLomar_VECTOR3& b);

// Squared distance from p to the line a + t d (d non-zero); t = ((p - a) . d) / (d . d) is written out.
float PointLineDistanceSq(const cLomar_VECTOR3& p, const cLomar_VECTOR3& a, const cLomar_VECTOR3& d, float& t);
// Squared distance from p to the segment a .. a + d. t is written out as on the line, unclamped;
// the distance is to a when t <= 0 and to a + d when t >= 1.
float PointSegmentDistanceSq(const cLomar_VECTOR3& p, const cLomar_VECTOR3& a, const cLomar_VECTOR3& d, float& t);
