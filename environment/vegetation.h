/*
 * Declares the vegetation of a terrain: plant prototypes drawn as atlas billboards on cells,
 * object prototypes with up to three meshes, and one placed-object list per module. The
 * constructor fills the fade, jitter, palette and shade tables, and LoadPlantFile fills the
 * prototype slots. Render reads the terrain's module cache, and WriteChunk and ReadChunk store the
 * lists in block order. The inline getters index the arrays directly, so callers must keep n below
 * 50, the palette index below 32 and the ring within 1..80.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "environment/object_list.h"
#include "environment/terrain_types.h"

class cLomar_FILE;
class cLomar_PARSER;
class cTavik_MESH;
class cTavik_MESH_INSTANCE;
class cTavik_TERRAIN;
class cTavik_ENGINE;

constexpr int VEGETATION_PROTOTYPES = 50;  // plant and object slots each
constexpr int VEGETATION_PALETTE = 32;
// The fade table holds one value per ring, 1..80 cells from the camera.
constexpr int VEGETATION_RADIUS = 80;  // cells
constexpr int VEGETATION_JITTERS = 100;
constexpr int VEGETATION_PLANT_KINDS = 21;  // plant types drawn on cells, 0..20

struct sTavik_PLANT_TYPE {
    char name[64];
    char childNames[4][64];
    uint16_t children[4];            // resolved child slots; an unnamed child is the plant itself
    // Set from the Pixel key as pixel values divided by 1024.
    float left, top, right, bottom;  // atlas rectangle, 0..1
    float width, height;             // world units
    bool used;
};

struct sTavik_OBJECT_TYPE {
    char name[64];
    float scale;
    // Slot k comes from the Object key with k in 0..2. Each instance belongs to the mesh in the
    // same slot.
    cTavik_MESH* meshes[3];
    cTavik_MESH_INSTANCE* instances[3];
    // Read as four floats, followed by shapeKind, from the Shape key.
    float shape[4];
    int32_t shapeKind;
    bool used;
};

// Plants (billboards from the "vegetation" atlas, one per terrain cell whose plant byte is set)
// and objects (static meshes placed on cells, one list per module) of a terrain.
class cTavik_VEGETATION {
public:
    cTavik_VEGETATION(cTavik_TERRAIN* terrain, int modulesAcross, int modulesDeep, float cellSize);
    ~cTavik_VEGETATION();
    cTavik_VEGETATION(const cTavik_VEGETATION&) = delete;
    cTavik_VEGETATION& operator=(const cTavik_VEGETATION&) = delete;

    void LoadPlantFile(const char* fileName);
    void LoadPalette(const char* fileName);
    int NearestPaletteColor(uint32_t color) const;
    int AddObject(int prototype, int cellX, int cellZ);  // handle, -1 outside the blocks
    void RemoveObject(int cellX, int cellZ);
    bool Toggle();
    bool GetObjectName(int n, char* buffer, int size) const;
    void Render(int cameraCellX, int cameraCellZ, float heading, uint32_t lightColor,
                const sTavik_MODULE_CACHE_ENTRY* cache);
    bool WriteChunk(cLomar_FILE& file) const;
    void ReadChunk(cLomar_FILE& file);

    const sTavik_PLANT_TYPE& GetPlant(int n) const { return plants[n]; }
    const sTavik_OBJECT_TYPE& GetObjectPrototype(int n) const { return objects[n]; }
    const cTavik_OBJECT_LIST& GetBlock(int column, int row) const {
        return blocks[size_t(column + row * blocksAcross)];
    }
    uint32_t GetReferenceColor(int n) const { return referenceColors[n]; }
    // Shade 0..255 is halved to select one of the 128 columns. For example, shade 200 reads column
    // 100.
    uint32_t GetTint(int paletteIndex, int shade) const { return shadeTable[paletteIndex][shade / 2]; }
    int GetFade(int ring) const { return fade[ring - 1]; }
    float GetJitterX(int n) const { return jitterX[n]; }
    float GetJitterZ(int n) const { return jitterZ[n]; }
    bool IsDrawingPlants() const { return drawPlants; }
    int GetMaterial() const { return atlasMaterial; }

private:
    void ReadGlobals(cLomar_PARSER& parser);
    void ReadMaskedTextures(cLomar_PARSER& parser);
    void ReadPlant(cLomar_PARSER& parser);
    void ReadObject(cLomar_PARSER& parser);
    bool OpenBody(cLomar_PARSER& parser);
    bool NextKey(cLomar_PARSER& parser, char* word, int size);
    void AddPlant(const sTavik_PLANT_TYPE& plant);
    void ResolveChildren();
    void RenderBlockObjects(const cTavik_OBJECT_LIST& list, float cornerX, float cornerZ, int firstX, int firstZ);
    void RenderPlants(int cx, int cz);
    void RenderPlantCell(int x, int z, int fadeValue);
    void ReleaseObjects();

    sTavik_PLANT_TYPE plants[VEGETATION_PROTOTYPES] = {};
    sTavik_OBJECT_TYPE objects[VEGETATION_PROTOTYPES] = {};
    bool drawPlants = false;
    int blocksAcross = 0, blocksDeep = 0;
    // One list per module, stored row-major.
    std::vector<cTavik_OBJECT_LIST> blocks;
    float cellSize = 1.0f, halfCell = 0.5f;
    uint32_t referenceColors[VEGETATION_PALETTE] = {};
    uint32_t shadeTable[VEGETATION_PALETTE][128] = {};
    uint8_t fade[VEGETATION_RADIUS] = {};
    float jitterX[VEGETATION_JITTERS] = {}, jitterZ[VEGETATION_JITTERS] = {};
    uint32_t lightColor = 0xFFFFFFFF;
    int atlasMaterial = -1;
    // Prefixed as written, with no separator added, to mesh file names from the Object key.
    char objectDirectory[256] = {};
    cTavik_TERRAIN* terrain;
    cTavik_ENGINE* engine;
};
