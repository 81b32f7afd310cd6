#pragma once
#include <cstdint>

namespace render {
class VertexBuffer;
class IndexBuffer;
}  // namespace render

// Screen vertex of every GUI, sprite and screen-space drawing (vertex format 0x144, 28 bytes).
struct sTavik_SCREEN_VERTEX {
    float x, y;      // pixels
    float z;         // depth 0..1
    float rhw;       // reciprocal w
    uint32_t color;  // ARGB
    float u, v;
};
static_assert(sizeof(sTavik_SCREEN_VERTEX) == 28);

// Creation flags of vertex buffers; other bits have no effect.
constexpr uint32_t VBFLAG_MANAGED = 0x02;    // managed pool (else system memory)
constexpr uint32_t VBFLAG_WRITEONLY = 0x08;  // write-only usage

constexpr int VERTEX_BUFFER_TABLE_SIZE = 256;

// A vertex and 16-bit index buffer pair of screen vertices with a material and a texture-factor
// colour, in the engine's vertex buffer table (made by the engine's CreateVertexBuffer).
class cTavik_VERTEX_BUFFER {
public:
    explicit cTavik_VERTEX_BUFFER(int index);
    virtual ~cTavik_VERTEX_BUFFER();  // releases the buffers and leaves the table
    cTavik_VERTEX_BUFFER(const cTavik_VERTEX_BUFFER&) = delete;
    cTavik_VERTEX_BUFFER& operator=(const cTavik_VERTEX_BUFFER&) = delete;

    // Applies the material, then draws `triangles` from the start of the index list. False while locked.
    virtual bool Draw(uint32_t triangles);
    virtual bool DrawAll();                             // index count / 3 triangles
    virtual bool DrawKeepMaterial(uint32_t triangles);  // the caller set the stage states
    // Whole buffers; false while locked or when the device refuses.
    virtual bool Lock(void** vertices, uint16_t** indices);
    virtual void Unlock();
    // Four vertices (z 0.1, rhw 0.1) and six indices of a quad at the given pointers.
    virtual void WriteQuadUV(void* vertices, uint16_t* indices, uint16_t base, float x, float y, float width,
                             float height, float u, float v, float uSize, float vSize, uint32_t color);
    virtual void WriteQuad(void* vertices, uint16_t* indices, uint16_t base, float x, float y, float width,
                           float height, uint32_t color);
    virtual void SetAutoDraw(bool on) { autoDraw = on; }
    virtual void SetMaterial(int value) { material = value; }
    virtual void SetFactorColor(uint32_t color) { factorColor = color; }

    bool Create(uint32_t vertexCount, uint32_t indexCount, uint32_t flags);

    int GetIndex() const { return index; }
    void SetIndex(int value) { index = value; }
    bool IsAutoDraw() const { return autoDraw; }
    bool IsLocked() const { return locked; }
    int GetMaterial() const { return material; }
    uint32_t GetVertexCount() const { return vertexCount; }
    uint32_t GetIndexCount() const { return indexCount; }

private:
    bool Submit(uint32_t triangles);

    int32_t index;
    bool autoDraw = true;
    render::VertexBuffer* vertexBuffer = nullptr;
    render::IndexBuffer* indexBuffer = nullptr;
    uint32_t vertexCount = 0, indexCount = 0;
    bool locked = false;
    int32_t material = -1;
    uint32_t factorColor = 0xFFFFFFFF;
};
