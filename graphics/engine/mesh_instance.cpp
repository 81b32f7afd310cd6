// Static mesh instance: culling, queueing and drawing.
#include "graphics/engine/mesh_instance.h"

#include <cmath>

#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"
#include "platform/render/device.h"
#include "graphics/engine/mesh.h"
#include "graphics/engine/render_queue.h"

cTavik_MESH_INSTANCE_INTERFACE::~cTavik_MESH_INSTANCE_INTERFACE() = default;

// The destructor takes the instance off its mesh's list, so the mesh never reaches a deleted
// instance.
cTavik_MESH_INSTANCE::~cTavik_MESH_INSTANCE() { mesh->Unlink(this); }

bool cTavik_MESH_INSTANCE::GetFactorColor(int source, uint32_t* out) {
    // Only source 0 is answered; any other source returns false and leaves *out as it was.
    if (source != 0) {
        return false;
    }
    *out = color;
    return true;
}

void cTavik_MESH_INSTANCE::SetColor(uint8_t r, uint8_t g, uint8_t b) {
    // Alpha is always 255; for example (0x12, 0x34, 0x56) packs to 0xFF123456.
    color = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

render::Matrix cTavik_MESH_INSTANCE::ScaledMatrix() const {
    render::Matrix matrix = transform;
    // Only the upper-left 3x3 block is scaled; the fourth row and column keep their values, so a
    // position held there is not scaled.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            matrix.m[row][column] *= scale;
        }
    }
    return matrix;
}

// Squared distance over squared fog end; a fog end of 0 puts everything but its centre beyond.
static float FogRatio(float distanceSq, float fogEnd) {
    const float fogEndSq = fogEnd * fogEnd;
    if (fogEndSq > 0.0f) {
        return distanceSq / fogEndSq;
    }
    // With fog end 0 every distance above 0 gives infinity, so UpdateVisibility drops all but an
    // object exactly at the camera.
    return distanceSq > 0.0f ? INFINITY : 0.0f;
}

// Tests run from cheap to costly: bounding sphere, then box, then distance. Returns false to drop
// the instance for this frame and sets the clipping and distance flags as a side effect.
bool cTavik_MESH_INSTANCE::UpdateVisibility() {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    cTavik_CAMERA* camera = engine->GetCamera();
    if (camera == nullptr) {
        return false;
    }
    cLomar_VECTOR3 position;
    GetPosition(&position);
    // The sphere uses the mesh radius times the scale; the box is tested only when the sphere
    // straddles the view's edge.
    if (mesh->IsCulling()) {
        const float radius = mesh->GetRadius() * scale;
        if (!camera->IsSphereVisible(&position, radius)) {
            return false;
        }
        if (camera->IsSphereInside(&position, radius)) {
            flags &= ~SOFLAG_CLIPPING;
        } else {
            const float* lo = mesh->GetBoxMin();
            const float* hi = mesh->GetBoxMax();
            const cLomar_VECTOR3 minimum(lo[0] * scale, lo[1] * scale, lo[2] * scale);
            const cLomar_VECTOR3 maximum(hi[0] * scale, hi[1] * scale, hi[2] * scale);
            if (!camera->IsBoxVisible(&minimum, &maximum, &transform)) {
                return false;
            }
            // Clipping stays on only when the box crosses the view's boundary.
            SetFlags(SOFLAG_CLIPPING, !camera->IsBoxInside(&minimum, &maximum, &transform));
        }
    } else {
        // A mesh without culling is never rejected by the view and always draws with clipping on.
        flags |= SOFLAG_CLIPPING;
    }
    // The distance is needed when fog is on, to drop what lies past fog end, or when the distance
    // test is asked for.
    if ((flags & SOFLAG_NO_FOG) == 0 || (flags & SOFLAG_DISTANCE_TEST) != 0) {
        cLomar_VECTOR3 eye;
        camera->GetPosition(&eye);
        const cLomar_VECTOR3 d = position - eye;
        const float ratio = FogRatio(d.x * d.x + d.y * d.y + d.z * d.z, engine->fogEnd);
        // Fog end 100 and distance 120 give 14400 / 10000 = 1.44, so the instance is dropped.
        if (ratio > 1.0f) {
            return false;
        }
        if ((flags & SOFLAG_DISTANCE_TEST) != 0) {
            // The ratio compares squared distances, so a distanceRatio of 0.25 marks instances at
            // or beyond half the fog end.
            SetFlags(SOFLAG_BEYOND_DISTANCE, ratio >= engine->distanceRatio);
        }
    }
    return true;
}

void cTavik_MESH_INSTANCE::Queue(cTavik_RENDER_QUEUE* queue) {
    if (!UpdateVisibility()) {
        return;
    }
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    const d3dx::Mesh* d3dxMesh = mesh->GetD3dxMesh();
    // Only visible instances are counted, even when the mesh has no materials and nothing gets
    // queued.
    engine->objectCount += 1;
    engine->triangleCount += d3dxMesh->GetNumFaces();
    engine->vertexCount += d3dxMesh->GetNumVertices();
    const std::vector<int32_t>& materials = mesh->GetMaterials();
    if (materials.empty()) {
        return;
    }
    // A draw count other than -1 means a partial draw under the first material only, so the
    // instance is queued once.
    if (mesh->GetDrawCount() != -1) {
        queue->Add(materials[0], this);
        return;
    }
    // One visit per material: Render draws every subset of the material it is given.
    for (size_t i = 0; i < materials.size(); ++i) {
        // Only earlier entries are scanned; materials {3, 5, 3} queue 3 and 5 once each.
        bool seen = false;
        for (size_t k = 0; k < i && !seen; ++k) {
            seen = materials[k] == materials[i];
        }
        if (!seen) {
            queue->Add(materials[i], this);
        }
    }
}

void cTavik_MESH_INSTANCE::Render(int material) {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    render::Device* device = engine->GetDevice();
    d3dx::Mesh* d3dxMesh = mesh->GetD3dxMesh();
    device->SetRenderState(render::RenderState::Clipping, (flags & SOFLAG_CLIPPING) != 0);
    device->SetRenderState(render::RenderState::FogEnable, (flags & SOFLAG_NO_FOG) == 0);
    const render::Matrix world = ScaledMatrix();
    device->SetTransform(render::TransformType::World, &world);
    const bool lit = (flags & SOFLAG_LIGHTING) != 0;
    // engine->lightingOn mirrors the device's lighting state and the device is called only on a
    // change, so any other code that sets lighting must keep this field in step.
    if (lit != engine->lightingOn) {
        device->SetRenderState(render::RenderState::Lighting, lit);
        engine->lightingOn = lit;
    }
    const std::vector<int32_t>& materials = mesh->GetMaterials();
    // For -1, the subset index is the position in the material list, and every subset with a
    // matching material is drawn.
    if (mesh->GetDrawCount() == -1) {
        for (size_t i = 0; i < materials.size(); ++i) {
            if (materials[i] == material) {
                d3dxMesh->DrawSubset(uint32_t(i));
            }
        }
        return;
    }
    if (materials.empty() || materials[0] != material) {
        return;
    }
    // The count is capped at the face count, so a draw count of 500 on a 300-face mesh draws 300
    // triangles from the start of the index buffer.
    const uint32_t triangles = std::min(uint32_t(mesh->GetDrawCount()), d3dxMesh->GetNumFaces());
    device->SetStreamSource(0, d3dxMesh->GetVertexBuffer(), sizeof(sTavik_MESH_VERTEX));
    device->SetIndices(d3dxMesh->GetIndexBuffer(), 0);
    device->SetVertexShader(MESH_FVF);
    device->DrawIndexedPrimitive(render::PrimitiveType::TriangleList, 0, d3dxMesh->GetNumVertices(), 0, triangles);
}
