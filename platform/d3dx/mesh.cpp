/*
 * Mesh keeps vertices, indices and per-face attributes as CPU byte arrays sized from the vertex
 * format and the index width. Create checks counts and sizes before allocating and, when given a
 * device, also calls CreateDeviceBuffers. The lock calls hand out pointers into these arrays.
 * Unlocking vertices or indices, and SetIndex, set deviceDirty; unlocking attributes does not.
 * CloneFvf builds a new mesh through Create, copies only the components both formats share, and
 * re-encodes the indices at the new width.
 */
#include "platform/d3dx/mesh.h"

#include <algorithm>
#include <cstring>

#include "platform/d3dx/fvf.h"
#include "platform/render/resources.h"

namespace d3dx {

namespace {

// Caps each array at 1 GiB; the products are checked in 64 bits before any size_t allocation.
constexpr uint64_t kMaxMeshBytes = uint64_t(1) << 30;  // vertex or index data of one mesh

}  // namespace

Result Mesh::Create(uint32_t faceCount, uint32_t vertexCount, uint32_t options, uint32_t fvf, render::Device* device,
                    std::unique_ptr<Mesh>* out) {
    uint32_t vertexSize = GetFvfVertexSize(fvf);
    uint32_t indexSize = (options & kMesh32Bit) ? 4 : 2;
    if (!out || faceCount == 0 || vertexCount == 0 || vertexSize == 0) return Result::kInvalidCall;
    // With 16-bit indices the largest index is 65535, so 65536 vertices is the highest count
    // allowed.
    if (indexSize == 2 && vertexCount > 65536) return Result::kInvalidCall;
    // The products are formed in 64 bits. For example, 100 million vertices of 32 bytes is 3.2e9
    // bytes, over 1 << 30, and is refused.
    if (uint64_t(vertexCount) * vertexSize > kMaxMeshBytes || uint64_t(faceCount) * 3 * indexSize > kMaxMeshBytes)
        return Result::kInvalidCall;
    std::unique_ptr<Mesh> mesh(new Mesh());
    mesh->fvf = fvf;
    mesh->options = options;
    mesh->faceCount = faceCount;
    mesh->vertexCount = vertexCount;
    mesh->vertexSize = vertexSize;
    mesh->vertices.assign(size_t(vertexCount) * vertexSize, 0);
    mesh->indices.assign(size_t(faceCount) * 3 * indexSize, 0);
    mesh->attributes.assign(faceCount, 0);
    mesh->device = device;
    if (device) {
        Result result = mesh->CreateDeviceBuffers();
        // On failure the unique_ptr frees the mesh and *out is left untouched.
        if (!Succeeded(result)) return result;
    }
    *out = std::move(mesh);
    return Result::kOk;
}

namespace {

// Copies the components two formats share from one vertex to another.
void CopyVertex(const FvfLayout& from, const FvfLayout& to, const uint8_t* src, uint8_t* dst) {
    auto copy = [&](int32_t a, int32_t b, uint32_t bytes) {
        if (a >= 0 && b >= 0) std::memcpy(dst + b, src + a, bytes);
    };
    copy(from.position, to.position, 12);
    // Each blend-weight span runs from the weights to the normal, or to the vertex end when there
    // is no normal. The smaller span is copied, so unmatched weights in the target stay zero.
    if (from.blendWeights >= 0 && to.blendWeights >= 0)
        copy(from.blendWeights, to.blendWeights,
             std::min(uint32_t(from.normal >= 0 ? from.normal : from.size) - from.blendWeights,
                      uint32_t(to.normal >= 0 ? to.normal : to.size) - to.blendWeights));
    copy(from.normal, to.normal, 12);
    copy(from.pointSize, to.pointSize, 4);
    copy(from.diffuse, to.diffuse, 4);
    copy(from.specular, to.specular, 4);
    if (from.texCoords >= 0 && to.texCoords >= 0)
        copy(from.texCoords, to.texCoords, std::min(from.size - from.texCoords, to.size - to.texCoords));
}

}  // namespace

Result Mesh::CloneFvf(uint32_t newOptions, uint32_t newFvf, render::Device* newDevice,
                      std::unique_ptr<Mesh>* out) const {
    std::unique_ptr<Mesh> clone;
    Result result = Create(faceCount, vertexCount, newOptions, newFvf, newDevice, &clone);
    if (!Succeeded(result)) return result;
    FvfLayout from = GetFvfLayout(fvf), to = GetFvfLayout(newFvf);
    for (uint32_t v = 0; v < vertexCount; ++v)
        CopyVertex(from, to, vertices.data() + size_t(v) * vertexSize, clone->vertices.data() + size_t(v) * to.size);
    // Indices are read at this mesh's width and written by SetIndex at the clone's width; flat
    // position i is face i / 3, corner i % 3.
    for (uint32_t i = 0; i < faceCount * 3; ++i) clone->SetIndex(i, Index(i / 3, i % 3));
    clone->attributes = attributes;
    clone->attributeTable = attributeTable;
    *out = std::move(clone);
    return Result::kOk;
}

Result Mesh::LockVertexBuffer(void** data) {
    if (!data) return Result::kInvalidCall;
    *data = vertices.data();
    return Result::kOk;
}

Result Mesh::UnlockVertexBuffer() {
    // Only marks the device copy as stale; nothing is uploaded here.
    deviceDirty = true;
    return Result::kOk;
}

Result Mesh::LockIndexBuffer(void** data) {
    if (!data) return Result::kInvalidCall;
    *data = indices.data();
    return Result::kOk;
}

Result Mesh::UnlockIndexBuffer() {
    deviceDirty = true;
    return Result::kOk;
}

Result Mesh::LockAttributeBuffer(uint32_t** data) {
    if (!data) return Result::kInvalidCall;
    *data = attributes.data();
    return Result::kOk;
}

// Unlike the vertex and index unlocks, this one does not set deviceDirty.
Result Mesh::UnlockAttributeBuffer() { return Result::kOk; }

uint32_t Mesh::Index(uint32_t face, uint32_t corner) const {
    // Nothing is bounds-checked: face must be below faceCount and corner below 3.
    size_t i = size_t(face) * 3 + corner;
    if (GetIndexSize() == 2) {
        uint16_t value;
        // memcpy reads the index without assuming the byte array is aligned.
        std::memcpy(&value, indices.data() + 2 * i, 2);
        return value;
    }
    uint32_t value;
    std::memcpy(&value, indices.data() + 4 * i, 4);
    return value;
}

void Mesh::SetIndex(uint32_t position, uint32_t value) {
    if (GetIndexSize() == 2) {
        // For 16-bit meshes only the low 16 bits of value are kept.
        uint16_t narrow = uint16_t(value);
        std::memcpy(indices.data() + 2 * size_t(position), &narrow, 2);
    } else {
        std::memcpy(indices.data() + 4 * size_t(position), &value, 4);
    }
    deviceDirty = true;
}

Vector3 Mesh::Position(uint32_t vertex) const {
    Vector3 p;
    // Reads the first 12 bytes of the vertex as the position.
    std::memcpy(&p, vertices.data() + size_t(vertex) * vertexSize, 12);
    return p;
}

Result Mesh::SetAttributeTable(const std::vector<AttributeRange>& table) {
    // Comparing counts against the remainder avoids overflow. With faceCount 100, faceStart 90 and
    // a count of 20, 20 > 10 is refused. The whole table is checked before anything is replaced.
    for (const AttributeRange& r : table)
        if (r.faceStart > faceCount || r.faceCount > faceCount - r.faceStart || r.vertexStart > vertexCount ||
            r.vertexCount > vertexCount - r.vertexStart)
            return Result::kInvalidCall;
    attributeTable = table;
    return Result::kOk;
}

}  // namespace d3dx
