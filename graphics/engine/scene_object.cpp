// The scene-object base: placement, axes, scale and flags.
#include "graphics/engine/scene_object.h"

#include <cmath>

#include "platform/d3dx/math.h"

namespace {

constexpr float kDegenerateLength = 1e-12f;  // squared length below which a vector has no direction

cLomar_VECTOR3 Row(const render::Matrix& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2]}; }

// Axes are written with w 0 and the position with w 1, which keeps the matrix's last column
// affine.
void SetRow(render::Matrix* m, int row, const cLomar_VECTOR3& v, float w) {
    m->m[row][0] = v.x;
    m->m[row][1] = v.y;
    m->m[row][2] = v.z;
    m->m[row][3] = w;
}

float LengthSq(const cLomar_VECTOR3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

cLomar_VECTOR3 Cross(const cLomar_VECTOR3& a, const cLomar_VECTOR3& b) {
    cLomar_VECTOR3 r;
    r.Cross(a, b);
    return r;
}

// v without its component along the unit vector n.
cLomar_VECTOR3 Perpendicular(const cLomar_VECTOR3& v, const cLomar_VECTOR3& n) { return v - n * v.Dot(n); }

}  // namespace

cTavik_SCENE_OBJECT::cTavik_SCENE_OBJECT(int objectType) : type(objectType) {}

bool cTavik_SCENE_OBJECT::GetFactorColor(int, uint32_t*) { return false; }

void cTavik_SCENE_OBJECT::Render(int) {}

// Moves in world space; the object's own axes play no part.
void cTavik_SCENE_OBJECT::MoveXYZ(float dx, float dy, float dz) {
    transform.m[3][0] += dx;
    transform.m[3][1] += dy;
    transform.m[3][2] += dz;
}

cLomar_VECTOR3 cTavik_SCENE_OBJECT::Move(const cLomar_VECTOR3& d) {
    MoveXYZ(d.x, d.y, d.z);
    return d;
}

void cTavik_SCENE_OBJECT::SetPositionXYZ(float x, float y, float z) { SetRow(&transform, 3, {x, y, z}, 1.0f); }

void cTavik_SCENE_OBJECT::SetPosition(const cLomar_VECTOR3& p) { SetPositionXYZ(p.x, p.y, p.z); }

void cTavik_SCENE_OBJECT::GetPosition(cLomar_VECTOR3* out) const { *out = Row(transform, 3); }
void cTavik_SCENE_OBJECT::GetRight(cLomar_VECTOR3* out) const { *out = Row(transform, 0); }
void cTavik_SCENE_OBJECT::GetUp(cLomar_VECTOR3* out) const { *out = Row(transform, 1); }
void cTavik_SCENE_OBJECT::GetForward(cLomar_VECTOR3* out) const { *out = Row(transform, 2); }

// Each axis is normalised, but the axes are not made square to one another, so skewed input gives
// a skewed matrix.
void cTavik_SCENE_OBJECT::SetTransform(const cLomar_VECTOR3& position, const cLomar_VECTOR3& forward,
                                       const cLomar_VECTOR3& right, const cLomar_VECTOR3& up) {
    SetPosition(position);
    const cLomar_VECTOR3* axes[3] = {&right, &up, &forward};
    for (int row = 0; row < 3; ++row) {
        if (LengthSq(*axes[row]) < kDegenerateLength) continue;  // a zero axis keeps its value
        cLomar_VECTOR3 axis = *axes[row];
        axis.Normalize();
        SetRow(&transform, row, axis, 0.0f);
    }
}

// Rotates the three axis rows and leaves the position unchanged. A null or zero axis leaves the
// object as it is.
void cTavik_SCENE_OBJECT::Rotate(const cLomar_VECTOR3* axis, float radians) {
    if (axis == nullptr || LengthSq(*axis) < kDegenerateLength) return;
    for (int row = 0; row < 3; ++row) {
        cLomar_VECTOR3 v = Row(transform, row);
        v.RotateAxis(*axis, radians);
        SetRow(&transform, row, v, 0.0f);
    }
}

// For direction (0, 0, 5): forward is (0, 0, 1), right = (0, 1, 0) × forward = (1, 0, 0), and up =
// forward × right = (0, 1, 0). These are the identity axes.
void cTavik_SCENE_OBJECT::SetDirectionXYZ(float x, float y, float z) {
    cLomar_VECTOR3 forward(x, y, z);
    if (LengthSq(forward) < kDegenerateLength) return;  // no direction: the axes stay
    forward.Normalize();
    cLomar_VECTOR3 right = Cross({0.0f, 1.0f, 0.0f}, forward);
    // Straight up or down: keep the current right axis (or else x, then z) square to the direction.
    const cLomar_VECTOR3 fallbacks[] = {Perpendicular(Row(transform, 0), forward),
                                        Perpendicular({1.0f, 0.0f, 0.0f}, forward),
                                        Perpendicular({0.0f, 0.0f, 1.0f}, forward)};
    // right is replaced only while it is still degenerate. For forward (0, 1, 0), the current
    // right axis minus its y part is used; a current right axis along y falls through to x
    // instead.
    for (const cLomar_VECTOR3& fallback : fallbacks) {
        if (LengthSq(right) >= kDegenerateLength) break;
        right = fallback;
    }
    right.Normalize();
    cLomar_VECTOR3 up = Cross(forward, right);
    up.Normalize();
    SetRow(&transform, 0, right, 0.0f);
    SetRow(&transform, 1, up, 0.0f);
    SetRow(&transform, 2, forward, 0.0f);
}

void cTavik_SCENE_OBJECT::SetDirection(const cLomar_VECTOR3& direction) {
    SetDirectionXYZ(direction.x, direction.y, direction.z);
}

// The direction is measured from the object's own position. A target at that position leaves the
// axes unchanged.
void cTavik_SCENE_OBJECT::LookAtXYZ(float x, float y, float z) {
    SetDirectionXYZ(x - transform.m[3][0], y - transform.m[3][1], z - transform.m[3][2]);
}

void cTavik_SCENE_OBJECT::LookAt(const cLomar_VECTOR3& target) { LookAtXYZ(target.x, target.y, target.z); }

// Copies the whole matrix, then puts the old position back in row 3 with w 1, so any translation
// in axes is ignored.
void cTavik_SCENE_OBJECT::SetAxes(const render::Matrix& axes) {
    cLomar_VECTOR3 position = Row(transform, 3);
    transform = axes;
    SetRow(&transform, 3, position, 1.0f);
}

// With row vectors, Rx × Ry × Rz applies the x rotation first, then y, then z.
void cTavik_SCENE_OBJECT::SetRotation(float ax, float ay, float az) {
    SetAxes(d3dx::MatrixMultiply(d3dx::MatrixMultiply(d3dx::MatrixRotationX(ax), d3dx::MatrixRotationY(ay)),
                                 d3dx::MatrixRotationZ(az)));
}

void cTavik_SCENE_OBJECT::SetRotationY(float a) { SetAxes(d3dx::MatrixRotationY(a)); }

// Multiplying by Ry on the right turns the axes about the world y axis. The product also rotates
// the position, which SetAxes then restores; RotateZ works the same way.
void cTavik_SCENE_OBJECT::RotateY(float a) { SetAxes(d3dx::MatrixMultiply(transform, d3dx::MatrixRotationY(a))); }

void cTavik_SCENE_OBJECT::RotateZ(float a) { SetAxes(d3dx::MatrixMultiply(transform, d3dx::MatrixRotationZ(a))); }

void cTavik_SCENE_OBJECT::SetFlags(uint32_t bits, bool on) {
    if (on)
        flags |= bits;
    else
        flags &= ~bits;
}
