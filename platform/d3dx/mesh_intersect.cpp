/*
 * Casts a ray against every triangle of a mesh, counts the hits and keeps the nearest. The three
 * corner positions of each face go to IntersectTri, which fills the weights and distance. Because
 * the comparison is strict, ties keep the earlier face. Indices are range-checked first because
 * they index Position.
 */
#include "platform/d3dx/mesh_internal.h"

namespace d3dx {

Result Intersect(const Mesh& mesh, const Vector3& origin, const Vector3& direction, bool* found, IntersectHit* hit,
                 uint32_t* hitCount, std::vector<IntersectHit>* allHits) {
    if (!found) return Result::kInvalidCall;
    if (!IndicesInRange(mesh)) return Result::kInvalidData;
    *found = false;
    uint32_t count = 0;
    IntersectHit nearest{};
    if (allHits) allHits->clear();
    for (uint32_t f = 0; f < mesh.GetNumFaces(); ++f) {
        IntersectHit h{f, 0.0f, 0.0f, 0.0f};
        if (!IntersectTri(mesh.Position(mesh.Index(f, 0)), mesh.Position(mesh.Index(f, 1)),
                          mesh.Position(mesh.Index(f, 2)), origin, direction, &h.u, &h.v, &h.distance))
            continue;
        if (count == 0 || h.distance < nearest.distance) nearest = h;
        ++count;
        if (allHits) allHits->push_back(h);
    }
    *found = count > 0;
    if (hit) *hit = nearest;
    if (hitCount) *hitCount = count;
    return Result::kOk;
}

}  // namespace d3dx
