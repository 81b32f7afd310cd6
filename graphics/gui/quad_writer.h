#pragma once
#include <cstdint>

#include "foundation/base/rect.h"

// Vertex of every GUI quad list (20 bytes): position in pixels, texture coordinates, ARGB colour.
struct sTavik_GUI_VERTEX {
    float x, y;
    float u, v;
    uint32_t color;
};
static_assert(sizeof(sTavik_GUI_VERTEX) == 20);

// Appends quads to a vertex array and an index array of fixed capacity; owns neither.
class cTavik_QUAD_WRITER {
public:
    // Sets the arrays and capacities; counts and the next vertex number become 0.
    void Attach(sTavik_GUI_VERTEX* vertexArray, uint16_t* indexArray, uint32_t vertexCapacity, uint32_t indexCapacity);
    // Four vertices, every position shifted by -0.5 pixel, and six indices; false, nothing
    // written, when either array has no room left.
    bool AddQuad(float x, float y, float w, float h, float u0, float v0, float u1, float v1, uint32_t color);
    bool AddPackedQuad(const cLomar_RECT& rect, float u0, float v0, float u1, float v1, uint32_t color);
    void Copy(const cTavik_QUAD_WRITER& other) { *this = other; }
    void Clear() { *this = cTavik_QUAD_WRITER(); }

    uint32_t GetVertexCount() const { return vertexCount; }
    uint32_t GetIndexCount() const { return indexCount; }

private:
    sTavik_GUI_VERTEX* vertices = nullptr;
    uint16_t* indices = nullptr;
    uint32_t vertexCapacity = 0;
    uint32_t indexCapacity = 0;
    uint16_t nextVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
};
