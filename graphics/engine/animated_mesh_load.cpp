// Animated mesh: building the frame tree, animation tracks and mesh containers from .x data.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/base/file.h"
#include "graphics/engine/animated_mesh.h"
#include "graphics/engine/animated_mesh_instance.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/base_name.h"
#include "platform/d3dx/xfile.h"

namespace {

// This is the .x matrix key type, the only key type this loader accepts.
constexpr uint32_t kMatrixKeys = 4;
constexpr uint32_t kSkinnedMeshOptions = d3dx::kMeshSystemMem | d3dx::kMeshWriteOnly;  // 0x550
constexpr uint32_t kFirstKeyTimeLimit = 17280000;                                      // one hour of ticks

// Default render pattern chosen by a texture name's first character.
int PatternOfTexture(const char* baseName) {
    // An empty name starts with the terminator and so gets pattern 0.
    if (baseName[0] == '#') {
        return 2;  // masked
    }
    return baseName[0] == '_' ? 1 : 0;  // alpha, solid
}

// Matrix keys of an AnimationKey object; false for another key type or malformed data.
bool ReadMatrixKeys(const d3dx::XDataObject& object, std::vector<sTavik_ANIMATION_KEY>* keys) {
    d3dx::XDataCursor cursor(object);
    uint32_t keyType = 0, keyCount = 0;
    // CanRead checks the whole block before any key is read, at 72 bytes per key. Example: 10 keys
    // need 720 bytes.
    if (!cursor.ReadDword(&keyType) || keyType != kMatrixKeys || !cursor.ReadDword(&keyCount) ||
        !cursor.CanRead(keyCount, 4 + 4 + 16 * 4)) {
        return false;
    }
    for (uint32_t i = 0; i < keyCount; ++i) {
        uint32_t time = 0, valueCount = 0;
        float matrix[16];
        // Each key must carry exactly 16 values. Keys are appended, so a failure partway leaves
        // some keys behind, but the load as a whole then fails.
        if (!cursor.ReadDword(&time) || !cursor.ReadDword(&valueCount) || valueCount != 16 ||
            !cursor.ReadFloats(matrix, 16)) {
            return false;
        }
        keys->push_back(MakeAnimationKey(time, matrix));
    }
    return true;
}

}  // namespace

// Walks the .x objects of one file into a model of the animated mesh.
class cANIMATED_MESH_LOADER {
public:
    // The loader updates the mesh's maxBoneCount and boneMatrices while it fills the new model.
    cANIMATED_MESH_LOADER(cTavik_ANIMATED_MESH* mesh, sTavik_MODEL* model) : mesh(mesh), model(model) {}

    bool LoadFrame(const d3dx::XDataObject& object, sTavik_FRAME* parent);
    bool LinkBones(sTavik_FRAME* frame);
    bool ComputeRadius();

private:
    bool LoadChildFrame(const d3dx::XDataObject& object, sTavik_FRAME* parent);
    bool LoadAnimationSet(const d3dx::XDataObject& object, sTavik_FRAME* parent);
    bool LoadAnimation(const d3dx::XDataObject& object, sTavik_FRAME* parent);
    bool LoadMeshContainer(const d3dx::XDataObject& object, sTavik_FRAME* parent);
    void ConvertSkinMesh(sTavik_MESH_CONTAINER* container);
    void LoadMaterials(const std::vector<d3dx::XMaterial>& xMaterials, sTavik_MESH_CONTAINER* container);
    void MeasureFrame(sTavik_FRAME* frame, const d3dx::Matrix& parent, float* largest);

    cTavik_ANIMATED_MESH* mesh;
    sTavik_MODEL* model;
};

// A FrameTransformMatrix fills the local matrix of the frame being built, which is passed in as
// parent. Templates that are not listed are ignored, not treated as errors.
bool cANIMATED_MESH_LOADER::LoadFrame(const d3dx::XDataObject& object, sTavik_FRAME* parent) {
    switch (object.TemplateId()) {
    case d3dx::XTemplateId::kMesh:
        return LoadMeshContainer(object, parent);
    case d3dx::XTemplateId::kFrameTransformMatrix: {
        d3dx::XDataCursor cursor(object);
        return cursor.ReadFloats(&parent->local.m[0][0], 16);
    }
    case d3dx::XTemplateId::kAnimationSet:
        return LoadAnimationSet(object, parent);
    case d3dx::XTemplateId::kAnimation:
        return LoadAnimation(object, parent);
    case d3dx::XTemplateId::kFrame:
        return LoadChildFrame(object, parent);
    default:
        return true;  // other templates are skipped
    }
}

// The frame joins the tree before its children are read, so the frames nested inside it are found
// by later lookups. Reference children are skipped.
bool cANIMATED_MESH_LOADER::LoadChildFrame(const d3dx::XDataObject& object, sTavik_FRAME* parent) {
    auto frame = std::make_unique<sTavik_FRAME>();
    frame->name = object.Name();
    sTavik_FRAME* added = frame.get();
    parent->AddChild(std::move(frame));
    for (const d3dx::XChild& child : object.Children()) {
        if (!child.isReference && !LoadFrame(*child.object, added)) {
            return false;
        }
    }
    return true;
}

// The set becomes a frame node of its own. Only the Animation objects inside it are read, and
// their track frames hang under that node.
bool cANIMATED_MESH_LOADER::LoadAnimationSet(const d3dx::XDataObject& object, sTavik_FRAME* parent) {
    auto frame = std::make_unique<sTavik_FRAME>();
    frame->name = object.Name();
    sTavik_FRAME* set = frame.get();
    parent->AddChild(std::move(frame));
    for (const d3dx::XChild& child : object.Children()) {
        if (!child.isReference && child.object->TemplateId() == d3dx::XTemplateId::kAnimation &&
            !LoadAnimation(*child.object, set)) {
            return false;
        }
    }
    return true;
}

// Each Animation becomes an unnamed track frame, pushed onto the model's animated list. The load
// fails on a second frame reference, an empty or unresolved name, or a second key block. The
// target is resolved as soon as the reference is read, so it can match only frames already added
// to the model.
bool cANIMATED_MESH_LOADER::LoadAnimation(const d3dx::XDataObject& object, sTavik_FRAME* parent) {
    auto frame = std::make_unique<sTavik_FRAME>();
    sTavik_FRAME* track = frame.get();
    parent->AddChild(std::move(frame));
    model->PushFrame(track);
    bool haveKeys = false;
    for (const d3dx::XChild& child : object.Children()) {
        const d3dx::XTemplateId id = child.object->TemplateId();
        if (child.isReference && id == d3dx::XTemplateId::kFrame) {
            const std::string& name = child.object->Name();
            if (track->target != nullptr || name.empty() || (track->target = model->FindFrame(name)) == nullptr) {
                return false;
            }
        } else if (child.isReference) {
            continue;
        } else if (id == d3dx::XTemplateId::kFrame) {
            // Frames nested inside an animation become children of the track frame.
            if (!LoadFrame(*child.object, track)) {
                return false;
            }
        } else if (id == d3dx::XTemplateId::kAnimationKey) {
            if (haveKeys || !ReadMatrixKeys(*child.object, &track->keys)) {
                return false;
            }
            haveKeys = true;
        }
    }
    return true;
}

bool cANIMATED_MESH_LOADER::LoadMeshContainer(const d3dx::XDataObject& object, sTavik_FRAME* parent) {
    auto container = std::make_unique<sTavik_MESH_CONTAINER>();
    container->name = object.Name();
    std::vector<d3dx::XMaterial> xMaterials;
    const d3dx::Result result =
        d3dx::LoadSkinMeshFromXof(object, 0, cTavik_ENGINE::Get()->GetDevice(), &container->skinMesh,
                                  &container->adjacency, &xMaterials, nullptr);
    // A mesh object with no data is skipped without failing the load.
    if (result == d3dx::Result::kLoadedMeshHasNoData) {
        return true;  // a mesh object without data is skipped
    }
    if (!d3dx::Succeeded(result)) {
        return false;
    }
    // A bone count above 0 takes the skinned path. The offsets are copied now, and the bone
    // pointers stay null until LinkBones fills them. maxBoneCount starts from its current value,
    // so it only grows.
    const uint32_t boneCount = container->skinMesh->GetNumBones();
    if (boneCount > 0) {
        mesh->maxBoneCount = std::max(mesh->maxBoneCount, boneCount);
        container->bonePointers.assign(boneCount, nullptr);
        for (uint32_t i = 0; i < boneCount; ++i) {
            container->boneOffsets.push_back(container->skinMesh->GetBone(i).offset);
        }
        ConvertSkinMesh(container.get());
    } else {
        // A mesh without bones keeps only its plain mesh. The null skinMesh makes
        // DrawMeshContainer draw its subsets directly, one per material.
        container->mesh = container->skinMesh->TakeOriginalMesh();
        container->skinMesh.reset();
        container->subsetCount = uint32_t(xMaterials.size());
    }
    // Materials are loaded even when skin conversion failed.
    LoadMaterials(xMaterials, container.get());
    // AddMeshContainer inserts at the front, so a frame's containers end up in reverse file order.
    parent->AddMeshContainer(std::move(container));
    return true;
}

// Software skinning: a system-memory copy sorted by attribute; a failure leaves no mesh.
void cANIMATED_MESH_LOADER::ConvertSkinMesh(sTavik_MESH_CONTAINER* container) {
    // On failure the container is kept with no mesh. It is then drawn as nothing and skipped by
    // MeasureFrame, and its skinMesh still lets LinkBones resolve its bones.
    if (!d3dx::Succeeded(container->skinMesh->GenerateSkinnedMesh(
            kSkinnedMeshOptions, 0.0f, container->adjacency.data(), nullptr, &container->mesh))) {
        container->mesh.reset();
        return;
    }
    container->attributeTable = container->mesh->GetAttributeTable();
    container->maxInfluences = container->skinMesh->GetMaxFaceInfluences();
    // The matrices are resized to the bone maximum reached so far on each conversion.
    mesh->boneMatrices.assign(mesh->maxBoneCount, d3dx::MatrixIdentity());
}

void cANIMATED_MESH_LOADER::LoadMaterials(const std::vector<d3dx::XMaterial>& xMaterials,
                                          sTavik_MESH_CONTAINER* container) {
    for (const d3dx::XMaterial& xMaterial : xMaterials) {
        int material = -1;
        // A material with no texture, or one CreateDefaultMaterial answers with -1, is stored as
        // material 0. Only the first of the four names is filled.
        if (!xMaterial.textureFilename.empty()) {
            char names[4][128] = {};
            CopyBaseName(xMaterial.textureFilename.c_str(), names[0], sizeof names[0], BASE_NAME_TO_FIRST_DOT);
            material = cTavik_ENGINE::Get()->CreateDefaultMaterial(PatternOfTexture(names[0]), names);
        }
        container->materials.push_back(material == -1 ? 0 : material);
    }
}

// A pointer to each bone frame's combined matrix is stored, so DrawSkinned reads the pose from the
// current update. One unresolved bone name fails the whole load.
bool cANIMATED_MESH_LOADER::LinkBones(sTavik_FRAME* frame) {
    for (sTavik_FRAME* f = frame; f != nullptr; f = f->sibling.get()) {
        for (const auto& container : f->containers) {
            for (size_t i = 0; i < container->bonePointers.size(); ++i) {
                sTavik_FRAME* bone = model->FindFrame(container->skinMesh->GetBone(uint32_t(i)).name);
                if (bone == nullptr) {
                    return false;
                }
                container->bonePointers[i] = &bone->combined;
            }
        }
        if (f->firstChild != nullptr && !LinkBones(f->firstChild.get())) {
            return false;
        }
    }
    return true;
}

// Measures the rest pose: each vertex is moved by the accumulated local matrices only, and post is
// not applied. The largest squared distance is kept. Vertices exactly at the origin are skipped.
void cANIMATED_MESH_LOADER::MeasureFrame(sTavik_FRAME* frame, const d3dx::Matrix& parent, float* largest) {
    for (sTavik_FRAME* f = frame; f != nullptr; f = f->sibling.get()) {
        const d3dx::Matrix matrix = d3dx::MatrixMultiply(f->local, parent);
        for (const auto& container : f->containers) {
            const d3dx::Mesh* drawn = container->mesh.get();
            for (uint32_t i = 0; drawn != nullptr && i < drawn->GetNumVertices(); ++i) {
                const d3dx::Vector3 p = drawn->Position(i);
                if (p.x == 0.0f && p.y == 0.0f && p.z == 0.0f) {
                    continue;
                }
                const d3dx::Vector3 q = d3dx::Vec3TransformCoord(p, matrix);
                *largest = std::max(*largest, q.x * q.x + q.y * q.y + q.z * q.z);
            }
        }
        if (f->firstChild != nullptr) {
            MeasureFrame(f->firstChild.get(), matrix, largest);
        }
    }
}

bool cANIMATED_MESH_LOADER::ComputeRadius() {
    float largest = 0.0f;
    MeasureFrame(model->root.get(), d3dx::MatrixIdentity(), &largest);
    // Example: a farthest vertex at (3,4,0) gives 25 and so a radius of 5.
    model->radius = std::sqrt(largest);
    return true;
}

bool cTavik_ANIMATED_MESH::Load(const char* path) {
    if (!LoadXFile(path)) {
        return false;
    }
    NormalizeKeyTimes();
    return true;
}

// An empty file or a failed read returns false; the whole file is read into memory before parsing.
bool cTavik_ANIMATED_MESH::LoadXFile(const char* path) {
    if (!FileExists(path)) {
        return false;
    }
    cLomar_FILE file(path, FILE_READ);
    const int length = file.GetLength();
    std::vector<uint8_t> image(size_t(length > 0 ? length : 0));
    if (length <= 0 || !file.ReadData(image.data(), length)) {
        return false;
    }
    return LoadXImage(image.data(), image.size(), path);
}

bool cTavik_ANIMATED_MESH::LoadXImage(const uint8_t* data, size_t size, const char* path) {
    d3dx::XFile xFile;
    d3dx::XDocument document;
    if (!d3dx::Succeeded(xFile.Load(data, size, &document, nullptr))) {
        return false;
    }
    auto loaded = std::make_unique<sTavik_MODEL>();
    // The loader raises maxBoneCount while it runs. On failure it is restored and boneMatrices is
    // reset to identity at that size, while the previous model stays current.
    const uint32_t previousMaxBones = maxBoneCount;
    cANIMATED_MESH_LOADER loader(this, loaded.get());
    bool ok = true;
    for (const d3dx::XDataObject* object : document.TopLevel()) {
        // After the first failure the remaining top-level objects are not read.
        ok = ok && loader.LoadFrame(*object, loaded->root.get());
    }
    ok = ok && loader.LinkBones(loaded->root.get()) && loader.ComputeRadius();
    if (!ok) {
        maxBoneCount = previousMaxBones;
        boneMatrices.assign(maxBoneCount, d3dx::MatrixIdentity());
        return false;
    }
    loaded->name = path;
    // A top-level FrameTransformMatrix is discarded here; Render then rewrites the root per
    // instance.
    loaded->root->local = d3dx::MatrixIdentity();
    // Attachments hold frame pointers into the old model, which the move below destroys, so every
    // slot is cleared first.
    for (cTavik_ANIMATED_MESH_INSTANCE* i = firstInstance; i != nullptr; i = i->GetNext()) {
        for (int slot = 0; slot < BONE_ATTACHMENT_SLOTS; ++slot) {
            i->Detach(slot);  // their frames belong to the model being replaced
        }
    }
    model = std::move(loaded);
    return true;
}

// Shifts all key times by the earliest one. Example: keys at 4800 and 9600 become 0 and 4800.
void cTavik_ANIMATED_MESH::NormalizeKeyTimes() {
    if (model == nullptr) {
        return;
    }
    // Starting at the limit caps the shift: if every key lies later than the limit, only the limit
    // is subtracted.
    uint32_t earliest = kFirstKeyTimeLimit;
    for (sTavik_FRAME* track = model->animatedFrames; track != nullptr; track = track->nextAnimated) {
        for (const sTavik_ANIMATION_KEY& key : track->keys) {
            earliest = std::min(earliest, key.time);
        }
    }
    for (sTavik_FRAME* track = model->animatedFrames; track != nullptr; track = track->nextAnimated) {
        for (sTavik_ANIMATION_KEY& key : track->keys) {
            // The min keeps the unsigned subtraction from wrapping below 0.
            key.time -= std::min(key.time, earliest);
        }
    }
}
