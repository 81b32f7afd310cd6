#pragma once
#include <cstdint>

// One particle of the shared pool; it sits either on the free list or on one system's list.
struct sTavik_PARTICLE {
    sTavik_PARTICLE* next;
    sTavik_PARTICLE* previous;
    float x, y, z;         // relative to the emitter
    float vx, vy, vz;      // units per second
    float lifeLeft;        // seconds
    float lifeTotal;       // seconds
    float u0, v0, u1, v1;  // atlas cell
};

// The particles of all particle systems: 512 entries, entry 0 the permanent head of the free
// list, so at most 511 live at once. No allocation per particle.
class cTavik_PARTICLE_POOL {
public:
    static constexpr int SIZE = 512;

    // Links every entry in order onto the free list (entry 511 last), positions and velocities
    // zero. Done once at program start as well; the engine repeats it when it starts.
    static void Create();
    // Nothing to free (the pool is a fixed array); the free list is emptied so no particle can
    // be taken until Create.
    static void Delete();
    // The first free entry after the head, unlinked; null when none is free.
    static sTavik_PARTICLE* Take();
    // Puts the entry back right after the head.
    static void Give(sTavik_PARTICLE* particle);
    static int CountFree();
};

// The texture atlas all particle systems draw from.
struct sTavik_PARTICLE_ATLAS {
    int32_t material = -1;  // engine material, -1 until set
    uint16_t columns = 1;
    uint16_t rows = 1;
    float cellWidth = 1.0f;   // 1 / columns
    float cellHeight = 1.0f;  // 1 / rows
};

// The one atlas of the program.
sTavik_PARTICLE_ATLAS& ParticleAtlas();
