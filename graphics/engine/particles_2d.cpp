/*
 * Keeps a fixed array of screen-space sprites, ages and moves them on Update, and on Render writes
 * each live one as a textured quad into a single engine vertex buffer drawn in one call. An id of
 * -1 marks a free entry: the constructor's KillAll frees every entry, Spawn takes the first free
 * one, and Update frees a sprite once its age passes its lifetime. Render depends on the buffer
 * created in the constructor and draws nothing without it. ColorAt works out each sprite's colour
 * anew on every Render.
 */
#include "graphics/engine/particles_2d.h"

#include "foundation/base/color.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/vertex_buffer.h"

namespace {

constexpr float kCellU0 = 0.375f, kCellU1 = 0.5f;   // column 3 of 8
constexpr float kCellV0 = 0.25f, kCellV1 = 0.375f;  // row 2 of 8
constexpr float kDepth = 0.0f, kRhw = 0.1f;
constexpr uint32_t kSystemMemory = 4;

// Writes the corners clockwise from top left, then two triangles, (0, 1, 3) and (1, 2, 3), that
// share a diagonal. The indices are offset by base, the quad's first vertex in the buffer.
void WriteSprite(sTavik_SCREEN_VERTEX* v, uint16_t* i, uint16_t base, const sTavik_PARTICLE_2D& p, uint32_t color) {
    const float h = p.size * 0.5f;
    v[0] = {p.x - h, p.y - h, kDepth, kRhw, color, kCellU0, kCellV0};
    v[1] = {p.x + h, p.y - h, kDepth, kRhw, color, kCellU1, kCellV0};
    v[2] = {p.x + h, p.y + h, kDepth, kRhw, color, kCellU1, kCellV1};
    v[3] = {p.x - h, p.y + h, kDepth, kRhw, color, kCellU0, kCellV1};
    const uint16_t order[6] = {0, 1, 3, 1, 2, 3};
    for (int k = 0; k < 6; ++k) {
        i[k] = uint16_t(base + order[k]);
    }
}

}  // namespace

cTavik_PARTICLES_2D::cTavik_PARTICLES_2D(int material, uint32_t capacity)
    : particles(new sTavik_PARTICLE_2D[capacity]),
      vertexCapacity(4 * capacity),
      indexCapacity(6 * capacity),
      capacity(capacity),
      material(material) {
    vertexBuffer = cTavik_ENGINE::Get()->CreateVertexBuffer(vertexCapacity, indexCapacity, kSystemMemory);
    if (vertexBuffer != nullptr) {
        vertexBuffer->SetAutoDraw(false);
    }
    KillAll();
}

cTavik_PARTICLES_2D::~cTavik_PARTICLES_2D() { delete vertexBuffer; }

void cTavik_PARTICLES_2D::Update(float seconds) {
    for (uint32_t k = 0; k < capacity; ++k) {
        sTavik_PARTICLE_2D& p = particles[k];
        if (p.id == -1) {
            continue;
        }
        p.age += seconds;
        if (p.age > p.lifetime) {
            p.id = -1;
        } else {
            p.x += p.vx * seconds;
            p.y += p.vy * seconds;
        }
    }
}

void cTavik_PARTICLES_2D::Spawn(int16_t id, float x, float y, float vx, float vy, float lifetime, float size) {
    for (uint32_t k = 0; k < capacity; ++k) {
        if (particles[k].id == -1) {
            particles[k] = {0.0f, lifetime, x, y, vx, vy, size, id, START_COLOR, END_COLOR};
            return;
        }
    }
}

void cTavik_PARTICLES_2D::KillAll() {
    for (uint32_t k = 0; k < capacity; ++k) {
        particles[k] = sTavik_PARTICLE_2D{};
        particles[k].id = -1;
    }
}

uint32_t cTavik_PARTICLES_2D::ColorAt(const sTavik_PARTICLE_2D& p) {
    // Progress through the lifetime, from 0 to 1. A zero lifetime counts as finished, so the
    // sprite shows its end colour.
    const float t = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
    cLomar_COLOR color(p.startColor);
    color.Lerp(cLomar_COLOR(p.endColor), t);
    // age × 5 is age / FADE_IN_TIME, which scales the interpolated alpha. At 0.1 s the sprite has
    // half the alpha it would otherwise have.
    if (p.age < FADE_IN_TIME) {
        const uint32_t alpha = uint32_t(p.age * 5.0f * float(color.argb >> 24));
        color.argb = (color.argb & 0x00FFFFFFu) | (alpha << 24);
    }
    return color.argb;
}

void cTavik_PARTICLES_2D::Render() {
    void* vertexData = nullptr;
    uint16_t* indices = nullptr;
    if (vertexBuffer == nullptr || !vertexBuffer->Lock(&vertexData, &indices)) {
        return;
    }
    auto* vertices = static_cast<sTavik_SCREEN_VERTEX*>(vertexData);
    uint32_t written = 0;
    // 16-bit indices reach 65536 vertices.
    const uint32_t limit = vertexCapacity < 65536u ? vertexCapacity : 65536u;
    // Stops before a quad would run past the buffer or the 16-bit index range. Sprites past that
    // point are not drawn this frame.
    for (uint32_t k = 0; k < capacity && written + 4 <= limit; ++k) {
        const sTavik_PARTICLE_2D& p = particles[k];
        if (p.id == -1) {
            continue;
        }
        // Each quad takes 4 vertices and 6 indices, so a sprite's indices start at written / 4 ×
        // 6. The third sprite drawn has written 8, so its indices start at 12.
        WriteSprite(vertices + written, indices + written / 4 * 6, uint16_t(written), p, ColorAt(p));
        written += 4;
    }
    vertexBuffer->Unlock();
    // Each quad is two triangles, so written / 2 is the primitive count. With written 8 (two
    // sprites), 4 triangles are drawn.
    if (written >= 2) {
        vertexBuffer->SetMaterial(material);
        vertexBuffer->Draw(written / 2);
    }
}
