// The element type record: start state, sound look-ups and the engine objects of one element.
#include "game/world/element_type.h"

#include <strings.h>

#include <cstring>

#include "graphics/engine/animated_mesh.h"
#include "graphics/engine/animated_mesh_instance.h"
#include "graphics/engine/mesh.h"
#include "graphics/engine/mesh_instance.h"
#include "graphics/engine/particle_emitter.h"
#include "graphics/engine/particle_system.h"

// sizeof to is 33 because the array is taken by reference. "ab" becomes 'a', 'b' and 31 zero
// bytes. A 40-character text keeps 32 characters plus the terminator.
void CopyElementName(char (&to)[ELEMENT_NAME_SIZE + 1], const char* text) {
    const size_t length = text != nullptr ? strnlen(text, ELEMENT_NAME_SIZE) : 0;
    if (length > 0) std::memcpy(to, text, length);
    std::memset(to + length, 0, sizeof to - length);
}

bool ElementNamesEqual(const char* a, const char* b) { return strncasecmp(a, b, ELEMENT_NAME_SIZE) == 0; }

// Value-initialising zeroes every field first, including the flags and the kind.
void sELEMENT_TYPE::Init(const char* typeName) {
    *this = sELEMENT_TYPE{};
    CopyElementName(name, typeName);
    friction = 20.0f;
    child = -1;
    for (auto& event : soundIds) {
        for (int32_t& id : event) id = -1;
    }
}

int sELEMENT_TYPE::GetSoundId(int event, int i) const {
    if (event < 0 || event >= SOUND_EVENTS || i < 0 || i >= SOUNDS_PER_EVENT) return -1;
    return soundIds[event][i];
}

int sELEMENT_TYPE::GetMiscIndex(int i) const {
    const float value = GetMisc(i);
    // NaN fails both comparisons and gives −1. The range check comes before the cast because
    // converting an out-of-range float to int is undefined. In range, 3.7 gives 3 and −0.5 gives
    // 0.
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return -1;
    return static_cast<int>(value);
}

float sELEMENT_TYPE::GetSoundInterval(int event) const {
    if (event < 0 || event >= SOUND_EVENTS) return 100.0f;
    return soundIntervals[event];
}

cTavik_SCENE_OBJECT* sELEMENT_TYPE::CreateMeshInstance(int quarterTurns) const {
    // The double modulo wraps any count into 0..3, so −1 picks copy 3. A type without static
    // meshes falls back to its animated mesh.
    cTavik_MESH* mesh = meshes[((quarterTurns % 4) + 4) % 4];
    if (mesh != nullptr) return mesh->CreateInstance();
    if (animatedMesh != nullptr) return animatedMesh->CreateInstance();
    return nullptr;
}

cTavik_SCENE_OBJECT* sELEMENT_TYPE::CreateShadowInstance() const {
    if (!HasShadow() || shadowMesh == nullptr) return nullptr;
    return shadowMesh->CreateInstance();
}

cTavik_SCENE_OBJECT* sELEMENT_TYPE::CreateEffectInstance(const cLomar_VECTOR3& position) const {
    if (effectSystem == nullptr) return nullptr;
    return effectSystem->CreateEmitter(&position);
}
