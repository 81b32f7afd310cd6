#include <cmath>

#include "platform/d3dx/math.h"

namespace d3dx {

// Moller-Trumbore without culling: solve origin + t dir = v0 + u e1 + v e2.
bool IntersectTri(const Vector3& v0, const Vector3& v1, const Vector3& v2, const Vector3& origin, const Vector3& dir,
                  float* u, float* v, float* distance) {
    Vector3 e1 = v1 - v0, e2 = v2 - v0;
    Vector3 p = Vec3Cross(dir, e2);
    float det = Vec3Dot(e1, p);
    // Rays within about 1e-7 radians of the triangle's plane count as parallel (no hit).
    float scale = Vec3Length(dir) * Vec3Length(Vec3Cross(e1, e2));
    if (!(std::fabs(det) > 1e-7f * scale)) return false;
    float inv = 1.0f / det;
    Vector3 s = origin - v0;
    float bu = Vec3Dot(s, p) * inv;
    if (bu < 0.0f || bu > 1.0f) return false;
    Vector3 q = Vec3Cross(s, e1);
    float bv = Vec3Dot(dir, q) * inv;
    if (bv < 0.0f || bu + bv > 1.0f) return false;
    float t = Vec3Dot(e2, q) * inv;
    if (t < 0.0f) return false;
    if (u) *u = bu;
    if (v) *v = bv;
    if (distance) *distance = t;
    return true;
}

}  // namespace d3dx
