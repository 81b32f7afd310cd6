// Screen-space vertex and index buffer pairs.
#include "graphics/engine/vertex_buffer.h"

#include "graphics/engine/engine.h"
#include "platform/render/device.h"
#include "platform/render/resources.h"

using namespace render;

namespace {
// 28 bytes per vertex, so 400 vertices take 11200 bytes.
constexpr uint32_t kVertexBytes = sizeof(sTavik_SCREEN_VERTEX);
constexpr float kQuadDepth = 0.1f;  // depth and reciprocal w of written quads
}  // namespace

cTavik_VERTEX_BUFFER::cTavik_VERTEX_BUFFER(int tableIndex) : index(tableIndex) {}

cTavik_VERTEX_BUFFER::~cTavik_VERTEX_BUFFER() {
    // Unlocks before releasing the buffers. The engine may already be gone, hence the null check
    // before leaving its table.
    Unlock();
    if (vertexBuffer != nullptr) vertexBuffer->Release();
    if (indexBuffer != nullptr) indexBuffer->Release();
    if (cTavik_ENGINE* engine = cTavik_ENGINE::Get(); engine != nullptr) engine->RemoveVertexBuffer(index);
}

bool cTavik_VERTEX_BUFFER::Create(uint32_t vertices, uint32_t indices, uint32_t flags) {
    Device* device = cTavik_ENGINE::Get()->GetDevice();
    Pool pool = (flags & VBFLAG_MANAGED) != 0 ? Pool::Managed : Pool::SystemMem;
    uint32_t use = (flags & VBFLAG_WRITEONLY) != 0 ? uint32_t(usage::WriteOnly) : 0u;
    // Sizes are in bytes: 28 per vertex and 2 per 16-bit index. If the index buffer fails, the
    // vertex buffer stays in its member for the destructor, and Lock refuses the half-made pair.
    if (Failed(device->CreateVertexBuffer(vertices * kVertexBytes, use, fvf::kScreenVertex, pool, &vertexBuffer)))
        return false;
    if (Failed(device->CreateIndexBuffer(indices * 2, use, Format::Index16, pool, &indexBuffer))) return false;
    // Counts and drawing state are reset only after both buffers exist.
    vertexCount = vertices;
    indexCount = indices;
    locked = false;
    autoDraw = true;
    material = -1;
    factorColor = 0xFFFFFFFF;
    return true;
}

bool cTavik_VERTEX_BUFFER::Lock(void** vertices, uint16_t** indices) {
    if (locked || vertexBuffer == nullptr || indexBuffer == nullptr) return false;
    uint8_t* v = nullptr;
    uint8_t* i = nullptr;
    if (Failed(vertexBuffer->Lock(0, vertexCount * kVertexBytes, &v, 0))) return false;
    // Undoes the vertex lock, so the pair is either both locked or neither.
    if (Failed(indexBuffer->Lock(0, indexCount * 2, &i, 0))) {
        vertexBuffer->Unlock();
        return false;
    }
    *vertices = v;
    *indices = reinterpret_cast<uint16_t*>(i);
    locked = true;
    return true;
}

void cTavik_VERTEX_BUFFER::Unlock() {
    if (!locked) return;
    vertexBuffer->Unlock();
    indexBuffer->Unlock();
    locked = false;
}

bool cTavik_VERTEX_BUFFER::Submit(uint32_t triangles) {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    Device* device = engine->GetDevice();
    device->SetRenderState(RenderState::TextureFactor, factorColor);
    device->SetStreamSource(0, vertexBuffer, kVertexBytes);
    device->SetIndices(indexBuffer, 0);
    device->SetVertexShader(fvf::kScreenVertex);
    // Draws from index 0 over the full vertex range. The engine's counters add every vertex of the
    // buffer, whatever the triangle count.
    device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, vertexCount, 0, triangles);
    engine->vertexCount += vertexCount;
    engine->triangleCount += triangles;
    return true;
}

bool cTavik_VERTEX_BUFFER::Draw(uint32_t triangles) {
    if (locked) return false;
    cTavik_ENGINE::Get()->ApplyMaterial(material);
    return Submit(triangles);
}

// Uses every index: 600 indices draw 200 triangles.
bool cTavik_VERTEX_BUFFER::DrawAll() { return Draw(indexCount / 3); }

bool cTavik_VERTEX_BUFFER::DrawKeepMaterial(uint32_t triangles) { return locked ? false : Submit(triangles); }

void cTavik_VERTEX_BUFFER::WriteQuadUV(void* vertices, uint16_t* indices, uint16_t base, float x, float y, float width,
                                       float height, float u, float v, float uSize, float vSize, uint32_t color) {
    sTavik_SCREEN_VERTEX* out = static_cast<sTavik_SCREEN_VERTEX*>(vertices);
    const float z = kQuadDepth;
    // Corners go top-left, top-right, bottom-right, bottom-left, with u growing to the right and v
    // growing downward.
    out[0] = {x, y, z, z, color, u, v};
    out[1] = {x + width, y, z, z, color, u + uSize, v};
    out[2] = {x + width, y + height, z, z, color, u + uSize, v + vSize};
    out[3] = {x, y + height, z, z, color, u, v + vSize};
    // Two triangles share the diagonal 0-2, offset by base: base 8 gives 8,9,10 and 8,10,11. Base
    // is the index of the quad's first vertex, so successive quads need base raised by 4 and the
    // pointers moved by 4 vertices and 6 indices.
    const uint16_t quad[6] = {base, uint16_t(base + 1), uint16_t(base + 2),
                              base, uint16_t(base + 2), uint16_t(base + 3)};
    for (int i = 0; i < 6; ++i) indices[i] = quad[i];
}

void cTavik_VERTEX_BUFFER::WriteQuad(void* vertices, uint16_t* indices, uint16_t base, float x, float y, float width,
                                     float height, uint32_t color) {
    // Covers the whole texture, with u and v from 0 to 1.
    WriteQuadUV(vertices, indices, base, x, y, width, height, 0.0f, 0.0f, 1.0f, 1.0f, color);
}
