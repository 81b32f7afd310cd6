/*
 * Builds triangle meshes for the generator's shapes and merges them. Each shape fills one or more
 * Builders, each holding one material and one colour. Builder::Triangle orders each triangle's
 * corners from its vertex normals, and Done tags every vertex with part 0. Shapes with several
 * paints Append each builder's model into an empty Model, which remaps materials by name, offsets
 * indices and part numbers, and reverses winding under a mirroring matrix. They then reset part to
 * all zeros so the shape counts as one part. Roughen and BendNormalsUp edit a finished model in
 * place.
 */
#include "tools/worldart/model.h"

#include <algorithm>

namespace worldart {

// Linear search by name, so a repeated texture reuses its slot: Material("a"), Material("b"),
// Material("a") return 0, 1, 0.
uint32_t Model::Material(const std::string& texture) {
    auto it = std::find(materials.begin(), materials.end(), texture);
    if (it != materials.end()) return uint32_t(it - materials.begin());
    materials.push_back(texture);
    return uint32_t(materials.size() - 1);
}

void Model::Append(const Model& other, const Mat4& transform) {
    // The other model's indices count from its own first vertex, so each is shifted by the number
    // of vertices already here.
    const uint32_t base = uint32_t(vertices.size());
    for (const Vertex& v : other.vertices) {
        Vertex moved = v;
        moved.position = TransformPoint(v.position, transform);
        moved.normal = TransformNormal(v.normal, transform);
        vertices.push_back(moved);
    }
    // New part numbers start one past the highest present: with parts {0,0,1} the appended
    // vertices get 2 plus their own part, or just 2 when the other model has no part entries.
    int partBase = part.empty() ? 0 : *std::max_element(part.begin(), part.end()) + 1;
    for (size_t i = 0; i < other.vertices.size(); ++i)
        part.push_back(other.part.empty() ? partBase : partBase + other.part[i]);
    // Keep triangles clockwise from outside even under a mirroring matrix.
    const bool mirrored = Dot(Cross(Vec3{transform.m[0][0], transform.m[0][1], transform.m[0][2]},
                                    Vec3{transform.m[1][0], transform.m[1][1], transform.m[1][2]}),
                              Vec3{transform.m[2][0], transform.m[2][1], transform.m[2][2]}) < 0;
    for (size_t t = 0; t < other.indices.size(); t += 3) {
        uint32_t a = other.indices[t], b = other.indices[t + 1], c = other.indices[t + 2];
        // The triple product above is the determinant of the 3x3 part; exchanging two corners
        // reverses the triangle's order.
        if (mirrored) std::swap(b, c);
        indices.insert(indices.end(), {base + a, base + b, base + c});
    }
    // Each triangle's material index points into the other model's list, so it is looked up again
    // by name here, which merges shared textures into one entry.
    for (uint32_t m : other.triangleMaterial) triangleMaterial.push_back(Material(other.materials[m]));
}

namespace {

// A model of one material being filled; triangles are turned so that they run clockwise seen
// from the side their vertex normals point to (the front side).
struct Builder {
    Model model;
    uint32_t material;
    Color color;
    // The builder's model starts empty, so its single material always gets index 0.
    explicit Builder(const Paint& paint) : material(0), color(paint.color) { material = model.Material(paint.texture); }
    uint32_t Add(Vec3 p, Vec3 n, float u, float v) {
        model.vertices.push_back({p, Normalize(n), u, v, color});
        return uint32_t(model.vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const Vertex &A = model.vertices[a], &B = model.vertices[b], &C = model.vertices[c];
        Vec3 face = Cross(B.position - A.position, C.position - A.position);
        // Example: corners (0,0,0), (1,0,0), (0,0,1) with upward normals give an edge cross
        // product of (0,-1,0), whose dot with the summed normals is -3, so the order becomes a, c,
        // b.
        if (Dot(face, A.normal + B.normal + C.normal) < 0) std::swap(b, c);
        model.indices.insert(model.indices.end(), {a, b, c});
        model.triangleMaterial.push_back(material);
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        // The four corners must be given in order around the quad; it is split along the a–c
        // diagonal and each half is oriented on its own.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    Model Done() {
        // The model is moved out, so Done is the builder's last call.
        model.part.assign(model.vertices.size(), 0);
        return std::move(model);
    }
};

}  // namespace

// Builds a (rings+1) by (segments+1) grid; the seam column is repeated so u can run from 0 to 2,
// and the texture wraps twice around.
Model Ellipsoid(Vec3 r, const Paint& paint, int rings, int segments) {
    Builder b(paint);
    for (int i = 0; i <= rings; ++i) {
        float phi = kPi * float(i) / float(rings);  // 0 at the top
        for (int j = 0; j <= segments; ++j) {
            float theta = 2 * kPi * float(j) / float(segments);
            Vec3 unit{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            Vec3 p = Mul(unit, r);
            // The gradient of the ellipsoid is the unit direction divided by the radii. Example:
            // radii (2,1,1) at (2,0,0) gives (0.5,0,0), which normalises to (1,0,0).
            Vec3 n = Normalize(Vec3{unit.x / r.x, unit.y / r.y, unit.z / r.z});
            b.Add(p, n, float(j) / float(segments) * 2, float(i) / float(rings));
        }
    }
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            // a is vertex j on ring i, and c is the same column on the next ring down.
            uint32_t a = uint32_t(i * (segments + 1) + j), c = a + uint32_t(segments + 1);
            // Every vertex of the top ring sits at the pole, so this triangle would be degenerate
            // there; the next line skips the bottom ring for the same reason.
            if (i > 0) b.Triangle(a, a + 1, c + 1);
            if (i < rings - 1) b.Triangle(a, c + 1, c);
        }
    return b.Done();
}

namespace {

// One planar face with corners p0 + s*du + t*dv, texture coordinates from two world axes.
void Face(Builder& b, Vec3 p0, Vec3 du, Vec3 dv, Vec3 n, float uvScale, Vec3 uAxis, Vec3 vAxis) {
    // uvScale counts repeats per 100 file units, hence the factor 0.01.
    const float k = uvScale * 0.01f;
    auto add = [&](Vec3 p) { return b.Add(p, n, Dot(p, uAxis) * k, -Dot(p, vAxis) * k); };
    b.Quad(add(p0), add(p0 + du), add(p0 + du + dv), add(p0 + dv));
}

}  // namespace

// Six faces: the top in its own builder and the rest in the side builder. The top is appended
// first, so its two triangles lead the index list.
Model Box(Vec3 lo, Vec3 hi, const Paint& side, const Paint& top) {
    Model out;
    Builder s(side), t(top);
    Vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    Vec3 size = hi - lo;
    Face(t, {lo.x, hi.y, lo.z}, X * size.x, Z * size.z, Y, top.uvScale, X, Z * -1);
    Face(s, lo, X * size.x, Z * size.z, Y * -1, side.uvScale, X, Z);
    Face(s, lo, X * size.x, Y * size.y, Z * -1, side.uvScale, X, Y);
    Face(s, {lo.x, lo.y, hi.z}, X * size.x, Y * size.y, Z, side.uvScale, X * -1, Y);
    Face(s, lo, Z * size.z, Y * size.y, X * -1, side.uvScale, Z * -1, Y);
    Face(s, {hi.x, lo.y, lo.z}, Z * size.z, Y * size.y, X, side.uvScale, Z, Y);
    // The identity matrix only merges; positions and winding stay as built.
    out.Append(t.Done(), Mat4{});
    out.Append(s.Done(), Mat4{});
    // Append gave the side vertices part 1; resetting makes the box one part.
    out.part.assign(out.vertices.size(), 0);
    return out;
}

Model BeveledBox(Vec3 lo, Vec3 hi, float e, const Paint& side, const Paint& top) {
    return BeveledBox(lo, hi, e, e, side, top, top);
}

Model BeveledBox(Vec3 lo, Vec3 hi, float e, float drop, const Paint& side, const Paint& top, const Paint& bevel) {
    // The inner box is lowered by drop so the bevel strips can rise from its top edge to hi.y.
    Model out = Box({lo.x, lo.y, lo.z}, {hi.x, hi.y - drop, hi.z}, side, top);
    // Replace the flat top by a top face inset by e and four sloped strips.
    Builder t(top), b(bevel);
    Vec3 X{1, 0, 0}, Z{0, 0, 1};
    float y0 = hi.y - drop, y1 = hi.y;
    // The top is shrunk by e on each side: lo.x 0, hi.x 10 and e 1 give a top 8 wide from x 1 to
    // 9.
    Face(t, {lo.x + e, y1, lo.z + e}, X * (hi.x - lo.x - 2 * e), Z * (hi.z - lo.z - 2 * e), {0, 1, 0}, top.uvScale, X,
         Z * -1);
    // Each strip joins an outer edge at y0 to an inner edge at y1. Its normal is perpendicular to
    // that slope: the -z strip climbs along (0, drop, e), and (0, e, -drop) dotted with it is 0.
    auto strip = [&](Vec3 a0, Vec3 a1, Vec3 b0, Vec3 b1, Vec3 n) {
        const float k = bevel.uvScale * 0.01f;
        auto add = [&](Vec3 p) { return b.Add(p, n, p.x * k, p.z * k); };
        b.Quad(add(a0), add(a1), add(b1), add(b0));
    };
    strip({lo.x, y0, lo.z}, {hi.x, y0, lo.z}, {lo.x + e, y1, lo.z + e}, {hi.x - e, y1, lo.z + e}, {0, e, -drop});
    strip({hi.x, y0, hi.z}, {lo.x, y0, hi.z}, {hi.x - e, y1, hi.z - e}, {lo.x + e, y1, hi.z - e}, {0, e, drop});
    strip({lo.x, y0, hi.z}, {lo.x, y0, lo.z}, {lo.x + e, y1, hi.z - e}, {lo.x + e, y1, lo.z + e}, {-drop, e, 0});
    strip({hi.x, y0, lo.z}, {hi.x, y0, hi.z}, {hi.x - e, y1, lo.z + e}, {hi.x - e, y1, hi.z - e}, {drop, e, 0});
    // Drop the inner box's top face (its first two triangles) and add the bevelled cap.
    out.indices.erase(out.indices.begin(), out.indices.begin() + 6);
    out.triangleMaterial.erase(out.triangleMaterial.begin(), out.triangleMaterial.begin() + 2);
    out.Append(t.Done(), Mat4{});
    out.Append(b.Done(), Mat4{});
    out.part.assign(out.vertices.size(), 0);
    return out;
}

Model Cylinder(float y0, float r0, float y1, float r1, int segments, const Paint& side, const Paint& cap) {
    Model out;
    Builder s(side), c(cap);
    // The side's normal tilts up by the radius change per unit height. r0 2, r1 1 over height 2
    // gives 0.5, and (dir, 0.5) is perpendicular to the side's direction (-dir, 2). The height is
    // clamped at 1e-3 so a flat frustum cannot divide by zero.
    const float slope = (r0 - r1) / std::max(1e-3f, y1 - y0);
    const float circumference = 2 * kPi * std::max(r0, r1) * side.uvScale * 0.01f;
    const float k = side.uvScale * 0.01f;
    for (int j = 0; j <= segments; ++j) {
        float a = 2 * kPi * float(j) / float(segments);
        Vec3 dir{std::cos(a), 0, std::sin(a)};
        Vec3 n = Normalize(Vec3{dir.x, slope, dir.z});
        // The repeat count around is rounded to a whole number, at least 1, so u at the seam is an
        // integer and the texture meets itself. Radius 50 with uvScale 1 gives 3.14, rounded to 3.
        float u = std::max(1.0f, std::round(circumference)) * float(j) / float(segments);
        s.Add(dir * r0 + Vec3{0, y0, 0}, n, u, -y0 * k);
        s.Add(dir * r1 + Vec3{0, y1, 0}, n, u, -y1 * k);
    }
    for (int j = 0; j < segments; ++j) {
        // Vertices alternate bottom and top, so column j has its bottom at 2j and its top at 2j+1.
        uint32_t a = uint32_t(2 * j);
        s.Quad(a, a + 2, a + 3, a + 1);
    }
    auto disc = [&](float y, float r, float ny) {
        // A zero radius (a cone tip) gets no cap.
        if (r <= 0) return;
        const float kc = cap.uvScale * 0.01f;
        // The ring of the disc follows its centre at centre+1 through centre+1+segments, which the
        // fan below relies on.
        uint32_t centre = c.Add({0, y, 0}, {0, ny, 0}, 0.5f, 0.5f);
        for (int j = 0; j <= segments; ++j) {
            float a = 2 * kPi * float(j) / float(segments);
            Vec3 p{std::cos(a) * r, y, std::sin(a) * r};
            c.Add(p, {0, ny, 0}, 0.5f + p.x * kc, 0.5f + p.z * kc);
        }
        for (int j = 0; j < segments; ++j) c.Triangle(centre, centre + 1 + uint32_t(j), centre + 2 + uint32_t(j));
    };
    disc(y0, r0, -1);
    disc(y1, r1, 1);
    out.Append(s.Done(), Mat4{});
    out.Append(c.Done(), Mat4{});
    out.part.assign(out.vertices.size(), 0);
    return out;
}

// n is a unit vector in the plane of dir and y, so it serves both as the tube offset and as the
// normal; u wraps four times around the ring.
Model Torus(float R, float t, const Paint& paint, int segments, int sides) {
    Builder b(paint);
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * float(i) / float(segments);
        Vec3 dir{std::cos(a), 0, std::sin(a)};
        for (int j = 0; j <= sides; ++j) {
            float c = 2 * kPi * float(j) / float(sides);
            Vec3 n = dir * std::cos(c) + Vec3{0, std::sin(c), 0};
            b.Add(dir * R + n * t, n, float(i) / float(segments) * 4, float(j) / float(sides));
        }
    }
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            uint32_t a = uint32_t(i * (sides + 1) + j), c = a + uint32_t(sides + 1);
            b.Quad(a, c, c + 1, a + 1);
        }
    return b.Done();
}

Model Lathe(const std::vector<std::pair<float, float>>& profile, int segments, const Paint& paint) {
    Builder b(paint);
    const size_t n = profile.size();
    for (int j = 0; j <= segments; ++j) {
        float a = 2 * kPi * float(j) / float(segments);
        Vec3 dir{std::cos(a), 0, std::sin(a)};
        for (size_t i = 0; i < n; ++i) {
            // Normal from the profile's neighbours: perpendicular to the tangent in the (r, y) plane.
            auto [r0, y0] = profile[i > 0 ? i - 1 : i];
            auto [r1, y1] = profile[i + 1 < n ? i + 1 : i];
            Vec3 normal = dir * (y1 - y0) + Vec3{0, -(r1 - r0), 0};
            // Neighbours at the same place give no tangent; the normal then points up when this
            // point is above the first profile point, and down otherwise.
            if (Length(normal) < 1e-6f) normal = {0, profile[i].second > profile[0].second ? 1.0f : -1.0f, 0};
            b.Add(dir * profile[i].first + Vec3{0, profile[i].second, 0}, normal, float(j) / float(segments) * 2,
                  float(i) / float(n - 1));
        }
    }
    for (int j = 0; j < segments; ++j)
        for (size_t i = 0; i + 1 < n; ++i) {
            // Vertices are stored column by column, n per angle, so c is the same profile point
            // one angle further on.
            uint32_t a = uint32_t(j * int(n) + int(i)), c = a + uint32_t(n);
            // A span lying on the axis would only give degenerate triangles.
            if (profile[i].first <= 0 && profile[i + 1].first <= 0) continue;
            b.Quad(a, c, c + 1, a + 1);
        }
    return b.Done();
}

void Roughen(Model* model, float amplitude, uint32_t seed) {
    // Hash of the rounded position, so vertices that share a place move together (no cracks).
    for (Vertex& v : model->vertices) {
        // The position is rounded to a tenth of a unit before hashing.
        int32_t hx = int32_t(std::lround(v.position.x * 10)), hy = int32_t(std::lround(v.position.y * 10)),
                hz = int32_t(std::lround(v.position.z * 10));
        uint32_t h = seed ^ uint32_t(hx) * 73856093u ^ uint32_t(hy) * 19349663u ^ uint32_t(hz) * 83492791u;
        h ^= h >> 13, h *= 0x5bd1e995u, h ^= h >> 15;
        // The low 16 bits of the hash map to f in -1..1.
        float f = float(h & 0xFFFF) / 65535.0f * 2 - 1;
        v.position = v.position + v.normal * (f * amplitude);
    }
}

void BendNormalsUp(Model* model, float amount) {
    // Example: normal (1,0,0) with amount 1 becomes (0.707,0.707,0).
    for (Vertex& v : model->vertices) v.normal = Normalize(v.normal + Vec3{0, amount, 0});
}

}  // namespace worldart
