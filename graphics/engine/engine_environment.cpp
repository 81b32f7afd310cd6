// The engine's outdoor environment: at most one terrain, at most one sky and a table of 100
// water objects.
#include "environment/sky.h"
#include "environment/terrain.h"
#include "environment/water.h"
#include "graphics/engine/engine.h"

// The current terrain is deleted before the new one is built. A result that reports it is not
// built is deleted and null is returned.
cTavik_TERRAIN* cTavik_ENGINE::CreateTerrain(sTavik_TERRAIN_PARAMS* params) {
    delete terrain;
    auto* created = new cTavik_TERRAIN(params);
    if (!created->IsBuilt()) {
        delete created;
        return nullptr;
    }
    return terrain = created;
}

// Works like CreateTerrain, but builds the terrain from a file.
cTavik_TERRAIN* cTavik_ENGINE::LoadTerrain(const char* file) {
    delete terrain;
    auto* loaded = new cTavik_TERRAIN(file);
    if (!loaded->IsBuilt()) {
        delete loaded;
        return nullptr;
    }
    return terrain = loaded;
}

cTavik_SKY* cTavik_ENGINE::CreateSky(float domeScale, float domeHeight, const char* firstTexture,
                                     const char* layerTexture) {
    delete sky;
    return sky = new cTavik_SKY(domeScale, domeHeight, firstTexture, layerTexture);
}

cTavik_WATER* cTavik_ENGINE::CreateWater(const char* descriptionFile) {
    // The first free slot is used; null comes back when every slot is taken.
    for (cTavik_WATER*& slot : waters) {
        if (slot != nullptr) continue;
        return slot = new cTavik_WATER(descriptionFile);
    }
    return nullptr;
}

// Clears every slot that holds this pointer, without deleting the object.
void cTavik_ENGINE::RemoveWater(cTavik_WATER* water) {
    for (cTavik_WATER*& slot : waters)
        if (slot == water) slot = nullptr;
}

void cTavik_ENGINE::DeleteWaters() {
    for (cTavik_WATER* water : waters) delete water;  // each clears its own slot
}
