// Creating, spawning, removing and resetting the level's element instances.
#include <numbers>

#include "game/world/level.h"
#include "graphics/engine/animated_mesh_instance.h"
#include "graphics/engine/scene_object.h"

namespace {
constexpr float DEGREES_TO_RADIANS = std::numbers::pi_v<float> / 180.0f;
}

void cLEVEL::FillInstance(int index, int typeIndex, const cLomar_VECTOR3& position, int quarterTurns) {
    sELEMENT_INSTANCE& e = instances[index];
    const sELEMENT_TYPE& type = types[typeIndex];
    // The record is reset to defaults first, so nothing from a released or moved record stays in
    // it.
    e = sELEMENT_INSTANCE{};
    e.type = &types[typeIndex];
    // Any turn count is brought into 0..3: -1 gives ((-1 % 4) + 4) % 4 = 3 and 5 gives 1.
    e.quarterTurns = ((quarterTurns % 4) + 4) % 4;
    // Yaw is in degrees, 90 per quarter turn: 3 turns give 270.
    e.yaw = e.targetYaw = static_cast<float>(e.quarterTurns) * 90.0f;
    e.model = type.CreateMeshInstance(e.quarterTurns);
    if (e.HasAnimatedModel()) static_cast<cTavik_ANIMATED_MESH_INSTANCE*>(e.model)->SetSpeed(0.5f);
    if (e.model != nullptr) {
        e.model->SetLighting(type.UsesDynamicLight());
        e.model->Scale(type.scaling);
        e.model->SetRotationY(e.yaw * DEGREES_TO_RADIANS);
    }
    e.shadow = type.CreateShadowInstance();
    e.effect = type.CreateEffectInstance(position);
    // All three positions start at the given point; callers that have a second position set it
    // afterwards.
    e.position = e.startPosition = e.secondPosition = position;
    e.pathSlot = -1;
    CopyElementName(e.typeName, type.name);
}

int cLEVEL::AddInstance(const cLomar_VECTOR3& position, int quarterTurns) {
    // Fails when the table is full or the current type is not a loaded type.
    if (instanceCount >= MAX_ELEMENT_INSTANCES || currentType < 0 || uint32_t(currentType) >= typeCount) return -1;
    const int index = static_cast<int>(instanceCount++);
    FillInstance(index, currentType, position, quarterTurns);
    // Only editor mode relists at once; otherwise the new record is in no list until the next
    // BuildSectors.
    if (editorMode) BuildSectors();
    return index;
}

int cLEVEL::AddInstanceByName(const char* name, const cLomar_VECTOR3& position, const cLomar_VECTOR3& second,
                              int quarterTurns) {
    const int typeIndex = FindTypeByName(name);
    if (typeIndex < 0) return -1;
    // The current type is changed even when the add then fails because the table is full.
    currentType = typeIndex;
    const int index = AddInstance(position, quarterTurns);
    if (index >= 0) instances[index].secondPosition = second;
    return index;
}

int cLEVEL::SpawnInstance(int typeIndex, const cLomar_VECTOR3& position, int quarterTurns) {
    if (typeIndex < 0 || uint32_t(typeIndex) >= typeCount) return -1;
    uint32_t slot = 0;
    while (slot < instanceCount && !instances[slot].disabled) ++slot;
    if (slot == instanceCount) {
        if (instanceCount >= MAX_ELEMENT_INSTANCES) return -1;
        ++instanceCount;
    }
    FillInstance(static_cast<int>(slot), typeIndex, position, quarterTurns);
    sELEMENT_INSTANCE& shot = instances[slot];
    shot.speed = shot.type->speed;
    if (shot.type->HasFlags(FLAG_RANGEISLIFETIME)) shot.timer = shot.type->range;
    // The shot is linked at the tail of the active list without a rebuild, so the lists keep the
    // addresses of all other records.
    sELEMENT_INSTANCE** link = &sectors[SECTOR_ACTIVE].head;
    while (*link != nullptr) link = &(*link)->next;
    *link = &shot;
    return static_cast<int>(slot);
}

void cLEVEL::RemoveInstance(sELEMENT_INSTANCE* instance) {
    // The instance is unlinked from the first list that holds it among the sectors in use; the
    // record stays in the table and keeps its index.
    for (int s = 0; s < sectorCount; ++s) {
        sELEMENT_INSTANCE** link = &sectors[s].head;
        while (*link != nullptr && *link != instance) link = &(*link)->next;
        if (*link == instance) {
            *link = instance->next;
            break;
        }
    }
    // next is cleared even when no list held the instance.
    instance->next = nullptr;
    instance->Release();
}

void cLEVEL::ResetInstances() {
    for (uint32_t i = 0; i < instanceCount; ++i) {
        sELEMENT_INSTANCE& e = instances[i];
        // Disabled slots are skipped, so spawned shots that were removed stay hidden.
        if (e.disabled) continue;  // released slots have nothing to show
        if (e.model != nullptr) e.model->SetVisible(true);
        e.Reset();
        if (e.effect != nullptr) e.effect->SetPosition(e.startPosition);
    }
}
