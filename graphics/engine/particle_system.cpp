// Particle system: description, emitters, emission and particle motion.
#include "graphics/engine/particle_system.h"

#include <cstring>

#include "foundation/base/random.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/instance_list.h"
#include "graphics/engine/particle_emitter.h"

namespace {

constexpr int kDefaultPatternAlpha = 1;

// A start angle from one draw of the generator: (r mod 628 - 314) x spread / 100 radians.
float SpreadAngle(float spread) { return float(LomarRand() % 628 - 314) * spread * 0.01f; }

}  // namespace

// The system leaves the engine's table first, then deletes its emitters, which unlink themselves,
// and then returns its particles to the pool.
cTavik_PARTICLE_SYSTEM::~cTavik_PARTICLE_SYSTEM() {
    if (cTavik_ENGINE* engine = cTavik_ENGINE::Get()) {
        engine->RemoveParticleSystem(index);
    }
    DeleteEmitters();
    // FreeParticle moves the list head to the next particle, so the loop ends.
    while (particles != nullptr) {
        FreeParticle(particles);
    }
}

// A countdown of 0 makes the first Update that has an emitter spawn at once.
void cTavik_PARTICLE_SYSTEM::Start() {
    direction = cLomar_VECTOR3();
    emissionTimeLeft = PARTICLE_EMIT_ENDLESS;
    spawnCountdown = 0.0f;
}

// Start runs before reading, so a failed read still leaves a reset system with a zeroed
// description.
bool cTavik_PARTICLE_SYSTEM::Load(const char* file) {
    Start();
    return ReadParticleDescription(file, &desc);
}

bool cTavik_PARTICLE_SYSTEM::CopyDescription(const sTavik_PARTICLE_DESC* source) {
    desc = *source;
    Start();
    return true;
}

cTavik_PARTICLE_EMITTER* cTavik_PARTICLE_SYSTEM::CreateEmitter(const cLomar_VECTOR3* position) {
    auto* emitter = new cTavik_PARTICLE_EMITTER(this);
    emitter->SetPosition(*position);
    AppendNode(emitter, &emitters, &lastEmitter);
    return emitter;
}

void cTavik_PARTICLE_SYSTEM::Unlink(cTavik_PARTICLE_EMITTER* emitter) { UnlinkNode(emitter, &emitters, &lastEmitter); }

void cTavik_PARTICLE_SYSTEM::DeleteEmitters() {
    while (emitters != nullptr) {
        delete emitters;  // unlinks itself
    }
}

// Runs a copy of this description for emissionTime with one emitter at position. The copy deletes
// itself in Update once emission has ended and it has no particles left. Returns false when the
// engine makes no copy.
bool cTavik_PARTICLE_SYSTEM::SpawnEffect(const cLomar_VECTOR3* position, const cLomar_VECTOR3* newDirection,
                                         float emissionTime) {
    cTavik_PARTICLE_SYSTEM* effect = cTavik_ENGINE::Get()->CloneParticleSystem(&desc);
    if (effect == nullptr) {
        return false;
    }
    effect->emissionTimeLeft = emissionTime;
    effect->direction = *newDirection;
    const cLomar_VECTOR3 origin;
    cTavik_PARTICLE_EMITTER* emitter = effect->CreateEmitter(&origin);
    emitter->SetPosition(*position);
    return true;
}

// Walks this system's own list, taking time in proportion to its length.
int cTavik_PARTICLE_SYSTEM::CountParticles() {
    int count = 0;
    for (const sTavik_PARTICLE* p = particles; p != nullptr; p = p->next) {
        ++count;
    }
    return count;
}

// Counts free entries of the pool shared by all systems, not of this system.
int cTavik_PARTICLE_SYSTEM::CountFreeParticles() { return cTavik_PARTICLE_POOL::CountFree(); }

void cTavik_PARTICLE_SYSTEM::SetDirection(const cLomar_VECTOR3* value) { direction = *value; }

bool cTavik_PARTICLE_SYSTEM::SetAtlas(const char* texture, int columns, int rows) {
    // Bounds keep columns and rows within the atlas's 16-bit fields.
    if (columns < 1 || rows < 1 || columns > 0xFFFF || rows > 0xFFFF) {
        return false;
    }
    // Only the first of the four names is set; the others stay empty.
    char names[4][128] = {};
    std::strncpy(names[0], texture, sizeof names[0] - 1);
    const int material = cTavik_ENGINE::Get()->CreateDefaultMaterial(kDefaultPatternAlpha, names);
    if (material == -1) {
        return false;
    }
    // The atlas is shared by all systems; particles already alive keep their old cell coordinates.
    sTavik_PARTICLE_ATLAS& atlas = ParticleAtlas();
    atlas.material = material;
    atlas.columns = uint16_t(columns);
    atlas.rows = uint16_t(rows);
    atlas.cellWidth = 1.0f / float(columns);
    atlas.cellHeight = 1.0f / float(rows);
    return true;
}

// Order each step: emission clock, at most one spawn, motion, drawing, then possible
// self-deletion. A caller must not touch the system after an Update that deleted it.
void cTavik_PARTICLE_SYSTEM::Update(float step) {
    if (emissionTimeLeft > 0.0f) {
        emissionTimeLeft -= step;
        if (emissionTimeLeft <= 0.0f) {
            emissionTimeLeft = 0.0f;
        }
    }
    // At most one spawn per call, whatever the step; an interval of 0.01 with a step of 0.05 still
    // spawns one.
    if (emitters != nullptr && emissionTimeLeft > 0.0f) {
        spawnCountdown -= step;
        if (spawnCountdown <= 0.0f) {
            spawnCountdown = desc.emissionInterval;
            Spawn();
        }
    }
    MoveParticles(step);
    for (cTavik_PARTICLE_EMITTER* e = emitters; e != nullptr; e = e->next) {
        e->DrawParticles();
    }
    if (particles == nullptr && emissionTimeLeft <= 0.0f) {
        // The system deletes itself here, so the caller must drop every pointer to it.
        delete this;
    }
}

void cTavik_PARTICLE_SYSTEM::Spawn() {
    sTavik_PARTICLE* p = cTavik_PARTICLE_POOL::Take();
    // With the pool empty nothing is spawned, but the countdown has already been reset.
    if (p == nullptr) {
        return;
    }
    p->previous = nullptr;
    p->next = particles;
    if (particles != nullptr) {
        particles->previous = p;
    }
    particles = p;

    // The direction is not normalised, so its length sets the start speed.
    cLomar_VECTOR3 velocity = direction;
    velocity.RotateX(SpreadAngle(desc.directionSpread));
    velocity.RotateZ(SpreadAngle(desc.directionSpread));
    p->x = p->y = p->z = 0.0f;
    p->vx = velocity.x, p->vy = velocity.y, p->vz = velocity.z;
    // With randomize 0.5 and a draw of 40, the lifetime is (1 - 0.2) x particleLifetime = 0.8 of
    // the full value.
    p->lifeTotal = p->lifeLeft =
        (1.0f - float(LomarRand() % 100) * desc.lifetimeRandomize * 0.01f) * desc.particleLifetime;

    // 64-bit: any two frame numbers from a file give a range without overflow.
    const int64_t range = int64_t(desc.lastFrame) - desc.firstFrame + 1;
    // First frame 2 and last frame 5 give a range of 4 and frames 2..5; with animation on or a
    // reversed range, the first frame is used.
    const int frame =
        desc.animation || range < 1 ? desc.firstFrame : int(desc.firstFrame + int64_t(LomarRand()) % range);
    const sTavik_PARTICLE_ATLAS& atlas = ParticleAtlas();
    // The column is frame mod columns and the row is frame / columns; with 4 columns, frame 6 is
    // column 2, row 1, so u0 is 0.5.
    p->u0 = float(frame % atlas.columns) * atlas.cellWidth;
    p->u1 = p->u0 + atlas.cellWidth;
    p->v0 = float(frame / atlas.columns) * atlas.cellHeight;
    p->v1 = p->v0 + atlas.cellHeight;
}

void cTavik_PARTICLE_SYSTEM::MoveParticles(float step) {
    sTavik_PARTICLE* p = particles;
    while (p != nullptr) {
        // next is saved first because Give rewrites p->next.
        sTavik_PARTICLE* next = p->next;
        p->lifeLeft -= step;
        // The position moves with the old velocity before gravity changes it.
        p->x += p->vx * step;
        p->y += p->vy * step;
        p->z += p->vz * step;
        p->vx += desc.gravityX * step;
        p->vy += desc.gravityY * step;
        p->vz += desc.gravityZ * step;
        if (p->lifeLeft <= 0.0f) {
            FreeParticle(p);
        }
        p = next;
    }
}

void cTavik_PARTICLE_SYSTEM::FreeParticle(sTavik_PARTICLE* p) {
    (p->previous != nullptr ? p->previous->next : particles) = p->next;
    if (p->next != nullptr) {
        p->next->previous = p->previous;
    }
    cTavik_PARTICLE_POOL::Give(p);
}
