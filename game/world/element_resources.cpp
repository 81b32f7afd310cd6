// Loading and releasing the engine resources of an element type.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <numbers>

#include "foundation/base/errors.h"
#include "game/world/element_type.h"
#include "game/world/shadow_quad.h"
#include "graphics/engine/animated_mesh.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/mesh.h"
#include "graphics/engine/mesh_instance.h"
#include "graphics/engine/particle_system.h"

namespace {

// What follows the last '.', or the whole name when it has none.
const char* ExtensionOf(const char* name) {
    const char* dot = std::strrchr(name, '.');
    return dot != nullptr ? dot + 1 : name;
}

}  // namespace

void sELEMENT_TYPE::LoadModel() {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    const char* extension = ExtensionOf(file);
    if (strcasecmp(extension, "ANI") == 0) {
        animatedMesh = engine->LoadAnimatedMesh(file);
        if (animatedMesh == nullptr) FatalError(__FILE__, __LINE__, "Failed to load animation: '%s'", file);
        return;
    }
    // A type needs a model: a name that is neither X nor ANI is refused like a missing mesh.
    meshes[0] = strcasecmp(extension, "X") == 0 ? engine->LoadMesh(file, 0) : nullptr;
    if (meshes[0] == nullptr) FatalError(__FILE__, __LINE__, "Failed to load mesh object: '%s'", file);
    if (HasFlags(FLAG_RECALCNORMALS)) meshes[0]->ComputeNormals(false);
    for (int i = 1; i < 4; ++i) meshes[i] = engine->CloneMesh(meshes[0], 0);
    BakeQuarterTurns();
    float x = 0, y = 0, z = 0;
    meshes[0]->GetSize(&x, &y, &z);
    if (HasFlags(FLAG_CALCHEIGHT)) height = y * scaling;
    if (HasFlags(FLAG_CALCWIDTH)) radius = std::max(x, z) * 0.5f * scaling;
}

// Each quarter-turn copy carries the scene's lighting of its orientation, or plain white when the
// instances are lit at run time.
void sELEMENT_TYPE::BakeQuarterTurns() {
    for (int i = 0; i < 4; ++i) {
        if (meshes[i] == nullptr) continue;
        if (UsesDynamicLight()) {
            meshes[i]->SetVertexColor(0xFFFFFFFF, false);
            continue;
        }
        cTavik_MESH_INSTANCE* turned = meshes[i]->CreateInstance();
        turned->SetRotationY(static_cast<float>(i) * std::numbers::pi_v<float> * 0.5f);
        turned->BakeLighting(false);
        delete turned;
    }
}

void sELEMENT_TYPE::LoadShadow() {
    shadowMaterial = CreateShadowMaterial();
    shadowMesh = CreateShadowQuad(shadowMaterial, 1.2f, 0xB0FFFFFF);
}

bool sELEMENT_TYPE::LoadResources() {
    LoadModel();
    if (effect[0] != '\0') {
        effectSystem = cTavik_ENGINE::Get()->LoadParticleSystem(effect);
        if (effectSystem != nullptr) {
            const cLomar_VECTOR3 up(0.0f, 2.0f, 0.0f);
            effectSystem->SetDirection(&up);
        }
    }
    if (HasShadow()) LoadShadow();
    return true;
}

void sELEMENT_TYPE::Release() {
    delete animatedMesh;
    animatedMesh = nullptr;
    for (cTavik_MESH*& mesh : meshes) {
        delete mesh;
        mesh = nullptr;
    }
    delete shadowMesh;
    shadowMesh = nullptr;
    delete effectSystem;
    effectSystem = nullptr;
}
