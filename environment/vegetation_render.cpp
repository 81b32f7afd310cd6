// Drawing the vegetation: objects of the near modules, then plant billboards ring by ring from
// 80 cells in toward the camera, fading with distance; near plants show a child beside them.
#include <cmath>

#include "environment/terrain.h"
#include "environment/vegetation.h"
#include "foundation/base/color.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/mesh.h"
#include "graphics/engine/mesh_instance.h"

// Draws placed objects for each cache entry that holds a module (moduleIndex not negative), was
// seen this very frame and has a distance ratio under 0.5, then the plant rings if drawPlants is
// set; the float parameter is ignored.
void cTavik_VEGETATION::Render(int cameraCellX, int cameraCellZ, float, uint32_t light,
                               const sTavik_MODULE_CACHE_ENTRY* cache) {
    // Alpha is forced opaque here; each plant modulates its tint by this colour and then
    // overwrites the alpha with its ring's fade.
    lightColor = light | 0xFF000000u;
    for (int i = 0; i < TERRAIN_MODULE_CACHE_SIZE; ++i) {
        const sTavik_MODULE_CACHE_ENTRY& entry = cache[i];
        if (entry.moduleIndex < 0 || entry.framesSinceSeen != 0 || entry.distanceRatio >= 0.5f) continue;
        // Modules are 32 cells on a side, so column 3, row 1 start at cells 96 and 32, which are
        // added to each object's local cell to look up the terrain height.
        RenderBlockObjects(GetBlock(entry.column, entry.row), entry.cornerX, entry.cornerZ, entry.column * 32,
                           entry.row * 32);
    }
    if (drawPlants) RenderPlants(cameraCellX, cameraCellZ);
}

void cTavik_VEGETATION::RenderBlockObjects(const cTavik_OBJECT_LIST& list, float cornerX, float cornerZ, int firstX,
                                           int firstZ) {
    // Only the first instance and first mesh of a prototype are used, so every placement of one
    // prototype moves, tests and draws the same instance in turn.
    for (int n = 0; n < list.GetCount(); ++n) {
        const sTavik_PLACED_OBJECT& placed = list.Get(n);
        if (placed.prototype < 0 || placed.prototype >= VEGETATION_PROTOTYPES) continue;
        sTavik_OBJECT_TYPE& object = objects[placed.prototype];
        cTavik_MESH_INSTANCE* instance = object.instances[0];
        if (!object.used || !instance) continue;
        const float x = float(placed.x) * cellSize + cornerX;
        instance->SetPositionXYZ(x, terrain->GetCellHeight(firstX + placed.x, firstZ + placed.z),
                                 float(placed.z) * cellSize + cornerZ);
        // Yaw comes from world x, so an object keeps the same turn every frame without storing
        // one: at x = 50 it is 5 radians.
        instance->SetRotationY(0.1f * x);
        if (!instance->UpdateVisibility()) continue;
        for (int32_t material : object.meshes[0]->GetMaterials()) {
            engine->ApplyMaterial(material);
            instance->Render(material);
        }
    }
}

// Nothing is queued unless the whole square of VEGETATION_RADIUS cells around the camera lies
// inside the terrain. Rings go from the outermost inward, so farther billboards are queued first.
void cTavik_VEGETATION::RenderPlants(int cx, int cz) {
    const int across = terrain->GetVerticesAcross(), deep = terrain->GetVerticesDeep();
    const int r = VEGETATION_RADIUS;
    if (cx - r < 0 || cz - r < 0 || cx + r >= across || cz + r >= deep) return;
    for (int d = r; d >= 1; --d) {
        const int f = fade[d - 1];
        // Each side takes 2d cells, starting one corner further round, so ring d covers its 8d
        // cells once each; ring 1 is the eight cells around the camera, whose own cell is never
        // drawn.
        for (int x = cx - d; x <= cx + d - 1; ++x) RenderPlantCell(x, cz + d, f);
        for (int z = cz + d; z >= cz - d + 1; --z) RenderPlantCell(cx + d, z, f);
        for (int x = cx + d; x >= cx - d + 1; --x) RenderPlantCell(x, cz - d, f);
        for (int z = cz - d; z <= cz + d - 1; ++z) RenderPlantCell(cx - d, z, f);
    }
}

void cTavik_VEGETATION::RenderPlantCell(int x, int z, int fadeValue) {
    const sTavik_TERRAIN_CELL& cell = *terrain->GetCell(x, z);
    // 255 marks a cell with no plant.
    if (cell.plant == 255) return;
    const int t = cell.plant % VEGETATION_PROTOTYPES;
    const sTavik_PLANT_TYPE& plant = plants[t];
    cLomar_COLOR color(GetTint(cell.palette & 31, cell.shade));
    color.Modulate(lightColor);
    color.argb = (color.argb & 0x00FFFFFFu) | uint32_t(fadeValue) << 24;
    cLomar_VECTOR3 position(float(x) * cellSize, cell.height + 0.4f * plant.height, float(z) * cellSize);
    cTavik_CAMERA* camera = engine->GetCamera();
    // Culled before jitter, on a point raised 0.4 of the plant's height, with a 16-unit sphere.
    if (!camera->IsSphereVisible(&position, 16.0f)) return;
    // The jitter index depends only on the cell, so a plant never shifts between frames; cell x
    // 10, z 3 uses 202 modulo VEGETATION_JITTERS.
    const int i = (z * 64 + x) % VEGETATION_JITTERS;
    position.x += jitterX[i];
    position.z += jitterZ[i];
    engine->QueueBillboardUV(atlasMaterial, &position, plant.width, plant.height, color.argb, plant.left, plant.top,
                             plant.right, plant.bottom);
    if (fadeValue <= 128) return;
    // Doubling and keeping the low byte fades the child in over the upper half of the fade range:
    // fade 129 gives alpha 2, 192 gives 128, 255 gives 254.
    const uint32_t childAlpha = uint32_t(2 * fadeValue) & 0xFF;
    // One of the plant's four children, picked by the jittered z.
    const sTavik_PLANT_TYPE& child = plants[plant.children[int(std::fabs(position.z)) % 4] % VEGETATION_PROTOTYPES];
    // Height of the diagonal neighbour, or the cell's own height on the last row or column.
    const float neighbour = x + 1 < terrain->GetVerticesAcross() && z + 1 < terrain->GetVerticesDeep()
                                ? terrain->GetCellHeight(x + 1, z + 1)
                                : cell.height;
    // The child sits half a cell toward +x and -z with the jitter subtracted rather than added, at
    // a height midway between the parent's billboard centre and the neighbour's ground.
    const cLomar_VECTOR3 childPosition(float(x) * cellSize + halfCell - jitterX[i], (position.y + neighbour) / 2.0f,
                                       float(z) * cellSize - halfCell - jitterZ[i]);
    engine->QueueBillboardUV(atlasMaterial, &childPosition, 0.8f * child.width, 0.8f * child.height,
                             (color.argb & 0x00FFFFFFu) | childAlpha << 24, child.left, child.top, child.right,
                             child.bottom);
}
