#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3dx/mesh.h"
#include "platform/d3dx/mesh_load.h"

// Skinned meshes: a mesh plus bones, each bone a name, an offset matrix (mesh space to bone
// space) and the vertices it moves with their weights.
namespace d3dx {

struct Bone {
    std::string name;                // the frame that drives the bone
    Matrix offset;                   // mesh space to the bone's space
    std::vector<uint32_t> vertices;  // mesh vertex indices
    std::vector<float> weights;      // one per vertex index
};

class SkinMesh {
public:
    SkinMesh(std::unique_ptr<Mesh> original, std::vector<Bone> bones);

    uint32_t GetNumBones() const { return uint32_t(bones.size()); }
    const Bone& GetBone(uint32_t index) const { return bones[index]; }
    // Most bones with a non-zero weight on one vertex, and on the three vertices of one face.
    uint32_t GetMaxVertexInfluences() const { return maxVertexInfluences; }
    uint32_t GetMaxFaceInfluences() const { return maxFaceInfluences; }
    const Mesh& GetOriginalMesh() const { return *original; }
    // Hands the original mesh to the caller; the skin mesh is unusable afterwards.
    std::unique_ptr<Mesh> TakeOriginalMesh() { return std::move(original); }

    // A copy of the original mesh for software skinning, with the given options, its faces
    // sorted by attribute and its attribute table built. minWeight: influences below it are
    // ignored by UpdateSkinnedMesh. adjacencyIn (may be null) and adjacencyOut (may be null) hold
    // 3 entries per face.
    Result GenerateSkinnedMesh(uint32_t options, float minWeight, const uint32_t* adjacencyIn,
                               std::vector<uint32_t>* adjacencyOut, std::unique_ptr<Mesh>* out);

    // Writes into destination (same vertex count and format as the generated mesh) each
    // vertex's position and normal as the weighted sum over its bones of original x
    // boneTransforms[bone] (normals by boneInvTransposes when given, else by the bone
    // transforms, 3x3 only, not renormalised). A vertex without influences keeps its original
    // position and normal. boneTransforms holds GetNumBones() matrices.
    Result UpdateSkinnedMesh(const Matrix* boneTransforms, const Matrix* boneInvTransposes, Mesh* destination) const;

private:
    void ComputeInfluences();

    std::unique_ptr<Mesh> original;
    std::vector<Bone> bones;
    uint32_t maxVertexInfluences = 0;
    uint32_t maxFaceInfluences = 0;
    float minWeight = 0.0f;
};

// Loads a Mesh data object and its SkinWeights children (a mesh without them gives a skin mesh
// of no bones). Bone vertex indices refer to the loaded mesh's vertices (split vertices share
// their file vertex's weights). kLoadedMeshHasNoData for a mesh without vertices or faces.
Result LoadSkinMeshFromXof(const XDataObject& meshObject, uint32_t options, render::Device* device,
                           std::unique_ptr<SkinMesh>* skinMesh, std::vector<uint32_t>* adjacency,
                           std::vector<XMaterial>* materials, std::string* why);

}  // namespace d3dx
