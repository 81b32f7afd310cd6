// Billboards and screen quads: queued during the frame, drawn in batches through two screen buffers.
#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/vertex_buffer.h"

namespace {

constexpr float kScreenQuadDepth = 0.1f;  // depth and reciprocal w of screen quads

// Index lists of a quad buffer: quad k is (4k, 4k+1, 4k+2) and (4k, 4k+2, 4k+3).
cTavik_VERTEX_BUFFER* CreateQuadBuffer(cTavik_ENGINE* engine, int quads) {
    // Each quad needs 4 vertices and 6 indices. Auto draw is off, so the buffer draws only when
    // the batcher asks.
    cTavik_VERTEX_BUFFER* buffer = engine->CreateVertexBuffer(uint32_t(quads * 4), uint32_t(quads * 6), 4);
    if (buffer == nullptr) return nullptr;
    buffer->SetAutoDraw(false);
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    if (buffer->Lock(&vertices, &indices)) {
        for (int k = 0; k < quads; ++k) {
            // Indices are 16 bits, so base wraps once quads exceeds 16384. For k = 2, base is 8
            // and the indices are 8, 9, 10, 8, 10, 11.
            uint16_t base = uint16_t(4 * k);
            const uint16_t quad[6] = {base, uint16_t(base + 1), uint16_t(base + 2),
                                      base, uint16_t(base + 2), uint16_t(base + 3)};
            for (int i = 0; i < 6; ++i) indices[6 * k + i] = quad[i];
        }
        buffer->Unlock();
    }
    return buffer;
}

void SetVertex(sTavik_SCREEN_VERTEX* v, float x, float y, float z, float rhw, uint32_t color, float u, float tv) {
    *v = {x, y, z, rhw, color, u, tv};
}

// Accumulates quads of one material into a locked buffer and draws them when the batch ends.
class cQUAD_BATCHER {
public:
    // The buffer is locked on construction so NextQuad can be used at once. Every use must end
    // with Finish to release the last lock.
    cQUAD_BATCHER(cTavik_VERTEX_BUFFER* buffer, uint32_t capacity) : buffer(buffer), capacity(capacity) { Lock(); }

    // Room for one more quad, or null when the buffer could not be locked.
    sTavik_SCREEN_VERTEX* NextQuad() { return vertices != nullptr ? vertices + 4 * quads : nullptr; }
    void QuadWritten() { ++quads; }
    // After item i: ends the batch when it is full, at the end, or when the next material differs.
    void After(int material, bool last, int nextMaterial) {
        // A batch takes the material of its first item, whether or not that item was written.
        if (batchMaterial == kNone) batchMaterial = material;
        // Culled items still end a batch when the material changes, but only written quads count
        // toward capacity. For materials A, A, B, the batch ends after the second item and draws
        // A's quads.
        if (quads == capacity || last || nextMaterial != batchMaterial) Flush();
    }
    void Finish() {
        if (vertices != nullptr) buffer->Unlock();
        vertices = nullptr;
    }

private:
    static constexpr int kNone = -2;  // no batch material yet (-1 is a valid "no material")

    void Lock() {
        void* v = nullptr;
        uint16_t* unused = nullptr;
        vertices = buffer->Lock(&v, &unused) ? static_cast<sTavik_SCREEN_VERTEX*>(v) : nullptr;
    }
    // Unlocks and draws two triangles per quad, then relocks for the next batch. If the earlier
    // lock had failed, nothing is drawn and locking is tried again.
    void Flush() {
        if (vertices != nullptr) {
            buffer->Unlock();
            buffer->SetMaterial(batchMaterial);
            buffer->Draw(quads * 2);
        }
        Lock();
        batchMaterial = kNone;
        quads = 0;
    }

    cTavik_VERTEX_BUFFER* buffer;
    uint32_t capacity;
    sTavik_SCREEN_VERTEX* vertices = nullptr;
    uint32_t quads = 0;
    int batchMaterial = kNone;
};

}  // namespace

bool cTavik_ENGINE::CreateBillboardBuffer() {
    billboardBuffer = CreateQuadBuffer(this, BILLBOARD_BATCH_QUADS);
    return billboardBuffer != nullptr;
}

bool cTavik_ENGINE::CreateScreenQuadBuffer() {
    screenQuadBuffer = CreateQuadBuffer(this, SCREEN_QUAD_BATCH_QUADS);
    return screenQuadBuffer != nullptr;
}

void cTavik_ENGINE::ReleaseSpriteBuffers() {
    // Both queues are emptied too, so nothing queued before the release is drawn.
    delete billboardBuffer;
    billboardBuffer = nullptr;
    delete screenQuadBuffer;
    screenQuadBuffer = nullptr;
    billboardCount = screenQuadCount = 0;
}

void cTavik_ENGINE::QueueScreenQuadUV(int material, float x, float y, float w, float h, uint32_t color, float u0,
                                      float v0, float u1, float v1) {
    // When the queue is full, the quad is dropped without notice.
    if (screenQuadCount >= uint32_t(SCREEN_QUAD_QUEUE_SIZE)) return;
    screenQuads[screenQuadCount++] = {x, y, w, h, u0, v0, u1, v1, color, material};
}

void cTavik_ENGINE::QueueScreenQuad(int material, float x, float y, float w, float h, uint32_t color) {
    QueueScreenQuadUV(material, x, y, w, h, color, 0.0f, 0.0f, 1.0f, 1.0f);
}

void cTavik_ENGINE::QueueBillboardUV(int material, const cLomar_VECTOR3* position, float w, float h, uint32_t color,
                                     float u0, float v0, float u1, float v1) {
    // A billboard is also dropped when position is null. The coordinates are copied, so the
    // caller's vector need not outlive the call.
    if (billboardCount >= uint32_t(BILLBOARD_QUEUE_SIZE) || position == nullptr) return;
    billboards[billboardCount++] = {position->x, position->y, position->z, w, h, color, material, u0, v0, u1, v1};
}

void cTavik_ENGINE::QueueBillboard(int material, const cLomar_VECTOR3* position, float w, float h, uint32_t color) {
    QueueBillboardUV(material, position, w, h, color, 0.0f, 0.0f, 1.0f, 1.0f);
}

void cTavik_ENGINE::QueueSquareBillboardUV(int material, const cLomar_VECTOR3* position, float size, uint32_t color,
                                           float u0, float v0, float u1, float v1) {
    QueueBillboardUV(material, position, size, size, color, u0, v0, u1, v1);
}

void cTavik_ENGINE::QueueSquareBillboard(int material, const cLomar_VECTOR3* position, float size, uint32_t color) {
    QueueSquareBillboardUV(material, position, size, color, 0.0f, 0.0f, 1.0f, 1.0f);
}

void cTavik_ENGINE::DrawBillboards() {
    // Billboards are placed by the active camera; without one the frame's billboards are dropped.
    if (activeCamera == nullptr || billboardBuffer == nullptr) {
        billboardCount = 0;
        return;
    }
    cTavik_CAMERA* camera = activeCamera;
    // Half extents grow with the fourth projected component, the same value that is written as
    // each vertex's rhw.
    float scale = camera->GetHalfHeight() * camera->GetNear();
    float screenWidth = camera->GetScreenWidth(), screenHeight = camera->GetScreenHeight();
    cQUAD_BATCHER batcher(billboardBuffer, BILLBOARD_BATCH_QUADS);
    for (uint32_t i = 0; i < billboardCount; ++i) {
        const sTavik_BILLBOARD& b = billboards[i];
        cLomar_VECTOR3 position(b.x, b.y, b.z);
        float p[4];
        camera->Project(&position, p);
        float hw = p[3] * b.width * scale, hh = p[3] * b.height * scale;
        sTavik_SCREEN_VERTEX* v = batcher.NextQuad();
        // A quad is kept when p[3] is positive and its center lies within its half extents of the
        // screen, so partly visible quads stay. With screenWidth 640 and hw 10, any x above -10
        // and below 650 passes.
        if (v != nullptr && p[0] > -hw && p[0] < hw + screenWidth && p[1] > -hh && p[1] < hh + screenHeight &&
            p[3] > 0.0f) {
            // Corners run top-left, top-right, bottom-right, bottom-left, which matches the index
            // order of CreateQuadBuffer.
            SetVertex(&v[0], p[0] - hw, p[1] - hh, p[2], p[3], b.color, b.u0, b.v0);
            SetVertex(&v[1], p[0] + hw, p[1] - hh, p[2], p[3], b.color, b.u1, b.v0);
            SetVertex(&v[2], p[0] + hw, p[1] + hh, p[2], p[3], b.color, b.u1, b.v1);
            SetVertex(&v[3], p[0] - hw, p[1] + hh, p[2], p[3], b.color, b.u0, b.v1);
            batcher.QuadWritten();
        }
        bool last = i + 1 == billboardCount;
        // On the last item its own material is passed as the next one, so only the last flag ends
        // the batch.
        batcher.After(b.material, last, last ? b.material : billboards[i + 1].material);
    }
    batcher.Finish();
    // The queue is emptied on every draw, so billboards must be queued each frame.
    billboardCount = 0;
}

void cTavik_ENGINE::DrawScreenQuads() {
    if (screenQuadBuffer == nullptr) {
        screenQuadCount = 0;
        return;
    }
    cQUAD_BATCHER batcher(screenQuadBuffer, SCREEN_QUAD_BATCH_QUADS);
    for (uint32_t i = 0; i < screenQuadCount; ++i) {
        const sTavik_SCREEN_QUAD& q = screenQuads[i];
        sTavik_SCREEN_VERTEX* v = batcher.NextQuad();
        if (v != nullptr) {
            // Screen quads skip the visibility test that billboards get and are drawn wherever
            // they are placed.
            const float z = kScreenQuadDepth;
            SetVertex(&v[0], q.x, q.y, z, z, q.color, q.u0, q.v0);
            SetVertex(&v[1], q.x + q.width, q.y, z, z, q.color, q.u1, q.v0);
            SetVertex(&v[2], q.x + q.width, q.y + q.height, z, z, q.color, q.u1, q.v1);
            SetVertex(&v[3], q.x, q.y + q.height, z, z, q.color, q.u0, q.v1);
            batcher.QuadWritten();
        }
        bool last = i + 1 == screenQuadCount;
        batcher.After(q.material, last, last ? q.material : screenQuads[i + 1].material);
    }
    batcher.Finish();
    screenQuadCount = 0;
}
