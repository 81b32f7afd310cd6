/*
 * Loads .x data into one Mesh. LoadMeshFromXInMemory parses the document and passes each top-level
 * object to Collect. Collect recurses through Frame children, multiplying each frame's matrix with
 * its parent's, and appends every Mesh in the file's space. The merged data then goes to
 * BuildMesh. LoadMeshFromXof builds from one given Mesh object without any frame transform, and
 * can also return the file vertex of each built vertex.
 */
#include "platform/d3dx/mesh_load.h"

#include "platform/d3dx/mesh_builder.h"

namespace d3dx {

namespace {

// The first FrameTransformMatrix of a frame, identity without one.
bool FrameMatrix(const XDataObject& frame, Matrix* local) {
    *local = MatrixIdentity();
    for (const XChild& child : frame.Children()) {
        // References are skipped here and in Collect, so only objects written inline count.
        if (child.isReference || child.object->TemplateId() != XTemplateId::kFrameTransformMatrix) continue;
        XDataCursor cursor(*child.object);
        // Only the first matrix counts. Fewer than 16 floats makes this return false.
        return cursor.ReadFloats(&local->m[0][0], 16);
    }
    return true;
}

// Appends every Mesh at or below `object` (through frames), transformed to the file's space.
Result Collect(const XDataObject& object, const Matrix& parent, MeshData* total, std::string* why) {
    if (object.TemplateId() == XTemplateId::kMesh) {
        MeshData part;
        Result result = ReadMeshObject(object, &part, why);
        // An empty mesh is skipped rather than failing the whole load.
        if (result == Result::kLoadedMeshHasNoData) return Result::kOk;  // nothing to add
        if (!Succeeded(result)) return result;
        AppendTransformed(part, parent, total);
        return Result::kOk;
    }
    // Objects other than frames and meshes are ignored, along with anything below them.
    if (object.TemplateId() != XTemplateId::kFrame) return Result::kOk;
    Matrix local;
    if (!FrameMatrix(object, &local)) {
        if (why) *why = "FrameTransformMatrix truncated";
        return Result::kInvalidData;
    }
    // The frame's own matrix comes first in the product and the parent's second.
    Matrix world = MatrixMultiply(local, parent);
    for (const XChild& child : object.Children()) {
        if (child.isReference) continue;
        Result result = Collect(*child.object, world, total, why);
        if (!Succeeded(result)) return result;
    }
    return Result::kOk;
}

}  // namespace

Result LoadMeshFromXInMemory(const void* data, size_t size, uint32_t options, render::Device* device,
                             std::unique_ptr<Mesh>* mesh, std::vector<uint32_t>* adjacency,
                             std::vector<XMaterial>* materials, std::string* why) {
    if (!mesh) return Result::kInvalidCall;
    XFile file;
    XDocument document;
    Result result = file.Load(data, size, &document, why);
    if (!Succeeded(result)) return result;
    MeshData total;
    for (const XDataObject* object : document.TopLevel()) {
        result = Collect(*object, MatrixIdentity(), &total, why);
        if (!Succeeded(result)) return result;
    }
    // No faces remain when the file has no mesh, or when all its meshes were empty.
    if (total.indices.empty()) {
        if (why) *why = "the file holds no mesh with faces";
        return Result::kLoadedMeshHasNoData;
    }
    result = BuildMesh(total, options, device, mesh, adjacency, why);
    // Materials are handed out only on success. The merged list is in the same order as the
    // shifted attributes.
    if (Succeeded(result) && materials) *materials = std::move(total.materials);
    return result;
}

Result LoadMeshFromXof(const XDataObject& meshObject, uint32_t options, render::Device* device,
                       std::unique_ptr<Mesh>* mesh, std::vector<uint32_t>* adjacency, std::vector<XMaterial>* materials,
                       std::vector<uint32_t>* originalVertex, std::string* why) {
    if (!mesh) return Result::kInvalidCall;
    if (meshObject.TemplateId() != XTemplateId::kMesh) {
        if (why) *why = "not a Mesh object";
        return Result::kInvalidCall;
    }
    MeshData data;
    Result result = ReadMeshObject(meshObject, &data, why);
    // Unlike Collect, this passes on kLoadedMeshHasNoData for an empty mesh.
    if (Succeeded(result)) result = BuildMesh(data, options, device, mesh, adjacency, why);
    if (!Succeeded(result)) return result;
    if (materials) *materials = std::move(data.materials);
    // Split copies map to the same file vertex as the vertex they came from.
    if (originalVertex) *originalVertex = std::move(data.originalVertex);
    return Result::kOk;
}

}  // namespace d3dx
