/*
 * Builds the viewer's terrain from the maps envart writes, adds water, plants, objects and brush
 * strokes, then saves it and reloads it. BuildDemoWorld drives the helpers in a fixed order:
 * import, smoothing, module layer types, shading, water, planting, painting, save and load. Each
 * helper edits the terrain in place through its public calls. Placement draws from LomarRand after
 * seeding it with 7, and CreateDemoSky only makes the sky and sets the fog.
 */
#include "tools/envview/demo_world.h"

#include <algorithm>
#include <vector>

#include "environment/sky.h"
#include "environment/terrain.h"
#include "foundation/base/random.h"
#include "graphics/engine/engine.h"

namespace envview {

namespace {

// The imported heights come in steps of 4 units: two passes of a 3 x 3 average soften them.
void SmoothHeights(cTavik_TERRAIN* terrain) {
    // copy holds every vertex's height from before the pass, so each average reads unsmoothed
    // neighbours.
    const int across = terrain->GetVerticesAcross(), deep = terrain->GetVerticesDeep();
    std::vector<float> copy(size_t(across) * size_t(deep));
    // Refilling copy on each pass makes the second pass average the first pass's results; border
    // vertices keep their imported heights.
    for (int pass = 0; pass < 2; ++pass) {
        for (int z = 0; z < deep; ++z)
            for (int x = 0; x < across; ++x) copy[size_t(z * across + x)] = terrain->GetCellHeight(x, z);
        for (int z = 1; z + 1 < deep; ++z) {
            for (int x = 1; x + 1 < across; ++x) {
                float sum = 0.0f;
                for (int dz = -1; dz <= 1; ++dz)
                    for (int dx = -1; dx <= 1; ++dx) sum += copy[size_t((z + dz) * across + x + dx)];
                // A lone vertex 4 above flat ground drops to 4 / 9 ≈ 0.44 after the first pass.
                terrain->GetCell(x, z)->height = sum / 9.0f;
            }
        }
    }
    // Height bounds and horizons depend on the heights, so they are recomputed after smoothing.
    terrain->ComputeHeightBounds();
    terrain->ComputeHorizons();
}

void AddWater(cTavik_TERRAIN* terrain) {
    for (int row = 0; row < terrain->GetModulesDeep(); ++row) {
        for (int column = 0; column < terrain->GetModulesAcross(); ++column) {
            // Only modules whose lowest point dips below WATER_LEVEL get a water tile, placed at
            // the module's centre in world units.
            if (terrain->GetModule(column, row)->minHeight >= WATER_LEVEL) continue;
            const float size = terrain->GetModuleSize();
            const cLomar_VECTOR3 centre((float(column) + 0.5f) * size, 0.0f, (float(row) + 0.5f) * size);
            terrain->EditWaterTile(&centre, WATER_LEVEL, false);
        }
    }
}

// Plants in round patches on dry, gentle ground; boulders and pines scattered between them.
void Plant(cTavik_TERRAIN* terrain) {
    LomarSrand(7);
    // 256 cells of 8 units make 2048 world units a side.
    const float world = float(CELLS) * CELL_SIZE;
    for (int i = 0; i < 220; ++i) {
        // A random point over the whole world, at LomarRand() / 32767 of its width and of its
        // depth.
        const cLomar_VECTOR3 centre(float(LomarRand()) / 32767.0f * world, 0.0f, float(LomarRand()) / 32767.0f * world);
        float height;
        // Skips points off the terrain, points within 6 units of the water level, and points above
        // 250.
        if (!terrain->GetHeight(&centre, &height) || height < WATER_LEVEL + 6.0f || height > 250.0f) continue;
        // Patch radius is 40 plus 0 to 59 from LomarRand() % 60.
        terrain->BrushVegetation(&centre, 0.0f, 0.0f, 40.0f + float(LomarRand() % 60), false);
    }
    const cLomar_VECTOR3 meadow(1290.0f, 0.0f, 1220.0f);  // in front of the vegetation view
    terrain->BrushVegetation(&meadow, 0.0f, 0.0f, 120.0f, false);
    // Ninety objects on ground more than 4 above the water, their type cycling 0, 1, 2 with i.
    for (int i = 0; i < 90; ++i) {
        const cLomar_VECTOR3 spot(float(LomarRand()) / 32767.0f * world, 0.0f, float(LomarRand()) / 32767.0f * world);
        float height;
        if (terrain->GetHeight(&spot, &height) && height > WATER_LEVEL + 4.0f) terrain->AddObject(&spot, i % 3);
    }
}

// A few strokes of the colour and stamp brushes along the lake shore.
void Paint(cTavik_TERRAIN* terrain) {
    // Loaded before the stamp strokes below use it.
    terrain->LoadStampImage("stamps.tga");
    for (int i = 0; i < 6; ++i) {
        // Six centres stepping 60 in x and -30 in z, from 700, 1500 to 1000, 1350.
        const cLomar_VECTOR3 centre(700.0f + 60.0f * float(i), 0.0f, 1500.0f - 30.0f * float(i));
        // i % 8 equals i here, so the strokes use stamps 0 to 5 of the atlas's eight.
        terrain->BrushStamp(&centre, uint32_t(i % 8), 0.8f, 50.0f);
    }
    const cLomar_VECTOR3 meadow(1300.0f, 0.0f, 1250.0f);
    terrain->BrushColor(&meadow, 0xFFB8C870u, 0.5f, 120.0f);
}

}  // namespace

cTavik_TERRAIN* BuildDemoWorld(cTavik_ENGINE* engine) {
    engine->SetMeshScale(0.03f);
    // 256 cells a side take 257 vertices, matching the 257 x 257 height map.
    sTavik_TERRAIN_PARAMS params{CELL_SIZE, 0.0f, CELLS, CELLS};
    cTavik_TERRAIN* terrain = engine->CreateTerrain(&params);
    // Any failed creation or import returns null before anything is saved.
    if (!terrain || !terrain->ImportHeightMap("demo_height.tga") || !terrain->ImportColorMap("demo_colors.tga") ||
        !terrain->ImportLayerMap("demo_layers.tga"))
        return nullptr;
    SmoothHeights(terrain);
    for (int row = 0; row < terrain->GetModulesDeep(); ++row)
        for (int column = 0; column < terrain->GetModulesAcross(); ++column)
            for (int level = 0; level < 3; ++level) terrain->GetModule(column, row)->type[level] = level;
    // Shades every cell once the heights are final.
    terrain->ShadeRegion(0, 0, CELLS, CELLS);
    AddWater(terrain);
    Plant(terrain);
    Paint(terrain);
    // The returned terrain is the copy read back from demo.ter, not the one built here.
    if (!terrain->SaveFile("demo.ter")) return nullptr;
    cTavik_TERRAIN* loaded = engine->LoadTerrain("demo.ter");
    if (loaded) loaded->ToggleVegetation();  // plants are drawn once switched on
    return loaded;
}

cTavik_SKY* CreateDemoSky(cTavik_ENGINE* engine) {
    cTavik_SKY* sky = engine->CreateSky(10.0f, -40.0f, "sky_base", "sky_clouds");
    // Fog runs from 900 to 2600 world units, beyond the 2048-unit side of the world.
    engine->SetFog(0xFFFFFFFFu, 900.0f, 2600.0f);
    return sky;
}

}  // namespace envview
