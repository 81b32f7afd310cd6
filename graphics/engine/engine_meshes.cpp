// Static meshes, mesh placements and animated meshes in the engine's tables.
#include <climits>
#include <cstring>

#include "foundation/base/errors.h"
#include "foundation/base/vector3.h"
#include "graphics/engine/animated_mesh.h"
#include "graphics/engine/animated_mesh_instance.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/mesh.h"
#include "graphics/engine/object_table.h"

namespace {

constexpr size_t kMaxNameLength = 255;                // characters of a mesh name
constexpr size_t kNameCapacity = kMaxNameLength + 5;  // room for ".ANI" and the terminator

// The name with its extension replaced; false when the name is longer than kMaxNameLength.
bool NameWithExtension(const char* name, const char* extension, char (&out)[kNameCapacity]) {
    // strnlen stops after kMaxNameLength + 1 characters, so a name of 256 or more characters is
    // rejected without scanning all of it, and the strcpy below always fits in kNameCapacity.
    if (name == nullptr || strnlen(name, kMaxNameLength + 1) > kMaxNameLength) {
        return false;
    }
    std::strcpy(out, name);
    // Passing the full buffer size leaves room for an extension longer than the one it replaces.
    cTavik_ENGINE::ReplaceExtension(out, extension, sizeof out);
    return true;
}

}  // namespace

// On a bad name or a failed load, the new mesh is deleted here and the error box shows the name as
// given. Otherwise AdmitTableEntry is told the load succeeded.
cTavik_MESH* cTavik_ENGINE::LoadMesh(const char* name, int option) {
    cTavik_MESH* mesh = NewTableEntry(meshes, meshCount, MESH_TABLE_SIZE);
    if (mesh == nullptr) {
        return nullptr;
    }
    char fileName[kNameCapacity];
    // Load is not tried for a name that NameWithExtension rejects. A nonzero option is passed as
    // true.
    if (!NameWithExtension(name, "X", fileName) || !mesh->Load(fileName, option != 0)) {
        delete mesh;
        ErrorBox(__FILE__, __LINE__, "Failed to load mesh: %s", name != nullptr ? name : "");
        return nullptr;
    }
    return AdmitTableEntry(&meshCount, mesh, true);
}

cTavik_MESH* cTavik_ENGINE::CreateMesh(uint32_t vertices, uint32_t indices, int material, bool systemMemory) {
    cTavik_MESH* mesh = NewTableEntry(meshes, meshCount, MESH_TABLE_SIZE);
    if (mesh == nullptr) {
        return nullptr;
    }
    // Counts above INT_MAX would not survive the int conversion, so they make the result false
    // without calling Create.
    const bool fits = vertices <= INT_MAX && indices <= INT_MAX;
    return AdmitTableEntry(&meshCount, mesh, fits && mesh->Create(int(vertices), int(indices), material, systemMemory));
}

cTavik_MESH* cTavik_ENGINE::CloneMesh(cTavik_MESH* source, int option) {
    // The source is checked only through its index; the mesh actually cloned is the table's entry
    // at that index.
    if (source == nullptr || source->GetIndex() < 0 || uint32_t(source->GetIndex()) >= meshCount) {
        return nullptr;
    }
    cTavik_MESH* original = meshes[source->GetIndex()];
    cTavik_MESH* mesh = NewTableEntry(meshes, meshCount, MESH_TABLE_SIZE);
    if (mesh == nullptr) {
        return nullptr;
    }
    return AdmitTableEntry(&meshCount, mesh, mesh->Clone(*original, option != 0));
}

void cTavik_ENGINE::SetMeshScale(float scale) { meshScale = scale; }

void cTavik_ENGINE::ClearMeshPlacements() {
    while (meshPlacements != nullptr) {
        sTavik_MESH_PLACEMENT* next = meshPlacements->next;
        delete meshPlacements;
        meshPlacements = next;
    }
}

bool cTavik_ENGINE::AddMeshPlacement(cTavik_MESH* mesh, const cLomar_VECTOR3* position, const cLomar_VECTOR3* rotation,
                                     float scale) {
    if (mesh == nullptr || mesh->GetIndex() < 0 || uint32_t(mesh->GetIndex()) >= meshCount) {
        return false;
    }
    // Applies rotations about X, then Y, then Z, followed by a uniform scale, in the row-vector
    // order of the d3dx helpers. The translation is then written straight into row 3, which these
    // matrices leave as 0, 0, 0, 1.
    render::Matrix matrix =
        d3dx::MatrixMultiply(d3dx::MatrixRotationX(rotation->x), d3dx::MatrixRotationY(rotation->y));
    matrix = d3dx::MatrixMultiply(matrix, d3dx::MatrixRotationZ(rotation->z));
    matrix = d3dx::MatrixMultiply(matrix, d3dx::MatrixScaling(scale, scale, scale));
    matrix.m[3][0] = position->x;
    matrix.m[3][1] = position->y;
    matrix.m[3][2] = position->z;
    // Each placement is pushed at the head of the list, so the list runs newest first. It stores
    // the table's pointer, not the caller's.
    meshPlacements = new sTavik_MESH_PLACEMENT{meshPlacements, meshes[mesh->GetIndex()], matrix};
    return true;
}

cTavik_MESH* cTavik_ENGINE::BuildMergedMesh(int option) {
    cTavik_MESH* mesh = NewTableEntry(meshes, meshCount, MESH_TABLE_SIZE);
    if (mesh == nullptr) {
        return nullptr;
    }
    // The merged mesh is built from every placement added since the last ClearMeshPlacements, and
    // the list is left as it is.
    return AdmitTableEntry(&meshCount, mesh, mesh->BuildMerged(meshPlacements, option != 0));
}

cTavik_ANIMATED_MESH* cTavik_ENGINE::LoadAnimatedMesh(const char* name) {
    cTavik_ANIMATED_MESH* mesh = NewTableEntry(animatedMeshes, animatedMeshCount, ANIMATED_MESH_TABLE_SIZE);
    if (mesh == nullptr) {
        return nullptr;
    }
    char fileName[kNameCapacity];
    // Unlike LoadMesh, a failure here shows no error box. The count is raised directly below
    // rather than through AdmitTableEntry.
    if (!NameWithExtension(name, "X", fileName) || !mesh->Load(fileName)) {
        delete mesh;
        return nullptr;
    }
    // The name already passed the length check above, so this call cannot fail.
    NameWithExtension(name, "ANI", fileName);
    auto list = std::make_unique<cTavik_ANIMATION_LIST>();
    // An animation file that cannot be read is not an error: the mesh is kept without animations
    // and the list is freed.
    if (list->Read(fileName)) {
        mesh->SetAnimations(std::move(list));
    }
    ++animatedMeshCount;
    return mesh;
}

void cTavik_ENGINE::RemoveMesh(int index) { RemoveTableEntry(meshes, &meshCount, MESH_TABLE_SIZE, index); }

void cTavik_ENGINE::RemoveAnimatedMesh(int index) {
    RemoveTableEntry(animatedMeshes, &animatedMeshCount, ANIMATED_MESH_TABLE_SIZE, index);
}

// Only resets the counts, the scale and the placement head; nothing is freed here.
void cTavik_ENGINE::InitMeshTables() {
    meshCount = 0;
    animatedMeshCount = 0;
    meshScale = 1.0f;
    meshPlacements = nullptr;
}

void cTavik_ENGINE::QueueMeshInstances() {
    // Without an active camera, no mesh instances are queued this frame.
    if (activeCamera == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < meshCount; ++i) {
        meshes[i]->QueueInstances(renderQueue);
    }
}

void cTavik_ENGINE::DrawAnimatedMeshes() {
    // An instance is drawn only when both flags are set. Each mesh's time advances even if none of
    // its instances is drawn.
    const uint32_t drawable = SOFLAG_VISIBLE | SOFLAG_ACTIVE;
    for (uint32_t i = 0; i < animatedMeshCount; ++i) {
        cTavik_ANIMATED_MESH* mesh = animatedMeshes[i];
        mesh->AdvanceTime(animationStep);
        for (cTavik_ANIMATED_MESH_INSTANCE* instance = mesh->GetFirstInstance(); instance != nullptr;
             instance = instance->GetNext()) {
            if ((instance->GetFlags() & drawable) == drawable) {
                instance->CullAndDraw(renderQueue);
            }
        }
    }
}

void cTavik_ENGINE::DeleteMeshes() {
    // These loops end only if deleting an entry lowers its count, as RemoveMesh and
    // RemoveAnimatedMesh do. Animated meshes are deleted first.
    while (animatedMeshCount > 0) {
        delete animatedMeshes[0];
    }
    while (meshCount > 0) {
        delete meshes[0];
    }
    meshScale = 1.0f;
}
