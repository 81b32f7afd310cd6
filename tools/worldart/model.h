#pragma once
// A model under construction: triangles with per-vertex normal, texture coordinates and colour,
// a material (texture name) per triangle, and optional bone weights per vertex.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/worldart/math3.h"

namespace worldart {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

struct Vertex {
    Vec3 position, normal;
    float u = 0, v = 0;
    Color color;
};

struct Model {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;           // three per triangle, clockwise seen from outside
    std::vector<uint32_t> triangleMaterial;  // one per triangle, index into materials
    std::vector<std::string> materials;      // texture base names ("maps" folder, no extension)
    std::vector<int> part;                   // per vertex: the part it was added with (for skinning)

    // Index of a material by texture name, added when new.
    uint32_t Material(const std::string& texture);
    uint32_t TriangleCount() const { return uint32_t(indices.size() / 3); }
    // Appends another model's geometry moved by a matrix (normals follow it).
    void Append(const Model& other, const Mat4& transform);
};

// Tiny shape library. Every shape takes the texture it is painted with and a colour for its
// vertices (used by animated models; static models get their colours from the textures).
struct Paint {
    std::string texture;
    Color color;
    float uvScale = 1.0f;  // texture repeats per world unit (in file units: per 100)
};

// Ellipsoid with radii r about the origin: rings x segments quads, texture wrapped around.
Model Ellipsoid(Vec3 radii, const Paint& paint, int rings = 12, int segments = 16);
// Axis-aligned box from low to high, each face mapped by its own two axes (world-scaled).
Model Box(Vec3 low, Vec3 high, const Paint& side, const Paint& top);
// Box with its top edges bevelled by `bevel` across and down (a softer look for blocks and walls),
// the bevel in the top's paint.
Model BeveledBox(Vec3 low, Vec3 high, float bevel, const Paint& side, const Paint& top);
// The same with a bevel `inset` across and `drop` down in its own paint: a shallow bevel keeps the
// edge of the top nearly as high as the top.
Model BeveledBox(Vec3 low, Vec3 high, float inset, float drop, const Paint& side, const Paint& top,
                 const Paint& bevelPaint);
// Frustum along y from y0 (radius r0) to y1 (radius r1), with caps where the radius is above 0.
Model Cylinder(float y0, float r0, float y1, float r1, int segments, const Paint& side, const Paint& cap);
// Ring (torus) about the y axis: major radius R, tube radius t.
Model Torus(float R, float t, const Paint& paint, int segments = 24, int sides = 8);
// Surface of revolution about y through the profile points (radius, y), bottom to top.
Model Lathe(const std::vector<std::pair<float, float>>& profile, int segments, const Paint& paint);

// Deterministic jitter of vertices along their normals (rocks, bushes): amplitude in file units.
void Roughen(Model* model, float amplitude, uint32_t seed);
// Tilts every normal toward +y by `amount` (0..1): organic models then catch the light, which
// always comes from above, on every side (a soft sky light the fixed lights do not give).
void BendNormalsUp(Model* model, float amount);

}  // namespace worldart
