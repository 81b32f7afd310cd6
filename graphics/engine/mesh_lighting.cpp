// Static mesh instance: baked vertex lighting and segment hits.
#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/engine/engine.h"
#include "graphics/engine/light.h"
#include "graphics/engine/mesh.h"
#include "graphics/engine/mesh_instance.h"

namespace {

// One light as baking needs it; direction stays zero for every type but directional.
struct sBAKE_LIGHT {
    int type;
    uint32_t color;
    d3dx::Vector3 direction;  // towards the light, in mesh space (directional lights)
};

// Shift 16 gives red, 8 green and 0 blue, each 0..255.
int Channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFFu); }

// Light-ramp index of a cosine; kept inside the ramp for normals of any length (and NaN).
int RampIndex(float cosine) {
    // Maps a cosine of -1..1 to 0..254: 0 gives 127 and 1 gives 254. A NaN fails the test below
    // and gives 0.
    const float index = (cosine + 1.0f) * 127.0f;
    if (!(index >= 0.0f)) {
        return 0;
    }
    return index >= 255.0f ? 255 : int(index);
}

std::vector<sBAKE_LIGHT> CollectLights(cTavik_ENGINE* engine, const render::Matrix& instance) {
    // The transposed instance matrix turns each light's world direction into mesh space, where the
    // vertex normals are.
    const render::Matrix toLocal = d3dx::MatrixTranspose(instance);
    std::vector<sBAKE_LIGHT> lights;
    for (uint32_t i = 0; i < engine->lightCount; ++i) {
        cTavik_LIGHT* light = engine->lights[i];
        sBAKE_LIGHT bake{light->GetLightType(), light->GetColor(), {0, 0, 0}};
        if (bake.type == LIGHT_DIRECTIONAL) {
            cLomar_VECTOR3 forward;
            light->GetForward(&forward);
            // The forward vector is negated so the dot product is positive on faces turned toward
            // the light.
            const d3dx::Vector4 local = d3dx::Vec3Transform({-forward.x, -forward.y, -forward.z}, toLocal);
            bake.direction = {local.x, local.y, local.z};
        }
        lights.push_back(bake);
    }
    return lights;
}

uint32_t LitColor(const std::vector<sBAKE_LIGHT>& lights, const uint8_t* ramp, const sTavik_MESH_VERTEX& v,
                  bool modulate) {
    // Sums are kept as ints and clamped only at the end, so several lights can together pass 255
    // before the clamp.
    int sum[3] = {0, 0, 0};
    const int shifts[3] = {16, 8, 0};
    for (const sBAKE_LIGHT& light : lights) {
        if (light.type == LIGHT_AMBIENT) {
            for (int c = 0; c < 3; ++c) sum[c] += Channel(light.color, shifts[c]);
        } else if (light.type == LIGHT_DIRECTIONAL) {
            const float cosine = light.direction.x * v.nx + light.direction.y * v.ny + light.direction.z * v.nz;
            const int w = ramp[RampIndex(cosine)];
            // Each channel adds colour times ramp weight over 256; channel 200 with weight 128
            // adds 100.
            for (int c = 0; c < 3; ++c) sum[c] += (Channel(light.color, shifts[c]) * w) >> 8;
        }
    }
    uint32_t color = 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        int value = std::min(sum[c], 255);
        // Modulate scales the vertex's current colour by the light: 200 under a light of 255 gives
        // 199. A second modulated bake reads the colour the first one wrote.
        if (modulate) {
            value = (Channel(v.color, shifts[c]) * value) >> 8;
        }
        color |= uint32_t(value) << shifts[c];
    }
    return color;
}

}  // namespace

// Writes into the mesh's vertex buffer, which its instances share, so each instance shows the last
// bake. Returns true even with no mesh or a failed lock.
bool cTavik_MESH_INSTANCE::BakeLighting(bool modulate) {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    d3dx::Mesh* d3dxMesh = mesh->GetD3dxMesh();
    void* data = nullptr;
    if (d3dxMesh == nullptr || !d3dx::Succeeded(d3dxMesh->LockVertexBuffer(&data))) {
        return true;
    }
    const std::vector<sBAKE_LIGHT> lights = CollectLights(engine, transform);
    auto* vertices = static_cast<sTavik_MESH_VERTEX*>(data);
    for (uint32_t i = 0; i < d3dxMesh->GetNumVertices(); ++i) {
        vertices[i].color = LitColor(lights, engine->lightRamp, vertices[i], modulate);
    }
    d3dxMesh->UnlockVertexBuffer();
    return true;
}

bool cTavik_MESH_INSTANCE::RayHit(const cLomar_VECTOR3* start, const cLomar_VECTOR3* segment, cLomar_VECTOR3* hit,
                                  float* t) {
    const d3dx::Mesh* d3dxMesh = mesh->GetD3dxMesh();
    if (d3dxMesh == nullptr) {
        return false;
    }
    // For a culling mesh, a segment that stays farther than the scaled radius from the position is
    // rejected before any triangle is tested.
    if (mesh->IsCulling()) {
        cLomar_VECTOR3 position;
        GetPosition(&position);
        float along = 0.0f;
        const float reach = mesh->GetRadius() * scale;
        if (position.SegmentDistanceSq(*start, *segment, along) > reach * reach) {
            return false;
        }
    }
    render::Matrix inverse;
    // A matrix with no inverse, for example at scale 0, gives no hit.
    if (!d3dx::MatrixInverse(ScaledMatrix(), &inverse, nullptr)) {
        return false;
    }
    const d3dx::Vector3 origin = d3dx::Vec3TransformCoord({start->x, start->y, start->z}, inverse);
    // The start is mapped as a point and the segment as a direction, so the mesh-space distance is
    // the fraction t, with 0 at start and 1 at start + segment.
    const d3dx::Vector3 direction = d3dx::Vec3TransformNormal({segment->x, segment->y, segment->z}, inverse);
    bool found = false;
    d3dx::IntersectHit nearest{};
    uint32_t count = 0;
    // Hits beyond the segment's end are rejected; a distance of 0.5 puts the hit halfway along.
    if (!d3dx::Succeeded(d3dx::Intersect(*d3dxMesh, origin, direction, &found, &nearest, &count, nullptr)) || !found ||
        nearest.distance > 1.0f) {
        return false;
    }
    *t = nearest.distance;
    *hit = *start + *segment * nearest.distance;
    return true;
}
