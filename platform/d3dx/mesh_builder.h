#pragma once
// Private: one .x Mesh object read into plain arrays, and meshes built from such arrays.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3dx/mesh_load.h"

namespace d3dx {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    uint32_t color;  // ARGB
    float u, v;
};

struct MeshData {
    bool hasNormals = false;
    bool hasColors = false;
    bool hasTexCoords = false;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> originalVertex;  // per vertex: the file vertex it came from
    std::vector<uint32_t> indices;         // three per triangle
    std::vector<uint32_t> attributes;      // one per triangle
    std::vector<XMaterial> materials;
    uint32_t fileVertexCount = 0;
};

// Reads a Mesh object with its MeshNormals, MeshTextureCoords, MeshVertexColors and
// MeshMaterialList children. kLoadedMeshHasNoData without vertices or faces.
Result ReadMeshObject(const XDataObject& mesh, MeshData* out, std::string* why);

// Appends `part` to `total` with positions transformed by `world` as points and normals by its
// inverse transpose (renormalised).
void AppendTransformed(const MeshData& part, const Matrix& world, MeshData* total);

// A mesh of format XYZ plus NORMAL, DIFFUSE and TEX1 as the data has them.
Result BuildMesh(const MeshData& data, uint32_t options, render::Device* device, std::unique_ptr<Mesh>* mesh,
                 std::vector<uint32_t>* adjacency, std::string* why);

}  // namespace d3dx
