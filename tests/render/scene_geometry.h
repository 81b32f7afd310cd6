#pragma once
// Geometry and textures shared by the reference scene and the render benchmark: a sphere in the
// mesh vertex layout (0x152) and a checker texture.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/device.h"

namespace render::test {

struct MeshVertex {  // vertex format 0x152
    float x, y, z;
    float nx, ny, nz;
    uint32_t color;
    float u, v;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

// A unit sphere of 2 x rings x segments triangles, front faces (clockwise on screen) outside.
inline MeshData MakeSphere(int rings, int segments) {
    MeshData mesh;
    const float pi = 3.14159265f;
    for (int r = 0; r <= rings; ++r) {
        const float theta = pi * float(r) / float(rings);
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2 * pi * float(s) / float(segments);
            const float x = std::sin(theta) * std::cos(phi), y = std::cos(theta), z = std::sin(theta) * std::sin(phi);
            mesh.vertices.push_back(
                {x, y, z, x, y, z, 0xFFFFFFFFu, float(s) / float(segments), float(r) / float(rings)});
        }
    }
    auto add = [&mesh](uint16_t a, uint16_t b, uint16_t c) {
        const MeshVertex &p = mesh.vertices[a], &q = mesh.vertices[b], &t = mesh.vertices[c];
        const float ux = q.x - p.x, uy = q.y - p.y, uz = q.z - p.z, vx = t.x - p.x, vy = t.y - p.y, vz = t.z - p.z;
        const float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const bool outward = nx * (p.x + q.x + t.x) + ny * (p.y + q.y + t.y) + nz * (p.z + q.z + t.z) > 0;
        mesh.indices.insert(mesh.indices.end(), {a, outward ? b : c, outward ? c : b});
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const auto i = uint16_t(r * (segments + 1) + s), below = uint16_t(i + segments + 1);
            add(i, uint16_t(i + 1), below);
            add(uint16_t(i + 1), uint16_t(below + 1), below);
        }
    return mesh;
}

// A size x size A8R8G8B8 checker of two colours in 8-texel squares, with mips.
inline Texture* MakeChecker(Device* device, uint32_t size, uint32_t a, uint32_t b) {
    Texture* texture = nullptr;
    if (Failed(device->CreateTexture(size, size, 0, 0, Format::A8R8G8B8, Pool::Managed, &texture))) return nullptr;
    for (uint32_t level = 0; level < texture->GetLevelCount(); ++level) {
        LockedRect r{};
        texture->LockRect(level, &r, nullptr, 0);
        const uint32_t w = texture->level(level).width, cell = std::max(1u, 8u >> level);
        for (uint32_t y = 0; y < texture->level(level).height; ++y)
            for (uint32_t x = 0; x < w; ++x)
                static_cast<uint32_t*>(r.bits)[y * (uint32_t(r.pitch) / 4) + x] = ((x / cell + y / cell) & 1) ? a : b;
        texture->UnlockRect(level);
    }
    return texture;
}

// Left-handed perspective projection: vertical field of view `fovY` radians.
inline Matrix PerspectiveFov(float fovY, float aspect, float zn, float zf) {
    Matrix p{};
    const float y = 1.0f / std::tan(fovY / 2);
    p.m[0][0] = y / aspect;
    p.m[1][1] = y;
    p.m[2][2] = zf / (zf - zn);
    p.m[2][3] = 1.0f;
    p.m[3][2] = -zn * zf / (zf - zn);
    return p;
}

inline Matrix Translation(float x, float y, float z, float scale = 1.0f) {
    Matrix m = Matrix::Identity();
    m.m[0][0] = m.m[1][1] = m.m[2][2] = scale;
    m.m[3][0] = x, m.m[3][1] = y, m.m[3][2] = z;
    return m;
}

}  // namespace render::test
