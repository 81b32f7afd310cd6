// The 80 shared index lists of a module: five levels of detail times sixteen stitch masks. A
// stitched edge skips the vertex in the middle of each coarse segment, so it meets the coarser
// neighbour's edge without a crack.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "environment/terrain.h"
#include "graphics/engine/engine.h"
#include "platform/d3dx/mesh.h"
#include "platform/render/device.h"

namespace {

// Triangle and the mesh code hard-code 33 vertices per row (1089 in all), so these agree only
// while N is 32.
constexpr int N = TERRAIN_MODULE_CELLS;  // last vertex row and column
// A set bit means the neighbour across that edge uses the next coarser step, so that edge is
// stitched. Masks 0 to 15 cover every combination.
constexpr uint32_t ROW0_COARSER = 1, COLUMN32_COARSER = 2, ROW32_COARSER = 4, COLUMN0_COARSER = 8;

struct sLIST {
    std::vector<uint16_t> indices;
    // Each (row, column) pair becomes index row * 33 + column; for example, (1, 2) becomes 35.
    void Triangle(int r0, int c0, int r1, int c1, int r2, int c2) {
        for (int v : {r0 * 33 + c0, r1 * 33 + c1, r2 * 33 + c2}) indices.push_back(uint16_t(v));
    }
};

// Covers the quads strictly inside the one-step border ring, flipping the diagonal in a
// checkerboard. At s = 1 that is 30 × 30 quads, or 1800 triangles; at s = 16 the loop is empty.
void AddInterior(sLIST& list, int s) {
    for (int r = s, qr = 0; r < N - s; r += s, ++qr) {
        for (int c = s, qc = 0; c < N - s; c += s, ++qc) {
            if ((qr + qc) % 2 == 0) {
                list.Triangle(r, c, r + s, c + s, r + s, c);
                list.Triangle(r, c, r, c + s, r + s, c + s);
            } else {
                list.Triangle(r, c, r, c + s, r + s, c);
                list.Triangle(r, c + s, r + s, c + s, r + s, c);
            }
        }
    }
}

// Builds the strip between row 0 and row s. When a side column is stitched, the corner triangle
// along it is left to that column's function, whose fan reaches the corner vertex.
void AddRow0Edge(sLIST& list, int s, uint32_t mask) {
    const bool left = mask & COLUMN0_COARSER, right = mask & COLUMN32_COARSER;
    for (int c = 0; c < N; c += s) {
        const bool last = c == N - s;
        if (!(mask & ROW0_COARSER)) {
            if (last && right) {
                list.Triangle(0, c, 0, c + s, s, c);
                continue;
            }
            if (!(c == 0 && left)) list.Triangle(0, c, s, c + s, s, c);
            list.Triangle(0, c, 0, c + s, s, c + s);
        } else if ((c / s) % 2 == 0) {
            // With s = 1 and row 0 stitched: c = 0 emits (0,0)(0,2)(1,1) and (0,0)(1,1)(1,0), and
            // c = 1 emits (0,2)(1,2)(1,1). Vertex (0,1) is never used. Pairing segments this way
            // needs N / s to be even.
            list.Triangle(0, c, 0, c + 2 * s, s, c + s);
            if (!(c == 0 && left)) list.Triangle(0, c, s, c + s, s, c);
        } else if (!(last && right)) {
            list.Triangle(0, c + s, s, c + s, s, c);
        }
    }
}

// Mirrors AddRow0Edge for the strip between row N - s and row N, using the same corner rule.
void AddRow32Edge(sLIST& list, int s, uint32_t mask) {
    const bool left = mask & COLUMN0_COARSER, right = mask & COLUMN32_COARSER;
    const int r = N - s;
    for (int c = 0; c < N; c += s) {
        const bool last = c == N - s;
        if (!(mask & ROW32_COARSER)) {
            if (c == 0 && left) {
                list.Triangle(r, c + s, N, c + s, N, c);
                continue;
            }
            list.Triangle(r, c, N, c + s, N, c);
            if (!(last && right)) list.Triangle(r, c, r, c + s, N, c + s);
        } else if ((c / s) % 2 == 0) {
            list.Triangle(N, c, r, c + s, N, c + 2 * s);
            if (!(c == 0 && left)) list.Triangle(r, c, r, c + s, N, c);
        } else if (!(last && right)) {
            list.Triangle(r, c, r, c + s, N, c + s);
        }
    }
}

// When unstitched, this covers only rows s to N - s, because the corner quads belong to the row
// strips.
void AddColumn32Edge(sLIST& list, int s, uint32_t mask) {
    const int c = N - s;
    if (!(mask & COLUMN32_COARSER)) {
        for (int r = s; r < N - s; r += s) {
            list.Triangle(r, c, r + s, N, r + s, c);
            list.Triangle(r, c, r, N, r + s, N);
        }
        return;
    }
    for (int r = s; r < N; r += s) {
        if ((r / s) % 2 == 1) {
            // Odd rows fan from (r, c) to (r - s, N) and (r + s, N), skipping (r, N). At s = 1 and
            // r = 1 the fan reaches (0, 32), the corner the row strip left out.
            list.Triangle(r, c, r - s, N, r + s, N);
            if (r + s != N) list.Triangle(r, c, r + s, N, r + s, c);
        } else {
            list.Triangle(r, c, r, N, r + s, c);
        }
    }
}

// Mirrors AddColumn32Edge for the strip between column 0 and column s.
void AddColumn0Edge(sLIST& list, int s, uint32_t mask) {
    if (!(mask & COLUMN0_COARSER)) {
        for (int r = s; r < N - s; r += s) {
            list.Triangle(r, 0, r + s, s, r + s, 0);
            list.Triangle(r, 0, r, s, r + s, s);
        }
        return;
    }
    for (int r = s; r < N; r += s) {
        if ((r / s) % 2 == 1) {
            list.Triangle(r, s, r + s, 0, r - s, 0);
            if (r + s != N) list.Triangle(r, s, r + s, s, r + s, 0);
        } else {
            list.Triangle(r, 0, r, s, r + s, s);
        }
    }
}

// Reorders the triangles of one list for the post-transform vertex cache, keeping each
// triangle's winding. False when the mesh helper fails.
bool OptimizeForVertexCache(std::vector<uint16_t>& indices) {
    const uint32_t faces = uint32_t(indices.size() / 3);
    std::unique_ptr<d3dx::Mesh> mesh;
    if (d3dx::Mesh::Create(faces, 1089, d3dx::kMeshSystemMem,
                           render::fvf::Xyz | render::fvf::Normal | render::fvf::Diffuse | render::fvf::Tex1, nullptr,
                           &mesh) != d3dx::Result::kOk)
        return false;
    void* positions = nullptr;
    if (mesh->LockVertexBuffer(&positions) != d3dx::Result::kOk) return false;
    const uint32_t stride = mesh->GetNumBytesPerVertex();
    for (int v = 0; v < 1089; ++v) {
        float* p = reinterpret_cast<float*>(static_cast<uint8_t*>(positions) + v * stride);
        // Vertex v sits at (v % 33, 0, v / 33), so vertex 35 is at (2, 0, 1). Only positions are
        // set, which is all adjacency needs.
        p[0] = float(v % 33), p[1] = 0.0f, p[2] = float(v / 33);
    }
    mesh->UnlockVertexBuffer();
    for (size_t i = 0; i < indices.size(); ++i) mesh->SetIndex(uint32_t(i), indices[i]);
    std::vector<uint32_t> adjacency;
    // The tolerance is 2^-23, and grid positions lie at least 1 apart, so no two distinct vertices
    // are merged.
    if (mesh->GenerateAdjacency(1.0f / 8388608.0f, &adjacency) != d3dx::Result::kOk) return false;
    // IgnoreVerts reorders only faces, so each index still names the same grid vertex row * 33 +
    // column.
    if (mesh->OptimizeInplace(d3dx::kMeshOptVertexCache | d3dx::kMeshOptIgnoreVerts, adjacency.data(), nullptr, nullptr,
                              nullptr) != d3dx::Result::kOk)
        return false;
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint16_t(mesh->Index(uint32_t(i / 3), uint32_t(i % 3)));
    return true;
}

// The 80 lists in vertex-cache order, built once per process: every terrain shares them, and
// the reordering is the costly part of building a terrain. Empty when the reordering failed.
const std::vector<std::vector<uint16_t>>& OptimizedIndexLists() {
    // A function-local static is built once, even with concurrent callers. If any list fails, the
    // result is an empty set that is never retried, so every later CreateIndexBuffers call returns
    // false.
    static const std::vector<std::vector<uint16_t>> lists = [] {
        std::vector<std::vector<uint16_t>> built;
        for (int level = 0; level < TERRAIN_LEVELS; ++level) {
            for (int mask = 0; mask < TERRAIN_STITCH_MASKS; ++mask) {
                built.push_back(cTavik_TERRAIN::BuildIndexList(level, mask));
                if (!OptimizeForVertexCache(built.back())) return std::vector<std::vector<uint16_t>>{};
            }
        }
        return built;
    }();
    return lists;
}

}  // namespace

std::vector<uint16_t> cTavik_TERRAIN::BuildIndexList(int level, int mask) {
    // The step doubles per level: level 0 is 1 and level 4 is 16.
    const int s = 1 << level;
    sLIST list;
    AddInterior(list, s);
    AddRow0Edge(list, s, uint32_t(mask));
    AddRow32Edge(list, s, uint32_t(mask));
    AddColumn32Edge(list, s, uint32_t(mask));
    AddColumn0Edge(list, s, uint32_t(mask));
    return list.indices;
}

bool cTavik_TERRAIN::CreateIndexBuffers() {
    const std::vector<std::vector<uint16_t>>& lists = OptimizedIndexLists();
    if (lists.empty()) return false;
    for (int level = 0; level < TERRAIN_LEVELS; ++level) {
        const int s = 1 << level;
        // Capacity is level 0: 6144 + 384 = 6528 indices; level 4: 384 + 24 = 408. A list over
        // capacity fails the whole creation.
        const uint32_t capacity = uint32_t(6144 / s + 12 * (32 / s));
        for (int mask = 0; mask < TERRAIN_STITCH_MASKS; ++mask) {
            const std::vector<uint16_t>& indices = lists[size_t(level * TERRAIN_STITCH_MASKS + mask)];
            if (indices.size() > capacity) return false;
            render::IndexBuffer* buffer = nullptr;
            if (device->CreateIndexBuffer(capacity * 2, render::usage::WriteOnly, render::Format::Index16,
                                          render::Pool::Managed, &buffer) != render::kOk)
                return false;
            // The buffer is recorded before locking, so a failed lock still leaves it in
            // indexBuffers. Buffers made earlier in the loop also stay recorded after any failure.
            indexBuffers[level][mask] = buffer;
            uint8_t* data = nullptr;
            if (buffer->Lock(0, 0, &data, 0) != render::kOk) return false;
            std::copy(indices.begin(), indices.end(), reinterpret_cast<uint16_t*>(data));
            buffer->Unlock();
            // This is the list's real length. Buffer space past this count is left unwritten.
            indexCounts[level][mask] = uint32_t(indices.size());
        }
    }
    return true;
}
