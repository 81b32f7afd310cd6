// Static mesh: instances, culling switch, locking and the vertex operations.
#include "graphics/engine/mesh.h"

#include <cmath>
#include <cfloat>

#include "foundation/base/color.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/instance_list.h"
#include "graphics/engine/mesh_instance.h"

namespace {

// Runs a static mesh's instance list, culling bounds and in-place edits of its vertex buffer.
// Instances are linked through AppendNode and UnlinkNode, and each unlinks itself when deleted.
// While culling is on, boxMin, boxMax and radius are kept current: turning culling on computes
// them, and Unlock recomputes them after edits. Lock holds both buffers and only one lock can be
// held at a time. Normal computation and Optimize build adjacency with a 2^-23 tolerance.
constexpr float kAdjacencyEpsilon = 1.0f / 8388608.0f;  // 2^-23
constexpr uint32_t kOptimizeFlags = d3dx::kMeshOptCompact | d3dx::kMeshOptAttrSort | d3dx::kMeshOptVertexCache;

}  // namespace

// Order: leaves the engine table, then removes its placements from the engine list, then deletes
// every instance.
cTavik_MESH::~cTavik_MESH() {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    if (engine != nullptr) {
        engine->RemoveMesh(index);
    }
    DropPlacements();
    DeleteInstances();
}

void cTavik_MESH::DropPlacements() {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    if (engine == nullptr) {
        return;
    }
    // Walking through a pointer to each link makes removing the head the same step as removing an
    // inner node.
    sTavik_MESH_PLACEMENT** link = &engine->meshPlacements;
    while (*link != nullptr) {
        sTavik_MESH_PLACEMENT* placement = *link;
        if (placement->mesh == this) {
            *link = placement->next;
            delete placement;
        } else {
            // Advances only when the node is kept; after a removal the same link already holds the
            // next node.
            link = &placement->next;
        }
    }
}

cTavik_MESH_INSTANCE* cTavik_MESH::CreateInstance() {
    auto* instance = new cTavik_MESH_INSTANCE(this);
    // New instances go at the end, so QueueInstances visits them in creation order.
    AppendNode(instance, &firstInstance, &lastInstance);
    return instance;
}

void cTavik_MESH::Unlink(cTavik_MESH_INSTANCE* instance) { UnlinkNode(instance, &firstInstance, &lastInstance); }

void cTavik_MESH::DeleteInstances() {
    while (firstInstance != nullptr) {
        // firstInstance moves on only through that destructor, which is what ends this loop.
        delete firstInstance;  // unlinks itself
    }
}

void cTavik_MESH::SetCulling(bool on) {
    if (!on) {
        flags &= ~MESHFLAG_CULLING;
        return;
    }
    // Bounds are computed only when culling goes from off to on.
    if ((flags & MESHFLAG_CULLING) == 0) {
        ComputeBounds();
    }
    flags |= MESHFLAG_CULLING;
}

bool cTavik_MESH::IsCulling() { return (flags & MESHFLAG_CULLING) != 0; }

void cTavik_MESH::SetDrawCount(int triangles) { drawCount = triangles; }

void cTavik_MESH::ResetDrawCount() { drawCount = -1; }

bool cTavik_MESH::Lock(void** vertices, uint16_t** indices) {
    void* indexData = nullptr;
    // Refuses a second lock, a mesh with no geometry, or a failed vertex lock.
    if (locked || mesh == nullptr || !d3dx::Succeeded(mesh->LockVertexBuffer(vertices))) {
        return false;
    }
    if (!d3dx::Succeeded(mesh->LockIndexBuffer(&indexData))) {
        // A failed index lock undoes the vertex lock, so a false return leaves nothing locked.
        mesh->UnlockVertexBuffer();
        return false;
    }
    *indices = static_cast<uint16_t*>(indexData);
    locked = true;
    return true;
}

void cTavik_MESH::Unlock() {
    if (!locked) {
        return;
    }
    mesh->UnlockVertexBuffer();
    mesh->UnlockIndexBuffer();
    locked = false;
    if (IsCulling()) {
        ComputeBounds();
    }
}

void cTavik_MESH::ComputeNormals(bool useAdjacency) {
    std::vector<uint32_t> adjacency;
    // Falls back to normals without adjacency when adjacency is not asked for or cannot be built.
    if (useAdjacency && d3dx::Succeeded(mesh->GenerateAdjacency(kAdjacencyEpsilon, &adjacency))) {
        d3dx::ComputeNormals(mesh.get(), adjacency.data());
        return;
    }
    d3dx::ComputeNormals(mesh.get(), nullptr);
}

void cTavik_MESH::FlipNormals() {
    void* data = nullptr;
    if (mesh == nullptr || !d3dx::Succeeded(mesh->LockVertexBuffer(&data))) {
        return;
    }
    auto* vertices = static_cast<sTavik_MESH_VERTEX*>(data);
    for (uint32_t i = 0; i < mesh->GetNumVertices(); ++i) {
        vertices[i].nx *= -1.0f;
        vertices[i].ny *= -1.0f;
        vertices[i].nz *= -1.0f;
    }
    mesh->UnlockVertexBuffer();
}

void cTavik_MESH::GetSize(float* x, float* y, float* z) {
    *x = boxMax[0] - boxMin[0];
    *y = boxMax[1] - boxMin[1];
    *z = boxMax[2] - boxMin[2];
}

void cTavik_MESH::Optimize() {
    std::vector<uint32_t> adjacency;
    // When adjacency cannot be built, the mesh is left unoptimized.
    if (d3dx::Succeeded(mesh->GenerateAdjacency(kAdjacencyEpsilon, &adjacency))) {
        mesh->OptimizeInplace(kOptimizeFlags, adjacency.data(), nullptr, nullptr, nullptr);
    }
}

bool cTavik_MESH::SetVertexColor(uint32_t argb, bool modulate) {
    void* data = nullptr;
    if (mesh == nullptr || !d3dx::Succeeded(mesh->LockVertexBuffer(&data))) {
        // With no mesh or a failed lock nothing changes, yet the result is still true.
        return true;
    }
    auto* vertices = static_cast<sTavik_MESH_VERTEX*>(data);
    for (uint32_t i = 0; i < mesh->GetNumVertices(); ++i) {
        // With modulate, the vertex's own colour is multiplied by argb; without it, the colour is
        // replaced by argb.
        cLomar_COLOR color(modulate ? vertices[i].color : argb);
        if (modulate) {
            color.Modulate(cLomar_COLOR(argb));
        }
        vertices[i].color = color.argb;
    }
    mesh->UnlockVertexBuffer();
    return true;
}

void cTavik_MESH::ComputeBounds() {
    const float kMax = FLT_MAX;
    for (int axis = 0; axis < 3; ++axis) {
        // Each axis starts at the opposite extreme so that the first vertex sets both ends. With
        // no vertices the box stays inverted and the radius is 0.
        boxMax[axis] = -kMax;
        boxMin[axis] = kMax;
    }
    float largest = 0.0f;
    for (uint32_t i = 0; mesh != nullptr && i < mesh->GetNumVertices(); ++i) {
        const d3dx::Vector3 p = mesh->Position(i);
        const float position[3] = {p.x, p.y, p.z};
        for (int axis = 0; axis < 3; ++axis) {
            boxMax[axis] = std::fmax(boxMax[axis], position[axis]);
            boxMin[axis] = std::fmin(boxMin[axis], position[axis]);
        }
        // Tracks the squared distance from the mesh origin and takes one square root at the end; a
        // farthest vertex at (3, 4, 0) gives 25, then a radius of 5.
        largest = std::fmax(largest, p.x * p.x + p.y * p.y + p.z * p.z);
    }
    radius = std::sqrt(largest);
}

void cTavik_MESH::QueueInstances(cTavik_RENDER_QUEUE* queue) {
    for (cTavik_MESH_INSTANCE* instance = firstInstance; instance != nullptr; instance = instance->next) {
        // Both SOFLAG_VISIBLE and SOFLAG_ACTIVE must be set; an instance with only one of them is
        // skipped.
        const uint32_t drawable = SOFLAG_VISIBLE | SOFLAG_ACTIVE;
        if ((instance->GetFlags() & drawable) == drawable) {
            instance->Queue(queue);
        }
    }
}
