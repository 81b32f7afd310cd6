/*
 * Keeps every particle of all systems in one fixed array whose entry 0 is the head of a doubly
 * linked free list. Take unlinks the entry right after the head and Give pushes one back in the
 * same place, both in constant time, while a counter of free entries is kept in step. LinkAll
 * builds the list during static initialisation and again on Create. Delete cuts the head's link,
 * so Take returns null until the list is rebuilt. The atlas is a function-local static, made on
 * first use.
 */
#include "graphics/engine/particle_pool.h"

#include <cstring>

namespace {

sTavik_PARTICLE g_entries[cTavik_PARTICLE_POOL::SIZE];
int g_freeCount = 0;

void LinkAll() {
    std::memset(g_entries, 0, sizeof g_entries);
    for (int i = 0; i < cTavik_PARTICLE_POOL::SIZE; ++i) {
        g_entries[i].previous = i > 0 ? &g_entries[i - 1] : nullptr;
        g_entries[i].next = i + 1 < cTavik_PARTICLE_POOL::SIZE ? &g_entries[i + 1] : nullptr;
    }
    // The head is never handed out, so 512 entries give 511 free ones.
    g_freeCount = cTavik_PARTICLE_POOL::SIZE - 1;
}

// The pool is linked before main runs, so particle systems work before the engine starts.
[[maybe_unused]] const bool g_linked = (LinkAll(), true);

}  // namespace

void cTavik_PARTICLE_POOL::Create() { LinkAll(); }

void cTavik_PARTICLE_POOL::Delete() {
    // Only the head's link and the counter are reset; the other entries keep their links until the
    // next LinkAll rewrites them.
    g_entries[0].next = nullptr;
    g_freeCount = 0;
}

sTavik_PARTICLE* cTavik_PARTICLE_POOL::Take() {
    sTavik_PARTICLE* head = &g_entries[0];
    sTavik_PARTICLE* particle = head->next;
    if (particle == nullptr) {
        return nullptr;
    }
    // The taken entry is always the one after the head, so the entry given back last is the next
    // one taken.
    head->next = particle->next;
    if (particle->next != nullptr) {
        particle->next->previous = head;
    }
    particle->next = particle->previous = nullptr;
    --g_freeCount;
    return particle;
}

void cTavik_PARTICLE_POOL::Give(sTavik_PARTICLE* particle) {
    sTavik_PARTICLE* head = &g_entries[0];
    particle->previous = head;
    particle->next = head->next;
    if (head->next != nullptr) {
        head->next->previous = particle;
    }
    head->next = particle;
    ++g_freeCount;
}

int cTavik_PARTICLE_POOL::CountFree() { return g_freeCount; }

sTavik_PARTICLE_ATLAS& ParticleAtlas() {
    static sTavik_PARTICLE_ATLAS atlas;
    return atlas;
}
