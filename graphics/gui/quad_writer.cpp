/*
 * Fills attached arrays with quads of two triangles each and tracks the counts against the
 * capacities. Attach must come first: a default writer has zero capacity and rejects every quad.
 */
#include "graphics/gui/quad_writer.h"

void cTavik_QUAD_WRITER::Attach(sTavik_GUI_VERTEX* vertexArray, uint16_t* indexArray, uint32_t vertexLimit,
                                uint32_t indexLimit) {
    vertices = vertexArray;
    indices = indexArray;
    vertexCapacity = vertexLimit;
    indexCapacity = indexLimit;
    nextVertex = 0;
    vertexCount = 0;
    indexCount = 0;
}

bool cTavik_QUAD_WRITER::AddQuad(float x, float y, float w, float h, float u0, float v0, float u1, float v1,
                                 uint32_t color) {
    // The 64-bit sum cannot wrap, so a count near the limit cannot pass the check.
    if (uint64_t(vertexCount) + 4 > vertexCapacity || uint64_t(indexCount) + 6 > indexCapacity) return false;
    // For example, x 10 and w 20 give left 9.5 and right 29.5.
    const float left = x - 0.5f, top = y - 0.5f, right = x + w - 0.5f, bottom = y + h - 0.5f;
    sTavik_GUI_VERTEX* v = vertices + vertexCount;
    v[0] = {left, top, u0, v0, color};
    v[1] = {right, top, u1, v0, color};
    v[2] = {left, bottom, u0, v1, color};
    v[3] = {right, bottom, u1, v1, color};
    const uint16_t b = nextVertex;
    // The vertices are top-left, top-right, bottom-left, bottom-right. The triangles are (0,1,2)
    // and (1,3,2); for the second quad, b = 4 gives 4,5,6,5,7,6.
    const uint16_t quad[6] = {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 3), uint16_t(b + 2)};
    for (int i = 0; i < 6; ++i) indices[indexCount + uint32_t(i)] = quad[i];
    nextVertex = uint16_t(nextVertex + 4);
    vertexCount += 4;
    indexCount += 6;
    return true;
}

bool cTavik_QUAD_WRITER::AddPackedQuad(const cLomar_RECT& rect, float u0, float v0, float u1, float v1,
                                       uint32_t color) {
    return AddQuad(rect.x, rect.y, rect.width, rect.height, u0, v0, u1, v1, color);
}
