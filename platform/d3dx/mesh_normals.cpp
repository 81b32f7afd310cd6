/*
 * Computes smooth per-vertex normals by grouping vertices with a union-find forest, summing unit
 * face normals per group, and writing each group's normalised sum into every member's normal slot.
 * With adjacency, corners of neighbouring faces that sit at exactly the same position join one
 * group. Without it, each vertex is its own group. The mesh format must have a normal, and all
 * indices must be in range.
 */
#include <cstring>
#include <numeric>

#include "platform/d3dx/fvf.h"
#include "platform/d3dx/mesh_internal.h"

namespace d3dx {

namespace {

// Find with path halving: each step points v at its grandparent, which keeps later lookups short.
uint32_t Root(std::vector<uint32_t>& parent, uint32_t v) {
    while (parent[v] != v) {
        parent[v] = parent[parent[v]];
        v = parent[v];
    }
    return v;
}

// Joins the vertices of face f and face g that sit at the same position.
void JoinShared(const Mesh& mesh, uint32_t f, uint32_t g, std::vector<uint32_t>& parent) {
    for (uint32_t c = 0; c < 3; ++c) {
        uint32_t a = mesh.Index(f, c);
        Vector3 p = mesh.Position(a);
        for (uint32_t d = 0; d < 3; ++d) {
            uint32_t b = mesh.Index(g, d);
            Vector3 q = mesh.Position(b);
            // Links the root of a under the root of b; positions must match bit for bit in value,
            // so nearly equal positions stay apart.
            if (p.x == q.x && p.y == q.y && p.z == q.z) parent[Root(parent, a)] = Root(parent, b);
        }
    }
}

}  // namespace

Result ComputeNormals(Mesh* mesh, const uint32_t* adjacency) {
    if (!mesh) return Result::kInvalidCall;
    FvfLayout layout = GetFvfLayout(mesh->GetFvf());
    if (layout.normal < 0) return Result::kInvalidCall;
    if (!IndicesInRange(*mesh)) return Result::kInvalidData;
    uint32_t faces = mesh->GetNumFaces(), count = mesh->GetNumVertices();
    std::vector<uint32_t> parent(count);
    std::iota(parent.begin(), parent.end(), 0u);
    // Without adjacency every vertex keeps itself as parent, so its normal is the average over the
    // faces that use it.
    if (adjacency)
        for (uint32_t f = 0; f < faces; ++f)
            for (uint32_t c = 0; c < 3; ++c) {
                uint32_t g = adjacency[size_t(f) * 3 + c];
                // Entries of faces or more, such as a no-neighbour marker, are skipped.
                if (g < faces) JoinShared(*mesh, f, g, parent);
            }
    std::vector<Vector3> sums(count, Vector3{0.0f, 0.0f, 0.0f});
    for (uint32_t f = 0; f < faces; ++f) {
        Vector3 p0 = mesh->Position(mesh->Index(f, 0)), p1 = mesh->Position(mesh->Index(f, 1));
        Vector3 p2 = mesh->Position(mesh->Index(f, 2));
        // Normalising before summing gives every face equal weight whatever its area.
        Vector3 n = Vec3Normalize(Vec3Cross(p1 - p0, p2 - p0));
        for (uint32_t c = 0; c < 3; ++c) {
            uint32_t root = Root(parent, mesh->Index(f, c));
            sums[root] = sums[root] + n;
        }
    }
    void* data = nullptr;
    mesh->LockVertexBuffer(&data);
    uint8_t* bytes = static_cast<uint8_t*>(data);
    for (uint32_t v = 0; v < count; ++v) {
        Vector3 n = Vec3Normalize(sums[Root(parent, v)]);
        // Each normal is three floats written at layout.normal inside a vertex of layout.size
        // bytes.
        std::memcpy(bytes + size_t(v) * layout.size + layout.normal, &n, 12);
    }
    mesh->UnlockVertexBuffer();
    return Result::kOk;
}

}  // namespace d3dx
