// Static mesh builders: from a .x file, empty, as a copy, and merged from placements.
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/base/file.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/mesh.h"
#include "graphics/engine/base_name.h"
#include "platform/d3dx/mesh_load.h"

namespace {

// Fills a cTavik_MESH from a .x file, as empty buffers, as a copy of another mesh, or by merging a
// placement list into one mesh. Loading reads the whole file into memory, converts it to the 0x152
// layout at the engine's mesh scale, and makes one engine material per subset. Merging first
// totals vertices and faces and rejects totals past the 16-bit index limit. It then copies each
// placed mesh with its matrix applied and its indices shifted past the meshes before it. Load,
// Create and BuildMerged reset drawCount, flags and the lock state, while Clone takes them from
// its source.
constexpr int kDefaultPatternMasked = 2;

// The whole file, or false when it is missing or cannot be read.
bool ReadWholeFile(const char* name, std::vector<uint8_t>* data) {
    // A missing file is rejected before cLomar_FILE is opened.
    if (!FileExists(name)) {
        return false;
    }
    cLomar_FILE file(name, FILE_READ);
    const int length = file.GetLength();
    // A file that fails to open or reports zero length counts as unreadable.
    if (!file.IsOpen() || length <= 0) {
        return false;
    }
    data->resize(size_t(length));
    // The result is ReadData's own, so a failed read fails the load.
    return file.ReadData(data->data(), length);
}

uint32_t VertexCountOf(const sTavik_MESH_PLACEMENT* placements, uint32_t* faces) {
    uint32_t vertices = 0;
    *faces = 0;
    for (const sTavik_MESH_PLACEMENT* p = placements; p != nullptr; p = p->next) {
        const d3dx::Mesh* mesh = p->mesh->GetD3dxMesh();
        const uint32_t count = mesh != nullptr ? mesh->GetNumVertices() : 0;
        // Stops at the first total that would pass MESH_MAX_VERTICES and returns one past the
        // limit. The subtraction keeps the test itself from wrapping: with 60000 vertices so far
        // and 6000 more, 60000 > 65536 - 6000 = 59536, so the result is 65537.
        if (count > MESH_MAX_VERTICES || vertices > MESH_MAX_VERTICES - count) {
            return MESH_MAX_VERTICES + 1;
        }
        vertices += count;
        *faces += mesh != nullptr ? mesh->GetNumFaces() : 0;
    }
    return vertices;
}

// Appends one placed mesh at vertex `base` of the merged arrays.
void AppendPlaced(const sTavik_MESH_PLACEMENT& placement, uint32_t base, sTavik_MESH_VERTEX* vertices,
                  uint16_t* indices) {
    // The placement's mesh must have geometry; BuildMerged skips placements without it.
    const d3dx::Mesh& source = *placement.mesh->GetD3dxMesh();
    const auto* from = reinterpret_cast<const sTavik_MESH_VERTEX*>(source.Vertices());
    for (uint32_t i = 0; i < source.GetNumVertices(); ++i) {
        sTavik_MESH_VERTEX v = from[i];
        const d3dx::Vector3 p = d3dx::Vec3TransformCoord({v.x, v.y, v.z}, placement.matrix);
        // Normals are transformed without the row-4 position; positions take the full matrix.
        const d3dx::Vector3 n = d3dx::Vec3TransformNormal({v.nx, v.ny, v.nz}, placement.matrix);
        v.x = p.x, v.y = p.y, v.z = p.z;
        v.nx = n.x, v.ny = n.y, v.nz = n.z;
        vertices[base + i] = v;
    }
    const auto* sourceIndices = reinterpret_cast<const uint16_t*>(source.Indices());
    for (uint32_t i = 0; i < source.GetNumFaces() * 3; ++i) {
        // Shifts each index by base so it points into this placement's vertices; the capped vertex
        // total keeps the sum inside 16 bits.
        indices[i] = uint16_t(sourceIndices[i] + base);
    }
}

}  // namespace

bool cTavik_MESH::Load(const char* fileName, bool systemMemory) {
    std::vector<uint8_t> data;
    if (!ReadWholeFile(fileName, &data)) {
        return false;
    }
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    std::unique_ptr<d3dx::Mesh> loaded;
    std::vector<d3dx::XMaterial> xMaterials;
    // Keeps the mesh and its material list; the other outputs are passed null.
    if (!d3dx::Succeeded(d3dx::LoadMeshFromXInMemory(data.data(), data.size(), MeshOptions(systemMemory),
                                                     engine->GetDevice(), &loaded, nullptr, &xMaterials, nullptr))) {
        return false;
    }
    if (!ConvertLoadedMesh(std::move(loaded), systemMemory)) {
        return false;
    }
    LoadMaterials(xMaterials);
    // Reset after conversion so that a reused object starts unlocked, drawing per subset and with
    // culling off.
    drawCount = -1;
    flags = 0;
    locked = false;
    CopyBaseName(fileName, name, sizeof name, BASE_NAME_TO_LAST_DOT);
    // SetCulling sees culling off and computes bounds; Optimize then reorders the vertices, and
    // the bounds are computed once more.
    SetCulling(true);
    Optimize();
    ComputeBounds();
    return true;
}

// Takes the loaded mesh into the 0x152 layout at the engine's mesh scale; colours white and
// normals computed where the file had none.
bool cTavik_MESH::ConvertLoadedMesh(std::unique_ptr<d3dx::Mesh> loaded, bool systemMemory) {
    const uint32_t loadedFvf = loaded->GetFvf();
    // A mesh already in the 0x152 layout is taken as it is; any other layout is cloned into it,
    // and the loaded mesh is freed when `loaded` goes out of scope.
    if (loadedFvf == MESH_FVF) {
        mesh = std::move(loaded);
    } else if (!d3dx::Succeeded(loaded->CloneFvf(MeshOptions(systemMemory), MESH_FVF, loaded->GetDevice(), &mesh))) {
        return false;
    }
    void* data = nullptr;
    if (!d3dx::Succeeded(mesh->LockVertexBuffer(&data))) {
        return false;
    }
    // Only positions are scaled; the normals are untouched.
    const float scale = cTavik_ENGINE::Get()->meshScale;
    auto* vertices = static_cast<sTavik_MESH_VERTEX*>(data);
    for (uint32_t i = 0; i < mesh->GetNumVertices(); ++i) {
        vertices[i].x *= scale;
        vertices[i].y *= scale;
        vertices[i].z *= scale;
        // Tests the loaded layout, so colours from the file are kept and only files without
        // colours get white.
        if ((loadedFvf & render::fvf::Diffuse) == 0) {
            vertices[i].color = 0xFFFFFFFF;
        }
    }
    mesh->UnlockVertexBuffer();
    // Normals are computed after scaling, and only when the file had none.
    if ((loadedFvf & render::fvf::Normal) == 0) {
        d3dx::ComputeNormals(mesh.get(), nullptr);
    }
    return true;
}

void cTavik_MESH::LoadMaterials(const std::vector<d3dx::XMaterial>& xMaterials) {
    materials.clear();
    for (const d3dx::XMaterial& xMaterial : xMaterials) {
        // Only the first of the four name slots is filled; the other three stay zeroed.
        char names[4][128] = {};
        int material = -1;
        if (!xMaterial.textureFilename.empty()) {
            CopyBaseName(xMaterial.textureFilename.c_str(), names[0], sizeof names[0], BASE_NAME_TO_LAST_DOT);
            material = cTavik_ENGINE::Get()->CreateDefaultMaterial(kDefaultPatternMasked, names);
        }
        // A subset without a texture, or whose material could not be made, gets material 0, so
        // there is one entry per file material.
        materials.push_back(material == -1 ? 0 : material);
    }
}

bool cTavik_MESH::Create(int vertexCount, int indexCount, int material, bool systemMemory) {
    // Builds indexCount / 3 faces, so 8 indices give 2 faces and the remainder is dropped; fewer
    // than 3 indices is rejected.
    if (vertexCount <= 0 || indexCount < 3 ||
        !d3dx::Succeeded(d3dx::Mesh::Create(uint32_t(indexCount / 3), uint32_t(vertexCount), MeshOptions(systemMemory),
                                            MESH_FVF, cTavik_ENGINE::Get()->GetDevice(), &mesh))) {
        return false;
    }
    materials.assign(1, material);
    drawCount = -1;
    flags = 0;
    locked = false;
    // The name records the requested counts, such as "custom v4 i6".
    std::snprintf(name, sizeof name, "custom v%d i%d", vertexCount, indexCount);
    return true;
}

bool cTavik_MESH::Clone(const cTavik_MESH& source, bool systemMemory) {
    if (source.mesh == nullptr ||
        !d3dx::Succeeded(source.mesh->CloneFvf(MeshOptions(systemMemory), MESH_FVF, source.mesh->GetDevice(), &mesh))) {
        return false;
    }
    // Materials, flags, draw count and bounds come from the source; the name and instances are not
    // copied.
    materials = source.materials;
    flags = source.flags;
    drawCount = source.drawCount;
    radius = source.radius;
    std::memcpy(boxMax, source.boxMax, sizeof boxMax);
    std::memcpy(boxMin, source.boxMin, sizeof boxMin);
    locked = false;
    return true;
}

bool cTavik_MESH::BuildMerged(const sTavik_MESH_PLACEMENT* placements, bool systemMemory) {
    uint32_t faces = 0;
    const uint32_t vertexTotal = VertexCountOf(placements, &faces);
    // Rejects an empty list, a vertex total of 0 or past the limit (which includes VertexCountOf's
    // overflow value), and a list with no faces.
    if (placements == nullptr || vertexTotal == 0 || vertexTotal > MESH_MAX_VERTICES || faces == 0 ||
        !d3dx::Succeeded(d3dx::Mesh::Create(faces, vertexTotal, MeshOptions(systemMemory), MESH_FVF,
                                            cTavik_ENGINE::Get()->GetDevice(), &mesh))) {
        return false;
    }
    void* vertexData = nullptr;
    void* indexData = nullptr;
    mesh->LockVertexBuffer(&vertexData);
    mesh->LockIndexBuffer(&indexData);
    uint32_t base = 0, indexBase = 0;
    // base is where the next mesh's vertices start and indexBase where its indices start; after a
    // mesh with 100 vertices and 50 faces they are 100 and 150.
    for (const sTavik_MESH_PLACEMENT* p = placements; p != nullptr; p = p->next) {
        const d3dx::Mesh* source = p->mesh->GetD3dxMesh();
        if (source == nullptr) {
            continue;
        }
        AppendPlaced(*p, base, static_cast<sTavik_MESH_VERTEX*>(vertexData),
                     static_cast<uint16_t*>(indexData) + indexBase);
        base += source->GetNumVertices();
        indexBase += source->GetNumFaces() * 3;
    }
    mesh->UnlockIndexBuffer();
    mesh->UnlockVertexBuffer();
    const std::vector<int32_t>& headMaterials = placements->mesh->GetMaterials();
    // The merged mesh has a single material: the first material of the list head's mesh, or 0 if
    // that mesh has none.
    materials.assign(1, headMaterials.empty() ? 0 : headMaterials[0]);
    drawCount = -1;
    flags = 0;
    locked = false;
    // Bounds are computed before Optimize reorders the vertices.
    ComputeBounds();
    Optimize();
    return true;
}
