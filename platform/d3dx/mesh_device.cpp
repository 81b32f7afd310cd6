// The mesh's device side: vertex and index buffers mirrored from the mesh's memory, and drawing.
#include <cstring>

#include "platform/d3dx/mesh.h"
#include "platform/render/device.h"

namespace d3dx {

namespace {

// Each test needs every bit of the option's mask. Managed is tested first and is also the default.
render::Pool PoolOf(uint32_t options) {
    if ((options & kMeshManaged) == kMeshManaged) return render::Pool::Managed;
    if ((options & kMeshSystemMem) == kMeshSystemMem) return render::Pool::SystemMem;
    return render::Pool::Managed;
}

uint32_t UsageOf(uint32_t options) {
    uint32_t usage = 0;
    if ((options & kMeshWriteOnly) == kMeshWriteOnly) usage |= render::usage::WriteOnly;
    if ((options & kMeshDynamic) == kMeshDynamic) usage |= render::usage::Dynamic;
    if ((options & kMeshSoftwareProcessing) == kMeshSoftwareProcessing) usage |= render::usage::SoftwareProcessing;
    return usage;
}

template <typename Buffer>
bool CopyInto(Buffer* buffer, const std::vector<uint8_t>& bytes) {
    uint8_t* target = nullptr;
    // The buffers were created with the byte sizes of these same vectors, so the copy fills them
    // exactly.
    if (!render::Succeeded(buffer->Lock(0, 0, &target, 0))) return false;
    std::memcpy(target, bytes.data(), bytes.size());
    return render::Succeeded(buffer->Unlock());
}

}  // namespace

Mesh::~Mesh() {
    if (vertexBuffer) vertexBuffer->Release();
    if (indexBuffer) indexBuffer->Release();
}

// Makes (or remakes, after the vertex count changed) the device buffers.
Result Mesh::CreateDeviceBuffers() {
    // Any earlier buffers are released first, so each mesh holds one reference per buffer.
    if (vertexBuffer) vertexBuffer->Release();
    if (indexBuffer) indexBuffer->Release();
    vertexBuffer = nullptr;
    indexBuffer = nullptr;
    render::Format indexFormat = GetIndexSize() == 4 ? render::Format::Index32 : render::Format::Index16;
    if (!render::Succeeded(device->CreateVertexBuffer(uint32_t(vertices.size()), UsageOf(options), fvf, PoolOf(options),
                                                      &vertexBuffer)) ||
        !render::Succeeded(device->CreateIndexBuffer(uint32_t(indices.size()), UsageOf(options), indexFormat,
                                                     PoolOf(options), &indexBuffer)))
        return Result::kDeviceFailed;
    // New buffers hold no data yet, so the next use uploads.
    deviceDirty = true;
    return Result::kOk;
}

Result Mesh::UploadIfDirty() {
    // A mesh without a device has no buffers, which is why DrawSubset and the buffer getters fail
    // for it.
    if (!vertexBuffer || !indexBuffer) return Result::kInvalidCall;
    if (!deviceDirty) return Result::kOk;
    // Both buffers are copied whenever either side changed, and the flag is cleared only after
    // both copies succeed.
    if (!CopyInto(vertexBuffer, vertices) || !CopyInto(indexBuffer, indices)) return Result::kDeviceFailed;
    deviceDirty = false;
    return Result::kOk;
}

render::VertexBuffer* Mesh::GetVertexBuffer() { return Succeeded(UploadIfDirty()) ? vertexBuffer : nullptr; }

render::IndexBuffer* Mesh::GetIndexBuffer() { return Succeeded(UploadIfDirty()) ? indexBuffer : nullptr; }

Result Mesh::DrawSubset(uint32_t attribId) {
    Result result = UploadIfDirty();
    if (!Succeeded(result)) return result;
    if (!render::Succeeded(device->SetStreamSource(0, vertexBuffer, vertexSize)) ||
        !render::Succeeded(device->SetIndices(indexBuffer, 0)) || !render::Succeeded(device->SetVertexShader(fvf)))
        return Result::kDeviceFailed;
    // firstFace * 3 turns a face number into the position of its first index.
    auto draw = [this](uint32_t minIndex, uint32_t vertices, uint32_t firstFace, uint32_t faces) {
        return render::Succeeded(device->DrawIndexedPrimitive(render::PrimitiveType::TriangleList, minIndex, vertices,
                                                              firstFace * 3, faces));
    };
    // With a table, only the ranges of this attribute are drawn, each limited to its own vertex
    // range.
    if (!attributeTable.empty()) {
        for (const AttributeRange& r : attributeTable)
            if (r.attribId == attribId && r.faceCount > 0 &&
                !draw(r.vertexStart, r.vertexCount, r.faceStart, r.faceCount))
                return Result::kDeviceFailed;
        return Result::kOk;
    }
    // No table: every run of consecutive faces of the attribute.
    for (uint32_t face = 0; face < faceCount;) {
        if (attributes[face] != attribId) {
            ++face;
            continue;
        }
        uint32_t end = face;
        while (end < faceCount && attributes[end] == attribId) ++end;
        if (!draw(0, vertexCount, face, end - face)) return Result::kDeviceFailed;
        face = end;
    }
    return Result::kOk;
}

}  // namespace d3dx
