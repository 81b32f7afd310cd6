#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3dx/mesh.h"
#include "platform/d3dx/xfile.h"
#include "platform/render/types.h"

// Meshes built from .x data.
namespace d3dx {

// A material of a .x file: its device material and the texture file name as written there
// (empty when the material has no TextureFilename).
struct XMaterial {
    render::Material material;  // diffuse = faceColor, specular, emissive, power; ambient 0
    std::string textureFilename;
};

// Reads a whole .x file image and merges every Mesh in it into one mesh: positions and normals
// of meshes inside frames are transformed by the frames' matrices (innermost first); faces of
// more than three corners are fanned from their first corner; a MeshNormals with its own face
// indices splits vertices that carry several normals. The format is XYZ plus NORMAL, DIFFUSE
// and TEX1 when any mesh of the file has normals, vertex colours or texture coordinates. Each
// mesh's materials are appended in order and its attributes offset to them; a mesh without a
// material list gets one white material, and faces past a material list's face indices take its
// last index. Vertices of a mesh that lacks a component the merged format has get normal
// (0, 0, 0), colour 0xFFFFFFFF, texture coordinates (0, 0). Mesh objects without vertices or
// faces are skipped; kLoadedMeshHasNoData when nothing is left. References are not followed.
// adjacency (may be null) receives 3 entries per face.
Result LoadMeshFromXInMemory(const void* data, size_t size, uint32_t options, render::Device* device,
                             std::unique_ptr<Mesh>* mesh, std::vector<uint32_t>* adjacency,
                             std::vector<XMaterial>* materials, std::string* why);

// The same for one Mesh data object, untransformed. kLoadedMeshHasNoData for a mesh without
// vertices or faces. originalVertex (may be null) receives, per mesh vertex, the index of the
// file vertex it came from.
Result LoadMeshFromXof(const XDataObject& meshObject, uint32_t options, render::Device* device,
                       std::unique_ptr<Mesh>* mesh, std::vector<uint32_t>* adjacency, std::vector<XMaterial>* materials,
                       std::vector<uint32_t>* originalVertex, std::string* why);

}  // namespace d3dx
