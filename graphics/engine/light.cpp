// Lights of the engine's light table.
#include "graphics/engine/light.h"

#include "graphics/engine/engine.h"

// A light keeps its slot index in the engine's light table and leaves that table on destruction if
// an engine still exists. Init places it at the origin with the given type and colour.
cTavik_LIGHT::cTavik_LIGHT(int tableIndex) : index(tableIndex) {}

cTavik_LIGHT::~cTavik_LIGHT() {
    if (cTavik_ENGINE* engine = cTavik_ENGINE::Get(); engine != nullptr) engine->RemoveLight(index);
}

bool cTavik_LIGHT::Init(int type, uint32_t lightColor) {
    SetPositionXYZ(0.0f, 0.0f, 0.0f);
    SetRotation(0.0f, 0.0f, 0.0f);
    scale = 1.0f;
    SetVisible(true);
    SetActive(true);
    lightType = type;
    color = lightColor;
    enabled = true;
    return true;
}
