// Particle systems and their shared particle pool in the engine's table.
#include "graphics/engine/engine.h"
#include "graphics/engine/object_table.h"
#include "graphics/engine/particle_system.h"

cTavik_PARTICLE_SYSTEM* cTavik_ENGINE::LoadParticleSystem(const char* file) {
    cTavik_PARTICLE_SYSTEM* system = NewTableEntry(particleSystems, particleSystemCount, PARTICLE_SYSTEM_TABLE_SIZE);
    // Load is tried only for a non-null file, and its result tells AdmitTableEntry whether to keep
    // the system.
    return system != nullptr ? AdmitTableEntry(&particleSystemCount, system, file != nullptr && system->Load(file))
                             : nullptr;
}

cTavik_PARTICLE_SYSTEM* cTavik_ENGINE::CloneParticleSystem(const sTavik_PARTICLE_DESC* desc) {
    cTavik_PARTICLE_SYSTEM* system = NewTableEntry(particleSystems, particleSystemCount, PARTICLE_SYSTEM_TABLE_SIZE);
    // Works like LoadParticleSystem, except that the description is copied instead of a file being
    // read.
    return system != nullptr
               ? AdmitTableEntry(&particleSystemCount, system, desc != nullptr && system->CopyDescription(desc))
               : nullptr;
}

void cTavik_ENGINE::DeleteParticleSystems() {
    // The loop ends only if each delete lowers particleSystemCount, as RemoveParticleSystem does.
    while (particleSystemCount > 0) {
        delete particleSystems[0];
    }
}

void cTavik_ENGINE::DeleteParticleEmitters() {
    // Only the emitters are deleted; the systems stay in the table.
    for (uint32_t i = 0; i < particleSystemCount; ++i) {
        particleSystems[i]->DeleteEmitters();
    }
}

void cTavik_ENGINE::DeleteParticleEffects() {
    // Walks back to front so that removing an effect does not shift an entry the loop has yet to
    // visit.
    for (uint32_t i = particleSystemCount; i-- > 0;) {
        if (particleSystems[i]->IsEffect()) {
            delete particleSystems[i];
        }
    }
}

void cTavik_ENGINE::RemoveParticleSystem(int index) {
    RemoveTableEntry(particleSystems, &particleSystemCount, PARTICLE_SYSTEM_TABLE_SIZE, index);
}

void cTavik_ENGINE::InitParticles() {
    // The shared pool is created before any system is loaded. ReleaseParticles deletes the systems
    // before the pool.
    cTavik_PARTICLE_POOL::Create();
    particleSystemCount = 0;
}

// Last to first: a system that deletes itself moves only the entries above it.
void cTavik_ENGINE::UpdateParticleSystems() {
    for (uint32_t i = particleSystemCount; i-- > 0;) {
        particleSystems[i]->Update(animationStep);
    }
}

void cTavik_ENGINE::ReleaseParticles() {
    DeleteParticleSystems();
    cTavik_PARTICLE_POOL::Delete();
}
