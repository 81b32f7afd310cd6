#pragma once
#include <cstdint>

class cTavik_VERTEX_BUFFER;
namespace render {
class VertexBuffer;
class IndexBuffer;
}  // namespace render

// Records of the height-field terrain. Sizes are fixed: the file chunks store them raw.
// Cell (x, z) is the grid vertex at world (x * cell size, height, z * cell size).

constexpr int TERRAIN_MODULE_CELLS = 32;     // cells along a module's side
constexpr int TERRAIN_MODULE_VERTICES = 33;  // vertices along a module's side (edges shared)
constexpr int TERRAIN_TILE_MODULES = 8;      // modules along a tile's side
constexpr int TERRAIN_TYPE_SLOTS = 17;
constexpr int TERRAIN_OVERLAY_TYPES = 11;  // overlay n lives in type slot n + 6
constexpr int TERRAIN_LEVELS = 5;          // levels of detail, step 1, 2, 4, 8, 16
constexpr int TERRAIN_STITCH_MASKS = 16;
constexpr int TERRAIN_TILE_CACHE_SIZE = 20;
constexpr int TERRAIN_MODULE_CACHE_SIZE = 250;
constexpr int TERRAIN_LIGHT_TABLE_SIZE = 500;
constexpr float TERRAIN_NO_HEIGHT = -300.0f;  // height of a fresh cell
constexpr int TERRAIN_MIN_SIDE = 32;          // cells; sides below or above are refused
constexpr int TERRAIN_MAX_SIDE = 4096;

#pragma pack(push, 1)
struct sTavik_TERRAIN_PARAMS {
    float cellSize;     // world units between neighbouring cells
    float secondValue;  // always 3.0 once built
    int32_t width;      // cells across, rounded down to a multiple of 32 when built
    int32_t depth;      // cells deep, likewise
};

struct sTavik_TERRAIN_CELL {
    float height;
    uint8_t weight0;          // type weight on overlay level 0 (vertex colour blue)
    uint8_t weight1;          // level 1 (green)
    uint8_t weight2;          // level 2 (red)
    uint8_t baseBlend;        // 0 first base texture .. 255 second (vertex colour alpha)
    uint8_t shade;            // 0 dark .. 255 lit
    uint8_t plant;            // plant type, 255 none
    uint8_t palette;          // low 5 bits: nearest vegetation palette colour
    uint8_t horizonPositive;  // horizon angle toward +x, 0..255 for 0..90 degrees
    uint8_t horizonNegative;  // toward -x
    uint8_t spare[3];
};

struct sTavik_TERRAIN_MODULE {
    int32_t column, row, index;
    float minX, minHeight, minZ;  // bounding box relative to the module's corner
    float maxX, maxHeight, maxZ;
    int32_t type[3];  // overlay number on levels 0..2, -1 none
};

struct sTavik_TERRAIN_TILE {
    int32_t column, row;
    float minX, minHeight, minZ;  // relative to the tile's corner
    float maxX, maxHeight, maxZ;
};

struct sTavik_TERRAIN_TYPE {
    int32_t texture;  // engine texture index, -1 none
    float tiling;     // repeats per 8 cells
    float baseIndex;  // base blend target when painted, 0..1
    int32_t level;    // overlay level 0..2
    char name[128];
};
#pragma pack(pop)

static_assert(sizeof(sTavik_TERRAIN_PARAMS) == 16);
static_assert(sizeof(sTavik_TERRAIN_CELL) == 16);
static_assert(sizeof(sTavik_TERRAIN_MODULE) == 48);
static_assert(sizeof(sTavik_TERRAIN_TILE) == 32);
static_assert(sizeof(sTavik_TERRAIN_TYPE) == 144);

struct sTavik_TILE_CACHE_ENTRY {
    int32_t column = -1, row = -1;  // -1: free
    int32_t colorTexture = -1;      // 512 x 512 device texture
    int32_t shadowTexture = -1;     // 256 x 256 device texture
    int32_t useCount = 0;           // 100 when loaded, +1 per use up to 100, -1 per frame
};

struct sTavik_MODULE_CACHE_ENTRY {
    render::VertexBuffer* buffer = nullptr;  // 1089 vertices of 16 bytes, module-local
    int32_t column = -1, row = -1;
    int32_t moduleIndex = -1;  // -1: free
    bool positionsWritten = false;
    int32_t tileEntry = 0;    // tile cache entry of its tile
    int32_t level = 0;        // 0..4
    uint32_t stitchMask = 0;  // 1 row+1, 2 column+1, 4 row-1, 8 column-1 coarser
    bool drawn = false;
    bool far = false;
    bool overlay = false;
    uint32_t framesSinceSeen = 1000000;
    float distanceRatio = 0.0f;
    float cornerX = 0.0f, cornerZ = 0.0f;
};

struct sTavik_TERRAIN_INFO {
    float cellX, height, cellZ;
    int32_t overlay[3];
    char overlayName[3][128];
    int32_t moduleColumn, moduleRow;
    int32_t tileColumn, tileRow;
};
