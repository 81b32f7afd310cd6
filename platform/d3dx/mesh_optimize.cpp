/*
 * Reorders a mesh in place: faces are stable-sorted by attribute and, when cache ordering is asked
 * for, reordered inside each attribute run with meshoptimizer. Vertices then follow their first
 * use. ApplyFaceOrder and ApplyVertexOrder apply newToOld permutations. Afterwards the attribute
 * table is rebuilt from the sorted faces. Face remap, vertex remap and adjacency are then reported
 * against the new order, so callers can carry their per-face and per-vertex data along.
 */
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <numeric>

#include <meshoptimizer.h>

#include "platform/d3dx/mesh_internal.h"

namespace d3dx {

namespace {

// Faces [begin, end) of `order` put into post-transform vertex cache order.
void CacheOrder(const Mesh& mesh, uint32_t* order, size_t begin, size_t end) {
    size_t faces = end - begin;
    std::vector<uint32_t> source(faces * 3), sorted(faces * 3);
    for (size_t i = 0; i < faces; ++i)
        for (uint32_t c = 0; c < 3; ++c) source[i * 3 + c] = mesh.Index(order[begin + i], c);
    meshopt_optimizeVertexCache(sorted.data(), source.data(), source.size(), mesh.GetNumVertices());
    // The optimiser moves whole triangles with their corners in order: find each one's face.
    std::map<std::array<uint32_t, 3>, std::vector<uint32_t>> facesOf;
    // Filled backwards so back() hands out the lowest original face first: faces 5 and 9 that both
    // read (0,1,2) come out as 5, then 9.
    for (size_t i = faces; i-- > 0;)
        facesOf[{source[i * 3], source[i * 3 + 1], source[i * 3 + 2]}].push_back(order[begin + i]);
    for (size_t i = 0; i < faces; ++i) {
        std::vector<uint32_t>& candidates = facesOf[{sorted[i * 3], sorted[i * 3 + 1], sorted[i * 3 + 2]}];
        // Each lookup consumes one face, so identical triangles each get a distinct face.
        order[begin + i] = candidates.back();
        candidates.pop_back();
    }
}

}  // namespace

// newToOld[f] is the old face that becomes face f; indices and attributes are copied first because
// permuting in place would overwrite sources still to be read.
void Mesh::ApplyFaceOrder(const std::vector<uint32_t>& newToOld) {
    uint32_t indexSize = GetIndexSize();
    std::vector<uint8_t> oldIndices = indices;
    std::vector<uint32_t> oldAttributes = attributes;
    for (uint32_t f = 0; f < faceCount; ++f) {
        std::memcpy(indices.data() + size_t(f) * 3 * indexSize, oldIndices.data() + size_t(newToOld[f]) * 3 * indexSize,
                    3 * indexSize);
        attributes[f] = oldAttributes[newToOld[f]];
    }
}

void Mesh::ApplyVertexOrder(const std::vector<uint32_t>& newToOld) {
    // Old vertices absent from newToOld keep the mapping 0; only unreferenced vertices are ever
    // left out, so no index reads it.
    std::vector<uint32_t> oldToNew(vertexCount, 0);
    std::vector<uint8_t> oldVertices = vertices;
    vertices.resize(newToOld.size() * vertexSize);
    for (uint32_t v = 0; v < newToOld.size(); ++v) {
        oldToNew[newToOld[v]] = v;
        std::memcpy(vertices.data() + size_t(v) * vertexSize, oldVertices.data() + size_t(newToOld[v]) * vertexSize,
                    vertexSize);
    }
    // Every index is rewritten through oldToNew; i / 3 is the face and i % 3 the corner.
    for (uint32_t i = 0; i < faceCount * 3; ++i) SetIndex(i, oldToNew[Index(i / 3, i % 3)]);
    // Updated last because the loop above still reads the old vertex indices.
    vertexCount = uint32_t(newToOld.size());
}

Result Mesh::OptimizeInplace(uint32_t flags, const uint32_t* adjacencyIn, uint32_t* adjacencyOut, uint32_t* faceRemap,
                             std::vector<uint32_t>* vertexRemap) {
    // Checked before anything moves, so a refused call leaves the mesh untouched.
    if (!IndicesInRange(*this)) return Result::kInvalidData;
    if (adjacencyIn)
        for (size_t i = 0; i < size_t(faceCount) * 3; ++i)
            if (adjacencyIn[i] != kNoNeighbour && adjacencyIn[i] >= faceCount) return Result::kInvalidCall;
    bool cache = flags & (kMeshOptVertexCache | kMeshOptStripReorder);
    // Cache ordering implies the attribute sort, because it works run by run.
    bool sortFaces = cache || (flags & kMeshOptAttrSort);

    // Faces: stable sort by attribute, then cache order inside each attribute's run.
    std::vector<uint32_t> faceOrder(faceCount);
    std::iota(faceOrder.begin(), faceOrder.end(), 0u);
    if (sortFaces)
        std::stable_sort(faceOrder.begin(), faceOrder.end(),
                         [this](uint32_t a, uint32_t b) { return attributes[a] < attributes[b]; });
    // Runs are consecutive faces of equal attribute: sorted attributes [0,0,1] give runs [0,2) and
    // [2,3).
    for (size_t begin = 0; cache && begin < faceOrder.size();) {
        size_t end = begin;
        while (end < faceOrder.size() && attributes[faceOrder[end]] == attributes[faceOrder[begin]]) ++end;
        CacheOrder(*this, faceOrder.data(), begin, end);
        begin = end;
    }
    ApplyFaceOrder(faceOrder);

    // Vertices: in order of first use; unused ones dropped with compaction, else kept at the end.
    std::vector<uint32_t> vertexOrder;
    if (!(flags & kMeshOptIgnoreVerts)) {
        std::vector<bool> placed(vertexCount, false);
        for (uint32_t i = 0; i < faceCount * 3; ++i) {
            uint32_t v = Index(i / 3, i % 3);
            // First use order: faces (2,0,1),(1,3,2) give vertex order 2,0,1,3.
            if (!placed[v]) vertexOrder.push_back(v);
            placed[v] = true;
        }
        // With kMeshOptCompact, unused vertices are dropped; otherwise they follow in their old
        // index order.
        for (uint32_t v = 0; v < vertexCount && !(flags & kMeshOptCompact); ++v)
            if (!placed[v]) vertexOrder.push_back(v);
        uint32_t oldCount = vertexCount;
        ApplyVertexOrder(vertexOrder);
        // Device buffers are rebuilt only when the count changed; a failure here comes after the
        // mesh data has already been reordered.
        if (device && vertexCount != oldCount && !Succeeded(CreateDeviceBuffers())) return Result::kDeviceFailed;
    }
    // Set even when vertices were ignored, since the index data has moved.
    deviceDirty = true;

    // Without sorting, the existing attribute table is left as it was.
    if (sortFaces) {
        attributeTable.clear();
        for (uint32_t f = 0; f < faceCount; ++f) {
            if (attributeTable.empty() || attributeTable.back().attribId != attributes[f])
                attributeTable.push_back({attributes[f], f, 0, UINT32_MAX, 0});
            AttributeRange& r = attributeTable.back();
            ++r.faceCount;
            for (uint32_t c = 0; c < 3; ++c) {
                uint32_t v = Index(f, c), last = r.vertexStart + r.vertexCount;
                // The first vertex of a range makes it [v, v + 1).
                if (r.vertexStart == UINT32_MAX) last = v + 1;
                r.vertexStart = std::min(r.vertexStart, v);
                // The range spans the lowest to the highest vertex used: vertices 4, 2, 7 give
                // start 2, count 6.
                r.vertexCount = std::max(last, v + 1) - r.vertexStart;
            }
        }
    }

    // faceRemap receives newToOld and needs room for one entry per face.
    if (faceRemap) std::copy(faceOrder.begin(), faceOrder.end(), faceRemap);
    if (vertexRemap) {
        // Empty when vertices were ignored, so the identity is reported.
        if (vertexOrder.empty()) {
            vertexRemap->resize(vertexCount);
            std::iota(vertexRemap->begin(), vertexRemap->end(), 0u);
        } else {
            *vertexRemap = vertexOrder;
        }
    }
    if (adjacencyOut) {
        if (adjacencyIn) {
            std::vector<uint32_t> oldToNew(faceCount);
            for (uint32_t f = 0; f < faceCount; ++f) oldToNew[faceOrder[f]] = f;
            std::vector<uint32_t> remapped(size_t(faceCount) * 3);
            for (uint32_t f = 0; f < faceCount; ++f)
                for (uint32_t c = 0; c < 3; ++c) {
                    uint32_t g = adjacencyIn[size_t(faceOrder[f]) * 3 + c];
                    // Each new face takes its old face's neighbours, translated to new face
                    // numbers.
                    remapped[size_t(f) * 3 + c] = g == kNoNeighbour ? kNoNeighbour : oldToNew[g];
                }
            std::copy(remapped.begin(), remapped.end(), adjacencyOut);
        } else {
            std::vector<uint32_t> fresh;
            // Without input adjacency it is computed afresh from the reordered faces.
            GenerateAdjacency(0.0f, &fresh);
            std::copy(fresh.begin(), fresh.end(), adjacencyOut);
        }
    }
    return Result::kOk;
}

}  // namespace d3dx
