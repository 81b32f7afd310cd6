#pragma once
#include <cstdint>
#include <memory>

class cTavik_VERTEX_BUFFER;

// One screen-space sprite; id -1 marks a free entry.
struct sTavik_PARTICLE_2D {
    float age;            // seconds
    float lifetime;       // seconds
    float x, y;           // centre, pixels
    float vx, vy;         // pixels per second
    float size;           // edge length, pixels
    int16_t id;           // -1 = free
    uint32_t startColor;  // ARGB
    uint32_t endColor;    // ARGB
};

// A fixed pool of short-lived square sprites in screen pixels, all drawn in one call from one
// cell (column 3, row 2 of an 8 x 8 grid) of the material's texture. They move at constant
// velocity, pass from white at alpha 208 to blue at alpha 0 and fade in over 0.2 s.
class cTavik_PARTICLES_2D {
public:
    static constexpr uint32_t START_COLOR = 0xD0FFFFFF;
    static constexpr uint32_t END_COLOR = 0x000000FF;
    static constexpr float FADE_IN_TIME = 0.2f;  // seconds

    // Creates the vertex buffer through the engine (4 vertices and 6 indices per sprite, not
    // drawn automatically). Without room in the engine's buffer table nothing is ever drawn.
    cTavik_PARTICLES_2D(int material, uint32_t capacity);
    ~cTavik_PARTICLES_2D();
    cTavik_PARTICLES_2D(const cTavik_PARTICLES_2D&) = delete;
    cTavik_PARTICLES_2D& operator=(const cTavik_PARTICLES_2D&) = delete;

    // Ages every sprite; one older than its lifetime is freed, the others move.
    void Update(float seconds);
    // Fills the first free entry; nothing when all are in use.
    void Spawn(int16_t id, float x, float y, float vx, float vy, float lifetime, float size);
    void KillAll();
    // Writes every sprite in use into the buffer and draws them under the material.
    void Render();

    uint32_t GetCapacity() const { return capacity; }
    const sTavik_PARTICLE_2D& GetParticle(uint32_t index) const { return particles[index]; }
    cTavik_VERTEX_BUFFER* GetVertexBuffer() const { return vertexBuffer; }

private:
    // The sprite's colour at its age, faded in over its first FADE_IN_TIME seconds.
    static uint32_t ColorAt(const sTavik_PARTICLE_2D& particle);

    std::unique_ptr<sTavik_PARTICLE_2D[]> particles;
    cTavik_VERTEX_BUFFER* vertexBuffer = nullptr;  // owned; null without room in the table
    uint32_t vertexCapacity = 0;
    uint32_t indexCapacity = 0;
    uint32_t capacity = 0;
    int32_t material = -1;
};
