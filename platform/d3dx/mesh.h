#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3dx/math.h"
#include "platform/d3dx/result.h"
#include "platform/render/types.h"

namespace render {
class Device;
class VertexBuffer;
class IndexBuffer;
}  // namespace render

// Indexed triangle meshes of one vertex format with a per-face attribute (subset) id.
namespace d3dx {

// Mesh creation options.
inline constexpr uint32_t kMesh32Bit = 0x001;  // 32-bit indices (else 16-bit)
inline constexpr uint32_t kMeshSystemMem = 0x110;
inline constexpr uint32_t kMeshManaged = 0x220;
inline constexpr uint32_t kMeshWriteOnly = 0x440;
inline constexpr uint32_t kMeshDynamic = 0x880;
inline constexpr uint32_t kMeshSoftwareProcessing = 0x18000;

// OptimizeInplace flags.
inline constexpr uint32_t kMeshOptCompact = 0x01000000;       // drop vertices no face uses
inline constexpr uint32_t kMeshOptAttrSort = 0x02000000;      // faces sorted by attribute; table built
inline constexpr uint32_t kMeshOptVertexCache = 0x04000000;   // faces ordered for the vertex cache
inline constexpr uint32_t kMeshOptStripReorder = 0x08000000;  // treated as kMeshOptVertexCache
inline constexpr uint32_t kMeshOptIgnoreVerts = 0x10000000;   // faces only; vertex order kept

inline constexpr uint32_t kNoNeighbour = 0xFFFFFFFF;  // adjacency entry of an open edge

// One subset: faces [faceStart, faceStart + faceCount) of one attribute, using the vertices
// [vertexStart, vertexStart + vertexCount).
struct AttributeRange {
    uint32_t attribId;
    uint32_t faceStart;
    uint32_t faceCount;
    uint32_t vertexStart;
    uint32_t vertexCount;
};

class Mesh {
public:
    // A mesh of zeroed vertices and indices and attribute 0 everywhere. device may be null
    // (CPU only; DrawSubset then fails). Fails for 0 faces or vertices, a format without
    // position, or more vertices than 16-bit indices reach without kMesh32Bit.
    static Result Create(uint32_t faceCount, uint32_t vertexCount, uint32_t options, uint32_t fvf,
                         render::Device* device, std::unique_ptr<Mesh>* out);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // A copy in another format and options: components both formats have are copied, new ones
    // are zero. Indices, attributes and the attribute table are kept.
    Result CloneFvf(uint32_t options, uint32_t fvf, render::Device* device, std::unique_ptr<Mesh>* out) const;

    uint32_t GetFvf() const { return fvf; }
    uint32_t GetOptions() const { return options; }
    uint32_t GetNumFaces() const { return faceCount; }
    uint32_t GetNumVertices() const { return vertexCount; }
    uint32_t GetNumBytesPerVertex() const { return vertexSize; }
    uint32_t GetIndexSize() const { return (options & kMesh32Bit) ? 4 : 2; }
    render::Device* GetDevice() const { return device; }

    // Locks hand out the mesh's own memory (vertexCount x vertex size bytes; 3 x faceCount
    // indices; faceCount uint32 attributes). Unlocking the vertices or indices marks the device
    // copy for upload. Locks may nest; each needs its unlock.
    Result LockVertexBuffer(void** data);
    Result UnlockVertexBuffer();
    Result LockIndexBuffer(void** data);
    Result UnlockIndexBuffer();
    Result LockAttributeBuffer(uint32_t** data);
    Result UnlockAttributeBuffer();
    // Read access without locking.
    const uint8_t* Vertices() const { return vertices.data(); }
    const uint8_t* Indices() const { return indices.data(); }
    const uint32_t* Attributes() const { return attributes.data(); }
    uint32_t Index(uint32_t face, uint32_t corner) const;
    // Writes entry `position` (face x 3 + corner) of the index data, narrowed to 16 bits when
    // the mesh has 16-bit indices. Marks the device copy for upload.
    void SetIndex(uint32_t position, uint32_t value);
    Vector3 Position(uint32_t vertex) const;

    // The table built by OptimizeInplace with attribute sorting, or set by the caller. Empty
    // until then: DrawSubset then draws the faces of the attribute wherever they lie.
    const std::vector<AttributeRange>& GetAttributeTable() const { return attributeTable; }
    Result SetAttributeTable(const std::vector<AttributeRange>& table);

    // Draws the faces of one attribute through the device: stream 0, indices, the mesh's
    // format as fixed-function vertex shader, indexed triangle lists.
    Result DrawSubset(uint32_t attribId);
    // The device buffers, brought up to date with the mesh's memory; null without a device.
    render::VertexBuffer* GetVertexBuffer();
    render::IndexBuffer* GetIndexBuffer();

    // Three entries per face: the face across edge (corner 0, 1), (1, 2), (2, 0), or
    // kNoNeighbour. Vertices whose positions differ by at most epsilon on every axis count as
    // one point.
    Result GenerateAdjacency(float epsilon, std::vector<uint32_t>* adjacency) const;

    // Reorders faces (and vertices unless kMeshOptIgnoreVerts) in place. adjacencyIn (3 per face,
    // may be null) is validated; adjacencyOut (3 per face, may be null) receives the adjacency
    // of the new order; faceRemap (may be null) the old face of each new face; vertexRemap (may
    // be null) the old vertex of each new vertex.
    Result OptimizeInplace(uint32_t flags, const uint32_t* adjacencyIn, uint32_t* adjacencyOut, uint32_t* faceRemap,
                           std::vector<uint32_t>* vertexRemap);

private:
    Mesh() = default;
    Result CreateDeviceBuffers();
    Result UploadIfDirty();
    void ApplyFaceOrder(const std::vector<uint32_t>& newToOld);
    void ApplyVertexOrder(const std::vector<uint32_t>& newToOld);

    uint32_t fvf = 0;
    uint32_t options = 0;
    uint32_t faceCount = 0;
    uint32_t vertexCount = 0;
    uint32_t vertexSize = 0;
    std::vector<uint8_t> vertices;
    std::vector<uint8_t> indices;  // 16 or 32-bit
    std::vector<uint32_t> attributes;
    std::vector<AttributeRange> attributeTable;
    render::Device* device = nullptr;
    render::VertexBuffer* vertexBuffer = nullptr;  // one reference held
    render::IndexBuffer* indexBuffer = nullptr;    // one reference held
    bool deviceDirty = true;
};

// Vertex normals: the average of the unit normals of the faces around each vertex (clockwise
// front faces). With adjacency, vertices at one point joined by a shared edge share their
// normal. The format must have normals.
Result ComputeNormals(Mesh* mesh, const uint32_t* adjacency);

struct IntersectHit {
    uint32_t face;
    float u, v;      // barycentric weights of the face's corners 1 and 2
    float distance;  // along the ray, in units of the direction's length
};

// Ray against every face, both sides. *hit is the nearest; hitCount counts all hits; allHits
// (may be null) receives them in face order. False in *found with no hit.
Result Intersect(const Mesh& mesh, const Vector3& origin, const Vector3& direction, bool* found, IntersectHit* hit,
                 uint32_t* hitCount, std::vector<IntersectHit>* allHits);

}  // namespace d3dx
