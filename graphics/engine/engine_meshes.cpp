// Static meshes, mesh placements and animated meshes in the engine's tables.
#include "graphics/engine/engine.h"

cTavik_MESH* cTavik_ENGINE::LoadMesh(const char*, int) { return nullptr; }

cTavik_MESH* cTavik_ENGINE::CreateMesh(uint32_t, uint32_t, int, bool) { return nullptr; }

cTavik_MESH* cTavik_ENGINE::CloneMesh(cTavik_MESH*, int) { return nullptr; }

void cTavik_ENGINE::SetMeshScale(float scale) { meshScale = scale; }

void cTavik_ENGINE::ClearMeshPlacements() {}

bool cTavik_ENGINE::AddMeshPlacement(cTavik_MESH*, const cLomar_VECTOR3*, const cLomar_VECTOR3*, float) {
    return false;
}

cTavik_MESH* cTavik_ENGINE::BuildMergedMesh(int) { return nullptr; }

cTavik_ANIMATED_MESH* cTavik_ENGINE::LoadAnimatedMesh(const char*) { return nullptr; }

void cTavik_ENGINE::RemoveMesh(int) {}

void cTavik_ENGINE::RemoveAnimatedMesh(int) {}

void cTavik_ENGINE::InitMeshTables() {
    meshCount = 0;
    animatedMeshCount = 0;
    meshScale = 1.0f;
}

void cTavik_ENGINE::QueueMeshInstances() {}

void cTavik_ENGINE::DrawAnimatedMeshes() {}

void cTavik_ENGINE::DeleteMeshes() {}
