// Particle systems and their shared particle pool in the engine's table.
#include "graphics/engine/engine.h"

cTavik_PARTICLE_SYSTEM* cTavik_ENGINE::LoadParticleSystem(const char*) { return nullptr; }

cTavik_PARTICLE_SYSTEM* cTavik_ENGINE::CloneParticleSystem(const sTavik_PARTICLE_DESC*) { return nullptr; }

void cTavik_ENGINE::DeleteParticleSystems() {}

void cTavik_ENGINE::DeleteParticleEmitters() {}

void cTavik_ENGINE::DeleteParticleEffects() {}

void cTavik_ENGINE::RemoveParticleSystem(int) {}

void cTavik_ENGINE::InitParticles() { particleSystemCount = 0; }

void cTavik_ENGINE::UpdateParticleSystems() {}

void cTavik_ENGINE::ReleaseParticles() {}
