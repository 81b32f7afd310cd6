// Construction, the caches' creation, height bounds and release of the terrain.
#include "environment/terrain.h"
#include "environment/shared_textures.h"

#include <cmath>
#include <cstring>

#include "environment/vegetation.h"
#include "environment/water.h"
#include "foundation/base/bitmap.h"
#include "foundation/base/errors.h"
#include "foundation/base/random.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/texture.h"
#include "graphics/engine/vertex_shader.h"
#include "platform/render/device.h"

namespace {

// Builds a terrain from checked parameters and releases everything it owns. Init rounds the sides
// to whole modules and derives the grid counts. It then creates, in order, the cells, the type
// slots, the modules and tiles, the per-tile textures, tile cache and water, the index buffers,
// the module cache, vegetation and the shaders; later steps size themselves from earlier ones.
// ComputeHeightBounds fills module bounds before tile bounds, since tiles take theirs from their
// modules. ReleaseContents resets each handle, so it can run again from Init and from the
// destructor. Module vertex buffers hold 33 * 33 = 1089 vertices of 16 bytes, 17424 bytes.
constexpr uint32_t MODULE_VERTEX_BYTES = 16;
constexpr uint32_t MODULE_BUFFER_BYTES = 1089 * MODULE_VERTEX_BYTES;

// A side in cells that builds a terrain: rounds down to 32..4096.
bool IsBuildableSide(int32_t side) { return side >= TERRAIN_MIN_SIDE && side / 32 * 32 <= TERRAIN_MAX_SIDE; }

}  // namespace

// Both sides must reach TERRAIN_MIN_SIDE and round down to at most TERRAIN_MAX_SIDE. For example,
// 4100 rounds to 4096 and passes, while 4130 rounds to 4128 and fails. isfinite rejects an
// infinite or NaN cell size before the positive test.
bool IsBuildableTerrain(const sTavik_TERRAIN_PARAMS& params) {
    return std::isfinite(params.cellSize) && params.cellSize > 0.0f && IsBuildableSide(params.width) &&
           IsBuildableSide(params.depth);
}

cTavik_TERRAIN::cTavik_TERRAIN(sTavik_TERRAIN_PARAMS* record) {
    // On rejection engine stays null and cells stays empty. So IsBuilt() is false, and the
    // destructor's ReleaseContents stops before any engine resource.
    if (!record || !IsBuildableTerrain(*record)) {
        ErrorBox("", 0, "Invalid terrain parameters");
        return;
    }
    Init(record);
}

cTavik_TERRAIN::cTavik_TERRAIN(const char* path) { LoadFromFile(path); }

cTavik_TERRAIN::~cTavik_TERRAIN() {
    // The engine's pointer is cleared only when it points to this terrain, so another terrain the
    // engine holds is left alone.
    if (engine && engine->terrain == this) engine->terrain = nullptr;
    ReleaseContents();
}

void cTavik_TERRAIN::Init(sTavik_TERRAIN_PARAMS* record) {
    ReleaseContents();  // a second par1 rebuilds from scratch
    engine = cTavik_ENGINE::Get();
    device = engine->GetDevice();
    record->secondValue = 3.0f;
    // The caller's record receives the rounded sides before it is copied into params. For example,
    // a width of 1000 becomes 992 cells, 993 vertices, 31 modules and 31 / 8 = 3 tiles across.
    record->width = record->width / 32 * 32;
    record->depth = record->depth / 32 * 32;
    params = *record;
    modulesAcross = params.width / 32;
    modulesDeep = params.depth / 32;
    tilesAcross = modulesAcross / 8;
    tilesDeep = modulesDeep / 8;
    verticesAcross = params.width + 1;
    verticesDeep = params.depth + 1;
    worldWidth = float(params.width) * params.cellSize;
    worldDepth = float(params.depth) * params.cellSize;
    moduleSize = 32.0f * params.cellSize;
    sunPosition = 0.0f;
    lastLightingHour = 0.0f;
    wireframe = false;
    overlaysOn = true;
    lodFactor = 1.15f;
    lightingUpdateCounter = 0;

    // InitTypeSlots must precede LoadTerrainTypes, which overwrites the defaulted slots.
    // InitModulesAndTiles must precede CreateTileTextures, which makes one texture pair per tile.
    InitCells();
    InitTypeSlots();
    viewRange = 3500.0f;
    // The thresholds are cosh(0.2 * (i + 2)) - 1, about 0.081, 0.186, 0.337 and 0.543.
    for (int i = 0; i < 4; ++i) lodThresholds[i] = float(std::cosh(0.2 * (i + 2)) - 1.0);
    LoadTerrainTypes("terrain_types.txt");
    // These are defaults, set before LoadLightParameters may replace them.
    lightRange = 10.0f, lightMinimum = 0.0f, lightMaximum = 1.0f;
    LoadLightParameters();
    InitModulesAndTiles();
    CreateTileTextures();
    // Failing to create the index buffers or the shaders is fatal.
    if (!CreateIndexBuffers()) FatalError("", 0, "Failed to create terrain index buffer");
    CreateModuleCache();
    // Vegetation is sized in modules, and its plant file is read straight away.
    vegetation = std::make_unique<cTavik_VEGETATION>(this, modulesAcross, modulesDeep, params.cellSize);
    vegetation->LoadPlantFile("vegetation.txt");
    if (!CreateVertexShaders()) FatalError("", 0, "Failed create terrain vertex shader");
    renderMode = 0;
}

void cTavik_TERRAIN::InitCells() {
    // There is one cell per vertex, (width + 1) * (depth + 1); a 992 x 992 grid has 993 * 993 =
    // 986049 cells.
    const size_t count = size_t(verticesAcross) * size_t(verticesDeep);
    cells = std::make_unique<sTavik_TERRAIN_CELL[]>(count);
    for (size_t i = 0; i < count; ++i) {
        sTavik_TERRAIN_CELL& cell = cells[i];
        // Each cell is zeroed first, so fields not set below start at 0.
        std::memset(&cell, 0, sizeof(cell));
        cell.height = TERRAIN_NO_HEIGHT;
        // Shade is random in 200..255, that is 200 plus a remainder of 0..55. Plant 255 is the
        // same value the vegetation eraser writes.
        cell.shade = uint8_t(200 + LomarRand() % 56);
        cell.plant = 255;
        cell.horizonPositive = 20;
        cell.horizonNegative = 180;
    }
}

void cTavik_TERRAIN::InitTypeSlots() {
    // Every slot starts with texture -1 and the name "none". LoadDebugTextures then gives slots 0
    // to 2 their textures, so it must follow this reset.
    for (sTavik_TERRAIN_TYPE& type : types) {
        type = sTavik_TERRAIN_TYPE{-1, 1.0f, 0.0f, 0, {}};
        std::strcpy(type.name, "none");
    }
    LoadDebugTextures();
}

void cTavik_TERRAIN::LoadDebugTextures() {
    types[0].texture = environment::LoadSharedTexture("grey_debug", TEXFLAG_SINGLE_LEVEL);
    types[1].texture = environment::LoadSharedTexture("terrain_depth", TEXFLAG_SINGLE_LEVEL);
    types[2].texture = environment::LoadSharedTexture("overlay_depth", TEXFLAG_SINGLE_LEVEL);
}

void cTavik_TERRAIN::InitModulesAndTiles() {
    // Modules are stored row by row at column + row * modulesAcross. Each starts with
    // TERRAIN_NO_HEIGHT in its height fields and -1 on every overlay level.
    modules.assign(size_t(modulesAcross) * size_t(modulesDeep), sTavik_TERRAIN_MODULE{});
    for (int row = 0; row < modulesDeep; ++row) {
        for (int column = 0; column < modulesAcross; ++column) {
            const int index = column + row * modulesAcross;
            modules[size_t(index)] = sTavik_TERRAIN_MODULE{
                column,     row,         index, 0.0f, TERRAIN_NO_HEIGHT, 0.0f, moduleSize, TERRAIN_NO_HEIGHT,
                moduleSize, {-1, -1, -1}};
        }
    }
    tiles.assign(size_t(tilesAcross) * size_t(tilesDeep), sTavik_TERRAIN_TILE{});
    // A tile covers 8 x 8 modules, so with a cell size of 2 its side is 8 * 64 = 512 world units.
    const float tileSize = 8.0f * moduleSize;
    for (int row = 0; row < tilesDeep; ++row)
        for (int column = 0; column < tilesAcross; ++column)
            tiles[size_t(column + row * tilesAcross)] =
                sTavik_TERRAIN_TILE{column, row, 0.0f, 0.0f, 0.0f, tileSize, 1.0f, tileSize};
}

void cTavik_TERRAIN::CreateTileTextures() {
    // Per-tile shadow textures fall back to P8 when L8 is unsupported. The tile cache's shadow
    // textures are always requested as L8.
    const int shadowFormat = engine->IsTextureFormatSupported(TEXFORMAT_L8) ? TEXFORMAT_L8 : TEXFORMAT_P8;
    const uint32_t system = TEXFLAG_SYSTEMMEM | TEXFLAG_SINGLE_LEVEL;
    // Each tile gets a 512 x 512 colour texture and a 256 x 256 shadow texture in system memory.
    // The cache entries below are made without TEXFLAG_SYSTEMMEM.
    for (size_t tile = 0; tile < tiles.size(); ++tile) {
        tileColorTextures.push_back(engine->CreateTexture(512, 512, TEXFORMAT_X8R8G8B8, "terrain_color", system));
        tileShadowTextures.push_back(engine->CreateTexture(256, 256, shadowFormat, "terrain_shadow", system));
        // A negative handle from CreateTexture is a failure and stops the program.
        if (tileColorTextures.back() < 0 || tileShadowTextures.back() < 0)
            FatalError("", 0, "Failed to create terrain materials");
    }
    for (sTavik_TILE_CACHE_ENTRY& entry : tileCache) {
        entry = sTavik_TILE_CACHE_ENTRY{};
        entry.colorTexture = engine->CreateTexture(512, 512, TEXFORMAT_X8R8G8B8, "terrain_col", TEXFLAG_SINGLE_LEVEL);
        entry.shadowTexture = engine->CreateTexture(256, 256, TEXFORMAT_L8, "terrain_shw", TEXFLAG_SINGLE_LEVEL);
        if (entry.colorTexture < 0 || entry.shadowTexture < 0) FatalError("", 0, "Failed to create terrain materials");
    }
    water = std::make_unique<cTavik_WATER>("water_01.txt");
}

void cTavik_TERRAIN::CreateModuleCache() {
    for (sTavik_MODULE_CACHE_ENTRY& entry : moduleCache) {
        // Each entry is reset before its write-only managed buffer is made, and any failure is
        // fatal.
        entry = sTavik_MODULE_CACHE_ENTRY{};
        if (device->CreateVertexBuffer(MODULE_BUFFER_BYTES, render::usage::WriteOnly, 0, render::Pool::Managed,
                                       &entry.buffer) != render::kOk)
            FatalError("", 0, "Failed to init terrain module cache");
    }
}

void cTavik_TERRAIN::ComputeHeightBounds() {
    for (sTavik_TERRAIN_MODULE& module : modules) ComputeModuleBounds(module);
    for (sTavik_TERRAIN_TILE& tile : tiles) ComputeTileBounds(tile);
}

void cTavik_TERRAIN::ComputeModuleBounds(sTavik_TERRAIN_MODULE& module) {
    // Bounds start from the module's first vertex and cover all 33 x 33 vertices, shared right and
    // far edges included; column 2 scans x = 64 to 96. The last module's far edge is the grid's
    // last vertex, which exists because there are width + 1 vertices.
    float low = GetCellHeight(module.column * 32, module.row * 32), high = low;
    for (int z = module.row * 32; z <= module.row * 32 + 32; ++z) {
        for (int x = module.column * 32; x <= module.column * 32 + 32; ++x) {
            low = std::min(low, GetCellHeight(x, z));
            high = std::max(high, GetCellHeight(x, z));
        }
    }
    module.minHeight = low, module.maxHeight = high;
}

void cTavik_TERRAIN::ComputeTileBounds(sTavik_TERRAIN_TILE& tile) {
    // A tile's bounds are the extremes over its 8 x 8 modules, whose own bounds must already be
    // current.
    const sTavik_TERRAIN_MODULE& first = *GetModule(tile.column * 8, tile.row * 8);
    tile.minHeight = first.minHeight, tile.maxHeight = first.maxHeight;
    for (int row = tile.row * 8; row < tile.row * 8 + 8; ++row) {
        for (int column = tile.column * 8; column < tile.column * 8 + 8; ++column) {
            tile.minHeight = std::min(tile.minHeight, GetModule(column, row)->minHeight);
            tile.maxHeight = std::max(tile.maxHeight, GetModule(column, row)->maxHeight);
        }
    }
}

void cTavik_TERRAIN::ReleaseContents() {
    // CPU-side data is freed first, since it needs no engine.
    modules.clear();
    tiles.clear();
    cells.reset();
    stampImage.reset();
    vegetation.reset();
    // Without an engine nothing engine-side was created, as after a rejected constructor.
    if (!engine) return;
    for (sTavik_TERRAIN_TYPE& type : types) {
        environment::ReleaseSharedTexture(type.texture);
        // After release each handle is set to -1 and each pointer to null, so a later call from
        // Init or the destructor frees nothing twice.
        type.texture = -1;
    }
    for (sTavik_MODULE_CACHE_ENTRY& entry : moduleCache) {
        if (entry.buffer) entry.buffer->Release();
        entry = sTavik_MODULE_CACHE_ENTRY{};
    }
    for (int level = 0; level < TERRAIN_LEVELS; ++level) {
        for (int mask = 0; mask < TERRAIN_STITCH_MASKS; ++mask) {
            if (indexBuffers[level][mask]) indexBuffers[level][mask]->Release();
            indexBuffers[level][mask] = nullptr;
        }
    }
    // The tile texture lists are emptied after release because CreateTileTextures appends to them.
    for (int texture : tileColorTextures) engine->ReleaseTexture(texture);
    for (int texture : tileShadowTextures) engine->ReleaseTexture(texture);
    tileColorTextures.clear();
    tileShadowTextures.clear();
    for (sTavik_TILE_CACHE_ENTRY& entry : tileCache) {
        if (entry.colorTexture >= 0) engine->ReleaseTexture(entry.colorTexture);
        if (entry.shadowTexture >= 0) engine->ReleaseTexture(entry.shadowTexture);
        entry = sTavik_TILE_CACHE_ENTRY{};
    }
    water.reset();
    for (cTavik_VERTEX_SHADER*& shader : shaders) {
        delete shader;
        shader = nullptr;
    }
}
