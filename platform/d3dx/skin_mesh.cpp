/*
 * Software skinning built from a loaded mesh and its bones. The constructor counts influences
 * once. GenerateSkinnedMesh clones the original, attribute-sorts its faces without moving
 * vertices, and records the minimum weight. UpdateSkinnedMesh then blends positions and normals
 * each frame into such a mesh, indexing it by the original's vertex order. LoadSkinMeshFromXof
 * loads the mesh through LoadMeshFromXof and reads each direct SkinWeights child into a bone. It
 * expands every file vertex to all the mesh vertices split from it.
 */
#include "platform/d3dx/skin_mesh.h"

#include <algorithm>
#include <cstring>

#include "platform/d3dx/fvf.h"

namespace d3dx {

SkinMesh::SkinMesh(std::unique_ptr<Mesh> original, std::vector<Bone> bones)
    : original(std::move(original)), bones(std::move(bones)) {
    ComputeInfluences();
}

void SkinMesh::ComputeInfluences() {
    uint32_t vertices = original->GetNumVertices();
    // Bones touching each vertex, as a list per vertex (bone indices, ascending).
    std::vector<std::vector<uint32_t>> bonesOf(vertices);
    for (uint32_t b = 0; b < bones.size(); ++b)
        for (size_t i = 0; i < bones[b].vertices.size(); ++i) {
            uint32_t v = bones[b].vertices[i];
            // Zero weights and vertices beyond the mesh do not count as influences.
            if (bones[b].weights[i] == 0.0f || v >= vertices) continue;
            // Bones are visited in ascending order, so checking the last entry is enough to add a
            // bone only once per vertex, even when it lists that vertex twice.
            if (bonesOf[v].empty() || bonesOf[v].back() != b) bonesOf[v].push_back(b);
        }
    maxVertexInfluences = 0;
    for (const auto& list : bonesOf) maxVertexInfluences = std::max(maxVertexInfluences, uint32_t(list.size()));
    maxFaceInfluences = 0;
    std::vector<uint32_t> face;
    for (uint32_t f = 0; f < original->GetNumFaces(); ++f) {
        face.clear();
        for (uint32_t c = 0; c < 3; ++c) {
            uint32_t v = original->Index(f, c);
            // A face's bones are the union over its corners: {0,1}, {1} and {2} give 3 after sort
            // and unique.
            if (v < vertices) face.insert(face.end(), bonesOf[v].begin(), bonesOf[v].end());
        }
        std::sort(face.begin(), face.end());
        maxFaceInfluences = std::max(maxFaceInfluences, uint32_t(std::unique(face.begin(), face.end()) - face.begin()));
    }
}

Result SkinMesh::GenerateSkinnedMesh(uint32_t options, float minimum, const uint32_t* adjacencyIn,
                                     std::vector<uint32_t>* adjacencyOut, std::unique_ptr<Mesh>* out) {
    if (!out || !original) return Result::kInvalidCall;
    std::unique_ptr<Mesh> skinned;
    // The clone keeps the original's vertex format and device; only options change.
    Result result = original->CloneFvf(options, original->GetFvf(), original->GetDevice(), &skinned);
    if (!Succeeded(result)) return result;
    // Faces sorted by attribute with the table built; vertices stay where the bones expect them.
    std::vector<uint32_t> adjacency;
    // A scratch buffer of 3 entries per face lets OptimizeInplace write adjacency; it is handed
    // out only on success.
    if (adjacencyOut) adjacency.resize(size_t(skinned->GetNumFaces()) * 3);
    // kMeshOptIgnoreVerts keeps vertex order, so bone vertex indices still address the generated
    // mesh.
    result = skinned->OptimizeInplace(kMeshOptAttrSort | kMeshOptIgnoreVerts, adjacencyIn,
                                      adjacencyOut ? adjacency.data() : nullptr, nullptr, nullptr);
    if (!Succeeded(result)) return result;
    if (adjacencyOut) *adjacencyOut = std::move(adjacency);
    // Stored only on success; every later UpdateSkinnedMesh call uses it.
    minWeight = minimum;
    *out = std::move(skinned);
    return Result::kOk;
}

Result SkinMesh::UpdateSkinnedMesh(const Matrix* boneTransforms, const Matrix* boneInvTransposes,
                                   Mesh* destination) const {
    if (!boneTransforms || !destination || !original) return Result::kInvalidCall;
    uint32_t count = original->GetNumVertices();
    // Vertices are written at the original's offsets, so count and format must match.
    if (destination->GetNumVertices() != count || destination->GetFvf() != original->GetFvf())
        return Result::kInvalidCall;
    const FvfLayout layout = GetFvfLayout(original->GetFvf());
    const bool hasNormal = layout.normal >= 0;
    const uint8_t* vertices = original->Vertices();
    // Weighted sums per vertex, in one block: position, normal, and whether any bone moved it.
    struct Blend {
        Vector3 position, normal;
        bool influenced;
    };
    std::vector<Blend> blends(count, Blend{{0, 0, 0}, {0, 0, 0}, false});
    for (uint32_t b = 0; b < bones.size(); ++b) {
        const Matrix& m = boneTransforms[b];
        // With no inverse transposes, normals use the bone transform itself.
        const Matrix& n = boneInvTransposes ? boneInvTransposes[b] : m;
        const Bone& bone = bones[b];
        for (size_t i = 0; i < bone.vertices.size(); ++i) {
            uint32_t v = bone.vertices[i];
            float w = bone.weights[i];
            // Since minWeight defaults to 0, negative weights are skipped too, not only those
            // below a chosen minimum.
            if (v >= count || w == 0.0f || w < minWeight) continue;
            const uint8_t* source = vertices + size_t(v) * layout.size;
            Blend& blend = blends[v];
            Vector3 p;
            // The position is read from the first 12 bytes of each vertex.
            std::memcpy(&p, source, 12);
            // Weights are not renormalised: a vertex whose counted weights sum to 0.5 lands at
            // half its transformed position.
            blend.position = blend.position + Vec3TransformCoord(p, m) * w;
            if (hasNormal) {
                Vector3 normal;
                std::memcpy(&normal, source + layout.normal, 12);
                blend.normal = blend.normal + Vec3TransformNormal(normal, n) * w;
            }
            // Marks the vertex so the copy below uses the blend instead of the original.
            blend.influenced = true;
        }
    }
    void* data = nullptr;
    // Only position and normal bytes are written; other components of the destination keep their
    // contents.
    destination->LockVertexBuffer(&data);
    uint8_t* bytes = static_cast<uint8_t*>(data);
    for (uint32_t v = 0; v < count; ++v) {
        uint8_t* target = bytes + size_t(v) * layout.size;
        const uint8_t* source = vertices + size_t(v) * layout.size;
        const Blend& blend = blends[v];
        std::memcpy(target, blend.influenced ? static_cast<const void*>(&blend.position) : source, 12);
        if (hasNormal)
            std::memcpy(target + layout.normal,
                        blend.influenced ? static_cast<const void*>(&blend.normal) : source + layout.normal, 12);
    }
    destination->UnlockVertexBuffer();
    return Result::kOk;
}

namespace {

// More influences than this per mesh vertex, summed over all bones, mark a malformed skin (it
// also bounds the memory a small file can ask for).
constexpr size_t kMaxInfluencesPerVertex = 64;

// Parses one SkinWeights object: the bone name, a count, that many vertex indices, that many
// weights and a 16-float offset matrix. Each file vertex index is expanded to the mesh vertices
// made from it. total runs across all bones and must stay within limit.
bool ReadBone(const XDataObject& weights, const std::vector<std::vector<uint32_t>>& meshVerticesOf, size_t limit,
              size_t* total, Bone* bone, std::string* why) {
    XDataCursor cursor(weights);
    const std::string* name = nullptr;
    uint32_t count = 0;
    // CanRead(count, 8) checks up front for 4 index bytes and 4 weight bytes per entry.
    if (!cursor.ReadString(&name) || !cursor.ReadDword(&count) || !cursor.CanRead(count, 8)) {
        if (why) *why = "SkinWeights truncated";
        return false;
    }
    bone->name = *name;
    std::vector<uint32_t> fileVertices(count);
    std::vector<float> fileWeights(count);
    // These reads are covered by the CanRead check above.
    for (uint32_t& v : fileVertices) cursor.ReadDword(&v);
    cursor.ReadFloats(fileWeights.data(), count);
    if (!cursor.ReadFloats(&bone->offset.m[0][0], 16)) {
        if (why) *why = "SkinWeights offset matrix truncated";
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (fileVertices[i] >= meshVerticesOf.size()) {
            if (why) *why = "SkinWeights vertex index out of range";
            return false;
        }
        *total += meshVerticesOf[fileVertices[i]].size();
        if (*total > limit) {
            if (why) *why = "SkinWeights give more influences than a skin can have";
            return false;
        }
        // Every mesh vertex split from this file vertex gets the same weight.
        for (uint32_t v : meshVerticesOf[fileVertices[i]]) {
            bone->vertices.push_back(v);
            bone->weights.push_back(fileWeights[i]);
        }
    }
    return true;
}

}  // namespace

Result LoadSkinMeshFromXof(const XDataObject& meshObject, uint32_t options, render::Device* device,
                           std::unique_ptr<SkinMesh>* skinMesh, std::vector<uint32_t>* adjacency,
                           std::vector<XMaterial>* materials, std::string* why) {
    if (!skinMesh) return Result::kInvalidCall;
    std::unique_ptr<Mesh> mesh;
    std::vector<uint32_t> originalVertex;
    Result result = LoadMeshFromXof(meshObject, options, device, &mesh, adjacency, materials, &originalVertex, why);
    if (!Succeeded(result)) return result;
    uint32_t fileVertices = 0;
    // The file vertex count is the highest referenced index plus one: originalVertex {0,1,1,2}
    // gives 3, and meshVerticesOf[1] = {1,2}.
    for (uint32_t v : originalVertex) fileVertices = std::max(fileVertices, v + 1);
    std::vector<std::vector<uint32_t>> meshVerticesOf(fileVertices);
    for (uint32_t v = 0; v < originalVertex.size(); ++v) meshVerticesOf[originalVertex[v]].push_back(v);
    std::vector<Bone> bones;
    // The whole skin may hold at most 64 influences per mesh vertex: 100 vertices allow 6400.
    size_t total = 0, limit = kMaxInfluencesPerVertex * originalVertex.size();
    for (const XChild& child : meshObject.Children()) {
        // Referenced objects are not followed; bones keep the order of the SkinWeights children.
        if (child.isReference || child.object->TemplateId() != XTemplateId::kSkinWeights) continue;
        bones.emplace_back();
        // On failure the loaded mesh is dropped and skinMesh is left as it was; why holds
        // ReadBone's reason.
        if (!ReadBone(*child.object, meshVerticesOf, limit, &total, &bones.back(), why)) return Result::kInvalidData;
    }
    *skinMesh = std::make_unique<SkinMesh>(std::move(mesh), std::move(bones));
    return Result::kOk;
}

}  // namespace d3dx
