/*
 * Implements the row-vector matrix helpers: products, translation, scale, axis rotations, and
 * point and normal transforms. Because points are multiplied on the left, v * (A * B) equals (v *
 * A) * B. A product therefore applies its left factor first, which is how RotateXYZ turns about x
 * before y and z.
 */
#include "tools/worldart/math3.h"

namespace worldart {

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

Mat4 Translate(Vec3 t) {
    Mat4 r;
    // The fourth row is what TransformPoint adds to every point, so a translation never reaches
    // normals, which read only the 3x3 part.
    r.m[3][0] = t.x, r.m[3][1] = t.y, r.m[3][2] = t.z;
    return r;
}

Mat4 Scale(Vec3 s) {
    Mat4 r;
    r.m[0][0] = s.x, r.m[1][1] = s.y, r.m[2][2] = s.z;
    return r;
}

Mat4 RotateX(float a) {
    Mat4 r;
    float c = std::cos(a), s = std::sin(a);
    // With row vectors, the y axis (0,1,0) goes to (0,c,s); a quarter turn takes +y to +z.
    r.m[1][1] = c, r.m[1][2] = s, r.m[2][1] = -s, r.m[2][2] = c;
    return r;
}

Mat4 RotateY(float a) {
    Mat4 r;
    float c = std::cos(a), s = std::sin(a);
    r.m[0][0] = c, r.m[0][2] = -s, r.m[2][0] = s, r.m[2][2] = c;
    return r;
}

Mat4 RotateZ(float a) {
    Mat4 r;
    float c = std::cos(a), s = std::sin(a);
    r.m[0][0] = c, r.m[0][1] = s, r.m[1][0] = -s, r.m[1][1] = c;
    return r;
}

Mat4 RotateXYZ(Vec3 d) { return RotateX(Radians(d.x)) * RotateY(Radians(d.y)) * RotateZ(Radians(d.z)); }

Vec3 TransformPoint(Vec3 p, const Mat4& m) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

Vec3 TransformNormal(Vec3 n, const Mat4& m) {
    // Cofactors of the 3x3 part: proportional to the inverse transpose, enough for a direction.
    Vec3 r0{m.m[0][0], m.m[0][1], m.m[0][2]}, r1{m.m[1][0], m.m[1][1], m.m[1][2]}, r2{m.m[2][0], m.m[2][1], m.m[2][2]};
    Vec3 c0 = Cross(r1, r2), c1 = Cross(r2, r0), c2 = Cross(r0, r1);
    // Dot(r0, c0) is the determinant of the 3x3 part.
    float sign = Dot(r0, c0) < 0 ? -1.0f : 1.0f;  // a mirroring matrix turns the cofactors over
    return Normalize((c0 * n.x + c1 * n.y + c2 * n.z) * sign);
}

}  // namespace worldart
