#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "environment/terrain_types.h"
#include "foundation/base/vector3.h"

class cLomar_BITMAP;
class cLomar_FILE;
class cLomar_PARSER;
class cTavik_ENGINE;
class cTavik_VERTEX_SHADER;
class cTavik_WATER;
class cTavik_VEGETATION;
namespace render {
class Device;
}

// A height-field landscape: a grid of cells cut into modules of 32 x 32 cells drawn with five
// levels of detail, grouped into tiles of 8 x 8 modules that carry a colour and a shadow
// texture, with 17 type slots, its own water and vegetation. The engine owns at most one
// (CreateTerrain / LoadTerrain). Every resource belongs to the terrain and is released with it.
class cTavik_TERRAIN {
public:
    // Builds a terrain; the rounded width and depth are written back into params. Sides that do
    // not round to 32..4096 cells or a cell size that is not finite and positive build nothing
    // (IsBuilt() false) after an error box.
    explicit cTavik_TERRAIN(sTavik_TERRAIN_PARAMS* params);
    // Reads a terrain file chunk by chunk; a file that cannot be opened or has no par1 first
    // builds nothing (IsBuilt() false) after an error box.
    explicit cTavik_TERRAIN(const char* path);
    virtual ~cTavik_TERRAIN();  // clears the engine's terrain pointer, then releases
    cTavik_TERRAIN(const cTavik_TERRAIN&) = delete;
    cTavik_TERRAIN& operator=(const cTavik_TERRAIN&) = delete;

    virtual bool SaveFile(const char* path);
    // Map images (uncompressed TGA, top image row = grid row 0); false when nothing was done.
    virtual bool ExportColorMap(const char* path);  // 24-bit, two texels per cell
    virtual bool ImportColorMap(const char* path);
    virtual bool ExportHeightMap(const char* path);  // 24-bit grey, heights spread over 0..255
    virtual bool ImportHeightMap(const char* path);  // 24-bit: height = red * 4 - 500
    virtual bool ExportLayerMap(const char* path);   // 32-bit: cell bytes 4..7
    virtual bool ImportLayerMap(const char* path);
    virtual bool LoadStampImage(const char* path);
    virtual bool GetObjectName(int n, char* buffer, int size);
    virtual bool GetTextureName(int n, char* buffer, int size);
    virtual void ResetModuleCache();
    virtual bool IntersectSegment(const cLomar_VECTOR3* start, const cLomar_VECTOR3* delta, cLomar_VECTOR3* point,
                                  float* distance);
    virtual bool PickAtCursor(cLomar_VECTOR3* point);
    // Brushes act on the cells (or colour texels) inside a circle around centre (x and z; world
    // units), weighted 1 at the centre to 0 at the radius. A non-finite centre, amount or
    // strength or a radius that is not positive does nothing.
    virtual void BrushRaise(const cLomar_VECTOR3* centre, float amount, float radius);
    virtual void BrushSmooth(const cLomar_VECTOR3* centre, float strength, float radius);
    virtual int AddObject(const cLomar_VECTOR3* position, int prototype);  // handle, -1 off the grid
    virtual void RemoveObject(const cLomar_VECTOR3* position);
    virtual void SetLodFactor(float factor);
    virtual float GetLodFactor();
    virtual void EditWaterTile(const cLomar_VECTOR3* position, float level, bool remove);
    virtual void UpdateShoreMaps();
    virtual void BrushColor(const cLomar_VECTOR3* centre, uint32_t color, float strength, float radius);
    virtual void BrushStamp(const cLomar_VECTOR3* centre, uint32_t stamp, float strength, float radius);
    virtual void BrushVegetation(const cLomar_VECTOR3* centre, float unused1, float unused2, float radius, bool erase);
    virtual void Reserved() {}
    virtual void SetLightDirection(const cLomar_VECTOR3* direction);
    virtual void ComputeHorizons();
    virtual void ShadeRegion(int x0, int z0, int x1, int z1);
    virtual void BrushBaseBlend(const cLomar_VECTOR3* centre, float strength, float radius, bool towardFirstBase);
    // False when some cell's module held another overlay on the same level (those cells stay).
    virtual bool BrushTexture(const cLomar_VECTOR3* centre, float strength, float radius, int overlay, bool erase);
    virtual void BrushSlope(const cLomar_VECTOR3* centre, float strength, float radius);
    virtual bool GetHeight(const cLomar_VECTOR3* position, float* height);
    virtual bool ToggleVegetation();
    virtual bool ToggleWireframe();
    virtual bool ToggleOverlays();
    virtual bool ReloadTerrainTypes();
    virtual bool GetInfoAt(const cLomar_VECTOR3* position, sTavik_TERRAIN_INFO* info);
    virtual void LoadLightParameters();
    virtual void SetRenderMode(int mode);

    // Called by the engine each frame.
    void UpdateVisibility(bool resetCache);
    void Render();
    void UpdateLighting(uint32_t color, float hour, float sunrise, float sunset);

    bool IsBuilt() const { return cells != nullptr; }
    // Off: every module is drawn with its unstitched list (a diagnostic view of the borders).
    void SetStitching(bool on) { stitching = on; }
    void ReleaseContents();
    void ComputeHeightBounds();
    uint32_t GetTileColorAt(float cellX, float cellZ);
    void UpdateTileShadow(float sunPosition, int tileEntry);
    // After an edit: refill every module cache entry that holds the module, and copy a tile's
    // textures again when the tile cache holds it. Positions outside the grid are skipped.
    void RebuildModule(int column, int row);
    void RefreshTileTextures(int column, int row);
    // Sets overlay n on its level for the module of vertex (x, z) and the modules sharing the
    // vertex; the level, or -1 off the grid or when the module holds another overlay there.
    int AssignModuleTexture(int x, int z, int n);

    // Accessors without bounds checks: callers pass valid coordinates.
    sTavik_TERRAIN_CELL* GetCell(int x, int z) { return &cells[x + z * verticesAcross]; }
    sTavik_TERRAIN_MODULE* GetModule(int column, int row) { return &modules[column + row * modulesAcross]; }
    sTavik_TERRAIN_TYPE* GetOverlayType(int n) { return &types[n + 6]; }
    float GetCellHeight(int x, int z) const { return cells[x + z * verticesAcross].height; }

    const sTavik_TERRAIN_PARAMS& GetParams() const { return params; }
    int GetVerticesAcross() const { return verticesAcross; }
    int GetVerticesDeep() const { return verticesDeep; }
    int GetModulesAcross() const { return modulesAcross; }
    int GetModulesDeep() const { return modulesDeep; }
    int GetTilesAcross() const { return tilesAcross; }
    int GetTilesDeep() const { return tilesDeep; }
    float GetModuleSize() const { return moduleSize; }
    float GetWorldWidth() const { return worldWidth; }
    float GetWorldDepth() const { return worldDepth; }
    const sTavik_TERRAIN_TYPE& GetType(int slot) const { return types[slot]; }
    const uint8_t* GetLightTable() const { return lightTable; }
    float GetSunPosition() const { return sunPosition; }
    uint32_t GetLightColor() const { return lightColor; }
    int GetTileTexture(int tile) const { return tileColorTextures[tile]; }
    int GetTileShadowTexture(int tile) const { return tileShadowTextures[tile]; }
    const sTavik_TILE_CACHE_ENTRY& GetTileCacheEntry(int n) const { return tileCache[n]; }
    const sTavik_MODULE_CACHE_ENTRY& GetModuleCacheEntry(int n) const { return moduleCache[n]; }
    int GetTileLoadsThisFrame() const { return tileLoadsThisFrame; }
    int GetModuleFillsThisFrame() const { return moduleFillsThisFrame; }
    int GetRenderMode() const { return renderMode; }
    cTavik_WATER* GetWater() { return water.get(); }
    cTavik_VEGETATION* GetVegetation() { return vegetation.get(); }

    // Index list of a level (0..4) and stitch mask (0..15), as built by the terrain: triangles
    // of vertex numbers r * 33 + c of a module. Pure: used by the buffers and by the tests.
    static std::vector<uint16_t> BuildIndexList(int level, int mask);

private:
    void Init(sTavik_TERRAIN_PARAMS* record);
    void InitCells();
    void InitTypeSlots();
    void InitModulesAndTiles();
    void CreateTileTextures();
    void CreateModuleCache();
    void LoadFromFile(const char* path);
    bool ApplyChunk(cLomar_FILE& file, int32_t tag);
    void ReadCells(cLomar_FILE& file);
    void RedrawPlants();
    void ColorPlants();
    void ReadTileColors(cLomar_FILE& file);
    void ReadModules(cLomar_FILE& file);
    void WriteTileColors(cLomar_FILE& file);
    bool LoadTerrainTypes(const char* fileName);
    void LoadTypeSlot(cLomar_PARSER& parser, sTavik_TERRAIN_TYPE& type);
    void LoadDebugTextures();
    void ComputeModuleBounds(sTavik_TERRAIN_MODULE& module);
    void ComputeTileBounds(sTavik_TERRAIN_TILE& tile);
    // Editing helpers. A brush circle in cell or texel units with its box, clamped to the grid.
    struct sBRUSH {
        float cx, cz, r;
        int x0, z0, x1, z1;
        float Weight(int x, int z) const;  // 1 - distance / r inside the circle, else < 0
    };
    bool CellBrush(const cLomar_VECTOR3* centre, float radius, sBRUSH* brush) const;
    bool TexelBrush(const cLomar_VECTOR3* centre, float radius, sBRUSH* brush) const;
    void RefreshModules(const sBRUSH& brush);
    void RefreshHeights(const sBRUSH& brush);
    void RefreshTiles(const sBRUSH& brush);
    template <typename TexelFn>
    void PaintTexels(const sBRUSH& brush, TexelFn paint);
    void BuildLightTable();
    bool CreateIndexBuffers();
    bool CreateVertexShaders();

    // Visibility and caches.
    int FindModuleCacheEntry();
    void FillModuleVertices(int entry, int column, int row);
    int AcquireTileCacheEntry(int column, int row);
    void VisitTile(int column, int row, const cLomar_VECTOR3& camera);
    uint32_t ComputeStitchMask(int column, int row, int level) const;

    // Drawing.
    void ClassifyDrawnModules();
    void BeginBasePass();
    void BeginFarPass();
    void BeginOverlayPass();
    void SetPassConstants(float tiling, float fadeStart, float fadeEnd);
    void SelectOverlay(int level, int overlay);
    void DrawModule(int entry, bool farOrOverlay);
    void DrawLists(const std::vector<std::vector<uint16_t>>& lists, int pass);
    void EndRender();
    void BindStageTexture(int stage, int texture);

    std::unique_ptr<sTavik_TERRAIN_CELL[]> cells;  // vertices across x vertices deep, row by row
    sTavik_TERRAIN_PARAMS params = {};
    int modulesAcross = 0, modulesDeep = 0;
    float worldWidth = 0.0f, worldDepth = 0.0f;
    float moduleSize = 0.0f;
    int verticesAcross = 0, verticesDeep = 0;
    int tilesAcross = 0, tilesDeep = 0;
    cLomar_VECTOR3 lightDirection;  // direction the sunlight travels
    float sunPosition = 0.0f;       // 256 per 90 degrees from the +x horizon
    std::unique_ptr<cTavik_VEGETATION> vegetation;
    uint32_t lightColor = 0xFFFFFFFF;
    float lastLightingHour = 0.0f;
    std::unique_ptr<cTavik_WATER> water;
    std::vector<int> tileColorTextures, tileShadowTextures;
    std::unique_ptr<cLomar_BITMAP> stampImage;
    int boundColorTexture = -1, boundShadowTexture = -1;
    render::IndexBuffer* indexBuffers[TERRAIN_LEVELS][TERRAIN_STITCH_MASKS] = {};
    uint32_t indexCounts[TERRAIN_LEVELS][TERRAIN_STITCH_MASKS] = {};
    sTavik_TERRAIN_TYPE types[TERRAIN_TYPE_SLOTS] = {};
    float viewRange = 3500.0f;
    float lightMaximum = 1.0f, lightMinimum = 0.0f, lightRange = 10.0f;
    uint8_t lightTable[TERRAIN_LIGHT_TABLE_SIZE] = {};
    uint32_t savedLighting = 0;
    sTavik_TILE_CACHE_ENTRY tileCache[TERRAIN_TILE_CACHE_SIZE];
    sTavik_MODULE_CACHE_ENTRY moduleCache[TERRAIN_MODULE_CACHE_SIZE];
    bool wireframe = false;
    bool overlaysOn = true;
    float lodFactor = 1.15f;
    int lightingUpdateCounter = 0;
    int tileLoadsThisFrame = 0;
    int moduleFillsThisFrame = 0;
    int textureSwitches = 0;
    float lodThresholds[4] = {};
    float shaderMatrix[16] = {};
    int renderMode = 0;
    bool lightTableChanged = false;
    bool stitching = true;
    std::vector<sTavik_TERRAIN_MODULE> modules;
    std::vector<sTavik_TERRAIN_TILE> tiles;
    cTavik_VERTEX_SHADER* shaders[5] = {};
    cTavik_ENGINE* engine = nullptr;
    render::Device* device = nullptr;
};
