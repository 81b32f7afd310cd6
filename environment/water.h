#pragma once
#include <cstdint>
#include <memory>

class cLomar_FILE;
class cTavik_ENGINE;
class cTavik_HEIGHT_SOURCE;
class cTavik_VERTEX_SHADER;
namespace render {
class VertexBuffer;
class IndexBuffer;
}  // namespace render

constexpr int WATER_TILE_CAPACITY = 1000;
constexpr int WATER_SHORE_MAP_SLOTS = 1000;  // slot 0 is never used
constexpr int WATER_SHORE_MAP_SIZE = 25;     // one alpha per vertex of a tile
constexpr int WATER_BUMP_FRAMES = 32;

#pragma pack(push, 1)
struct sTavik_WATER_TILE {
    float x, level, z;  // world corner (tile x * size) and surface height
    int32_t tileX, tileZ;
    int32_t shoreMap;  // -1 free, 0 used without a shore map, 1..999 its shore map
};
#pragma pack(pop)
static_assert(sizeof(sTavik_WATER_TILE) == 24);

// A water surface of square tiles at given levels, drawn with an animated bump map, a
// screen-projected environment texture and a per-vertex transparency over the shore. A terrain
// owns one; the engine's CreateWater keeps others in its table of 100.
class cTavik_WATER {
public:
    // Reads the description file (a missing file is fatal through the lexer), creates the shader
    // and the shared tile mesh.
    explicit cTavik_WATER(const char* descriptionFile);
    virtual int AddTile(int tileX, int tileZ, float level);  // index, -1 when all are used
    virtual void SetTileLevel(int index, float level);
    virtual void SetColor(uint32_t color);
    virtual void GetTilesDrawn(int* count);
    virtual ~cTavik_WATER();  // leaves the engine's water table, then releases
    cTavik_WATER(const cTavik_WATER&) = delete;
    cTavik_WATER& operator=(const cTavik_WATER&) = delete;

    void RemoveTile(int tileX, int tileZ);
    void ComputeShoreMap(int index, cTavik_HEIGHT_SOURCE* source);
    void UpdateShoreMaps(cTavik_HEIGHT_SOURCE* source);
    void Render();
    bool WriteChunk(cLomar_FILE& file);
    void ReadChunk(cLomar_FILE& file);
    void ReleaseContents();

    const sTavik_WATER_TILE& GetTile(int index) const { return tiles[index]; }
    const uint8_t* GetShoreMap(int slot) const { return shoreMaps[slot].get(); }
    int GetHighestUsed() const { return highestUsed; }
    float GetTileSize() const { return tileSize; }
    float GetAnimationTime() const { return animationTime; }
    int GetBumpFrame() const;
    int GetBumpTexture(int frame) const { return bumpTextures[frame]; }
    int GetEnvironmentTexture() const { return environmentTexture; }
    float GetAnimationRate() const { return animationRate; }
    float GetMinimumTransparency() const { return minimumTransparency; }
    float GetMaximumTransparency() const { return maximumTransparency; }
    const float* GetSpecular() const { return specular; }
    uint32_t GetColor() const { return color; }

private:
    void ReadDescription(const char* fileName);
    void LoadBumpFrames(const char* format);
    void BuildTileMesh();
    int TakeShoreMapSlot();
    void FreeShoreMap(sTavik_WATER_TILE& tile);
    void SetRenderStates();
    void SetShaderConstants();
    void DrawTiles();

    int verticesPerSide = 5;
    int vertexCount = 25;
    float tileSize = 10.0f;
    float maxShoreHeight = 100.0f;
    render::IndexBuffer* indexBuffer = nullptr;
    render::VertexBuffer* vertexBuffer = nullptr;
    int indexCount = 96, triangleCount = 32;
    int bumpTextures[WATER_BUMP_FRAMES];
    int environmentTexture = -1;
    float scaleU = 0.0f, scaleV = 0.0f;
    cTavik_VERTEX_SHADER* shader = nullptr;
    float shaderMatrix[16] = {};
    float animationTime = 0.0f;
    float animationRate = 16.0f;  // bump frames per second
    float minimumTransparency = 0.0f, maximumTransparency = 0.0f;
    float specular[4] = {};
    int tilesDrawn = 0;
    uint32_t color = 0;
    std::unique_ptr<sTavik_WATER_TILE[]> tiles;
    int highestUsed = 0;
    std::unique_ptr<uint8_t[]> shoreMaps[WATER_SHORE_MAP_SLOTS];
    cTavik_ENGINE* engine = nullptr;
};
