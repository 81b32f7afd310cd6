// Animated mesh: frame update with bone attachments, and drawing with software skinning.
#include "graphics/engine/animated_mesh.h"
#include "graphics/engine/animated_mesh_instance.h"
#include "graphics/engine/engine.h"
#include "platform/render/device.h"

namespace {

// Returns one of the first three rows of the matrix scaled to length 1. A zero-length row comes
// back unchanged, so there is no division by zero.
cLomar_VECTOR3 UnitRow(const d3dx::Matrix& m, int row) {
    cLomar_VECTOR3 v(m.m[row][0], m.m[row][1], m.m[row][2]);
    const float length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : v;
}

}  // namespace

// Places the object of the first attachment slot on this frame at the bone, then turns and
// moves it along the bone's own axes.
void cTavik_ANIMATED_MESH::PlaceAttachments(sTavik_FRAME* frame, cTavik_ANIMATED_MESH_INSTANCE* instance) {
    // Only the first slot bound to this frame is used. A match with a null object ends the search,
    // and later slots on the same frame are never placed.
    for (const sTavik_BONE_ATTACHMENT& a : instance->attachments) {
        if (a.frame != frame) {
            continue;
        }
        if (a.object == nullptr) {
            return;
        }
        const d3dx::Matrix& m = frame->combined;
        const cLomar_VECTOR3 right = UnitRow(m, 0), up = UnitRow(m, 1), forward = UnitRow(m, 2);
        // The position comes from the translation row and the axes from the normalized rotation
        // rows, so any scale in the bone matrix does not stretch the object.
        a.object->SetTransform(cLomar_VECTOR3(m.m[3][0], m.m[3][1], m.m[3][2]), forward, right, up);
        a.object->SetScale(a.scale);
        // The rotations run in the order right, up, forward, each about an axis taken before any
        // rotation. The offsets then move the object along those same unrotated bone axes.
        if (a.rotation.x != 0.0f) a.object->Rotate(&right, a.rotation.x);
        if (a.rotation.y != 0.0f) a.object->Rotate(&up, a.rotation.y);
        if (a.rotation.z != 0.0f) a.object->Rotate(&forward, a.rotation.z);
        a.object->Move(right * a.offset.x);
        a.object->Move(up * a.offset.y);
        a.object->Move(forward * a.offset.z);
        return;
    }
}

bool cTavik_ANIMATED_MESH::UpdateFrames(sTavik_FRAME* frame, const d3dx::Matrix& parent,
                                        cTavik_ANIMATED_MESH_INSTANCE* instance) {
    // Siblings are walked in a loop and children by recursion. A frame's combined matrix is set
    // before its children are visited because they use it as their parent. Skinned bone pointers
    // read these matrices, so this must run before DrawFrames.
    for (sTavik_FRAME* f = frame; f != nullptr; f = f->sibling.get()) {
        f->combined = d3dx::MatrixMultiply(d3dx::MatrixMultiply(f->local, parent), f->post);
        PlaceAttachments(f, instance);
        if (f->firstChild != nullptr && !UpdateFrames(f->firstChild.get(), f->combined, instance)) {
            return false;
        }
    }
    return true;
}

bool cTavik_ANIMATED_MESH::DrawFrames(sTavik_FRAME* frame, uint32_t* triangles) {
    render::Device* device = cTavik_ENGINE::Get()->GetDevice();
    for (sTavik_FRAME* f = frame; f != nullptr; f = f->sibling.get()) {
        // The world transform is set once per frame, and only for frames that hold containers.
        if (!f->containers.empty() && device->SetTransform(render::TransformType::World, &f->combined) != render::kOk) {
            return false;
        }
        for (const auto& container : f->containers) {
            if (!DrawMeshContainer(container.get())) {
                return false;
            }
            *triangles += container->mesh != nullptr ? container->mesh->GetNumFaces() : 0;
        }
        if (f->firstChild != nullptr && !DrawFrames(f->firstChild.get(), triangles)) {
            return false;
        }
    }
    return true;
}

bool cTavik_ANIMATED_MESH::DrawMeshContainer(sTavik_MESH_CONTAINER* container) {
    if (container->mesh == nullptr) {
        return true;  // skin conversion failed: nothing to draw
    }
    if (container->skinMesh != nullptr) {
        return DrawSkinned(container);
    }
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    // The subsets are drawn by index 0..subsetCount-1, each with its material applied first.
    for (uint32_t i = 0; i < container->subsetCount; ++i) {
        engine->ApplyMaterial(container->materials[i]);
        if (!d3dx::Succeeded(container->mesh->DrawSubset(i))) {
            return false;
        }
    }
    return true;
}

bool cTavik_ANIMATED_MESH::DrawSkinned(sTavik_MESH_CONTAINER* container) {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    // Bone matrix i = offset i x the bone frame's combined matrix from the last UpdateFrames.
    // boneMatrices is sized to the largest bone count of the model, so every container's bones
    // fit.
    for (size_t i = 0; i < container->bonePointers.size(); ++i) {
        boneMatrices[i] = d3dx::MatrixMultiply(container->boneOffsets[i], *container->bonePointers[i]);
    }
    const d3dx::Matrix identity = d3dx::MatrixIdentity();
    // World is identity because the skinned vertices already include the combined bone matrices.
    // UpdateSkinnedMesh rewrites the container's system-memory mesh on every draw.
    if (engine->GetDevice()->SetTransform(render::TransformType::World, &identity) != render::kOk ||
        !d3dx::Succeeded(container->skinMesh->UpdateSkinnedMesh(boneMatrices.data(), nullptr, container->mesh.get()))) {
        return false;
    }
    for (const d3dx::AttributeRange& range : container->attributeTable) {
        // An attribute id with no matching material is drawn with material 0.
        const bool known = range.attribId < container->materials.size();
        engine->ApplyMaterial(known ? container->materials[range.attribId] : 0);
        if (!d3dx::Succeeded(container->mesh->DrawSubset(range.attribId))) {
            return false;
        }
    }
    return true;
}
