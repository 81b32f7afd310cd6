#pragma once
#include <cfloat>

#include "foundation/base/vector3.h"
#include "graphics/engine/particle_description.h"
#include "graphics/engine/particle_pool.h"

class cTavik_PARTICLE_EMITTER;

constexpr float PARTICLE_EMIT_ENDLESS = FLT_MAX;  // emission time of loaded and cloned systems

// One particle effect kind: its description, its live particles (from the shared pool) and the
// emitters that show them. Lives in the engine's particle system table; the engine updates
// every system each frame. A one-shot effect (SpawnEffect) emits for a limited time and
// deletes itself once that time is over and its last particle has died.
class cTavik_PARTICLE_SYSTEM {
public:
    explicit cTavik_PARTICLE_SYSTEM(int index) : index(index) {}
    // Leaves the engine's table, deletes every emitter, gives every particle back to the pool.
    virtual ~cTavik_PARTICLE_SYSTEM();
    cTavik_PARTICLE_SYSTEM(const cTavik_PARTICLE_SYSTEM&) = delete;
    cTavik_PARTICLE_SYSTEM& operator=(const cTavik_PARTICLE_SYSTEM&) = delete;

    // A new emitter at the end of the list, at the position, scale 1, visible and active.
    virtual cTavik_PARTICLE_EMITTER* CreateEmitter(const cLomar_VECTOR3* position);
    // A copy of this description in the engine's table emitting for `emissionTime` seconds
    // along `direction` from one emitter at the position. False when the table or the emitter
    // has no room.
    virtual bool SpawnEffect(const cLomar_VECTOR3* position, const cLomar_VECTOR3* direction, float emissionTime);
    virtual int CountParticles();
    virtual int CountFreeParticles();  // free pool entries, 511 when none is used
    virtual void SetDirection(const cLomar_VECTOR3* value);

    // Reads the description file; false when it does not exist.
    bool Load(const char* file);
    bool CopyDescription(const sTavik_PARTICLE_DESC* source);
    void DeleteEmitters();
    // Emits, moves and draws for one frame of `step` seconds; may delete the system (see above).
    void Update(float step);

    // The atlas of all systems: material of default pattern 1 for the texture (first 128
    // characters). False, atlas unchanged, when the material fails or a size is below 1.
    static bool SetAtlas(const char* texture, int columns, int rows);

    int GetIndex() const { return index; }
    void SetIndex(int value) { index = value; }
    const sTavik_PARTICLE_DESC& GetDescription() const { return desc; }
    float GetEmissionTimeLeft() const { return emissionTimeLeft; }
    bool IsEffect() const { return emissionTimeLeft < PARTICLE_EMIT_ENDLESS; }
    const sTavik_PARTICLE* GetParticles() const { return particles; }
    cTavik_PARTICLE_EMITTER* GetEmitters() const { return emitters; }

private:
    friend class cTavik_PARTICLE_EMITTER;

    void Start();  // direction zero, endless emission, no emitters, no particles
    void Spawn();
    void MoveParticles(float step);
    void FreeParticle(sTavik_PARTICLE* particle);
    void Unlink(cTavik_PARTICLE_EMITTER* emitter);

    int32_t index;
    sTavik_PARTICLE_DESC desc{};
    cLomar_VECTOR3 direction;                     // start velocity, units per second
    cTavik_PARTICLE_EMITTER* emitters = nullptr;  // owned, doubly linked
    cTavik_PARTICLE_EMITTER* lastEmitter = nullptr;
    float emissionTimeLeft = PARTICLE_EMIT_ENDLESS;  // seconds
    float spawnCountdown = 0.0f;                     // seconds
    sTavik_PARTICLE* particles = nullptr;            // live particles, doubly linked
};
