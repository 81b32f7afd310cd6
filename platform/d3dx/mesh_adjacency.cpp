/*
 * Finds which faces share an edge. PointIds gives each vertex a point id, so that vertices at the
 * same place count as one point. With a positive epsilon it uses a hash grid, and otherwise it
 * matches exact float values. GenerateAdjacency maps each directed edge between point ids to the
 * first face that has it. For every face edge it then looks up the reverse direction, so two faces
 * become neighbours only when they run the shared edge in opposite directions.
 */
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/d3dx/mesh_internal.h"

namespace d3dx {

// Callers check this before they use Index values to index per-vertex arrays such as the ids from
// PointIds.
bool IndicesInRange(const Mesh& mesh) {
    for (uint32_t f = 0; f < mesh.GetNumFaces(); ++f)
        for (uint32_t c = 0; c < 3; ++c)
            if (mesh.Index(f, c) >= mesh.GetNumVertices()) return false;
    return true;
}

namespace {

uint32_t FloatKey(float value) {
    // The comparison is also true for -0, and the assignment turns it into +0, so both zeros hash
    // to the same bits.
    if (value == 0.0f) value = 0.0f;  // -0 and +0 are one point
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

bool IsNan(const Vector3& p) { return std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z); }

// Hash collisions only put unrelated points in one bucket, and the callers compare real values, so
// collisions cost time but not correctness.
uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001B3ull + (h >> 29); }

// Grid cell coordinate of a value, clamped so that huge coordinates stay representable.
int64_t Cell(float value, float size) {
    double c = std::floor(double(value) / size);
    // The negated test also catches NaN, which fails every comparison. Clamping keeps the
    // double-to-int64 conversion in range and leaves room for the ±1 neighbour offsets.
    if (!(c > -4e18)) return int64_t(-4e18);  // also NaN
    if (c > 4e18) return int64_t(4e18);
    return int64_t(c);
}

}  // namespace

std::vector<uint32_t> PointIds(const Mesh& mesh, float epsilon) {
    uint32_t n = mesh.GetNumVertices();
    std::vector<uint32_t> ids(n);
    // GenerateAdjacency rejects a negative or NaN epsilon, so from there this branch means exactly
    // zero.
    if (!(epsilon > 0.0f)) {
        std::unordered_map<uint64_t, std::vector<uint32_t>> exact;
        for (uint32_t v = 0; v < n; ++v) {
            Vector3 p = mesh.Position(v);
            ids[v] = v;
            if (IsNan(p)) continue;  // equal to nothing, itself included
            uint64_t key = Mix(Mix(FloatKey(p.x), FloatKey(p.y)), FloatKey(p.z));
            // The bucket can hold other points whose bits hash alike, so each candidate is
            // compared by value.
            for (uint32_t other : exact[key]) {
                Vector3 q = mesh.Position(other);
                if (p.x == q.x && p.y == q.y && p.z == q.z) {
                    ids[v] = ids[other];
                    break;
                }
            }
            // Only representatives are stored, so ids[other] is always other and each vertex takes
            // the id of the first vertex at its point.
            if (ids[v] == v) exact[key].push_back(v);
        }
        return ids;
    }
    // Cells twice epsilon wide: points within epsilon lie in the same or a neighbouring cell.
    float size = 2.0f * epsilon;
    std::unordered_map<uint64_t, std::vector<uint32_t>> grid;
    auto key = [](int64_t x, int64_t y, int64_t z) { return Mix(Mix(uint64_t(x), uint64_t(y)), uint64_t(z)); };
    for (uint32_t v = 0; v < n; ++v) {
        Vector3 p = mesh.Position(v);
        ids[v] = v;
        if (IsNan(p)) continue;
        int64_t cx = Cell(p.x, size), cy = Cell(p.y, size), cz = Cell(p.z, size);
        // The loops stop as soon as ids[v] changes. Matching is greedy and not transitive: a
        // vertex joins the first representative within epsilon that it finds. For example, with
        // epsilon 0.1 the cells are 0.2 wide, x = 0.35 lies in cell 1, and a representative at
        // 0.41 in cell 2 is still examined.
        for (int dx = -1; dx <= 1 && ids[v] == v; ++dx)
            for (int dy = -1; dy <= 1 && ids[v] == v; ++dy)
                for (int dz = -1; dz <= 1 && ids[v] == v; ++dz) {
                    auto it = grid.find(key(cx + dx, cy + dy, cz + dz));
                    if (it == grid.end()) continue;
                    for (uint32_t other : it->second) {
                        Vector3 q = mesh.Position(other);
                        if (std::fabs(p.x - q.x) <= epsilon && std::fabs(p.y - q.y) <= epsilon &&
                            std::fabs(p.z - q.z) <= epsilon) {
                            ids[v] = ids[other];
                            break;
                        }
                    }
                }
        if (ids[v] == v) grid[key(cx, cy, cz)].push_back(v);
    }
    return ids;
}

Result Mesh::GenerateAdjacency(float epsilon, std::vector<uint32_t>* adjacency) const {
    if (!adjacency || !(epsilon >= 0.0f)) return Result::kInvalidCall;
    if (!IndicesInRange(*this)) return Result::kInvalidData;
    std::vector<uint32_t> ids = PointIds(*this, epsilon);
    // Directed edge (from point, to point) -> the first face that has it.
    std::unordered_map<uint64_t, uint32_t> edges;
    // Emplace keeps the first face when several faces share one directed edge.
    edges.reserve(size_t(faceCount) * 3);
    auto edgeKey = [](uint32_t a, uint32_t b) { return uint64_t(a) << 32 | b; };
    for (uint32_t f = 0; f < faceCount; ++f)
        for (uint32_t c = 0; c < 3; ++c) edges.emplace(edgeKey(ids[Index(f, c)], ids[Index(f, (c + 1) % 3)]), f);
    adjacency->assign(size_t(faceCount) * 3, kNoNeighbour);
    for (uint32_t f = 0; f < faceCount; ++f)
        for (uint32_t c = 0; c < 3; ++c) {
            uint32_t a = ids[Index(f, c)], b = ids[Index(f, (c + 1) % 3)];
            // An edge whose two corners merged into one point gets no neighbour.
            if (a == b) continue;
            // For faces 0 (0,1,2) and 1 (2,1,3), edge (1,2) of face 0 finds (2,1) of face 1, so
            // entry 0*3+1 becomes 1. Faces wound the same way never pair, and the check against f
            // stops a face from pairing with itself.
            auto it = edges.find(edgeKey(b, a));
            if (it != edges.end() && it->second != f) (*adjacency)[size_t(f) * 3 + c] = it->second;
        }
    return Result::kOk;
}

}  // namespace d3dx
