#pragma once
#include "graphics/engine/scene_object.h"

class cTavik_PARTICLE_SYSTEM;

// A placed view of one particle system as the game sees it.
class cTavik_PARTICLE_EMITTER_INTERFACE : public cTavik_SCENE_OBJECT {
public:
    cTavik_PARTICLE_EMITTER_INTERFACE() : cTavik_SCENE_OBJECT(SCENE_OBJECT_PARTICLE_EMITTER) {}
    ~cTavik_PARTICLE_EMITTER_INTERFACE() override = 0;
};

// Shows all particles of its system around its own position, at its own scale. Made by the
// system's CreateEmitter; deleting it takes it off the system's list.
class cTavik_PARTICLE_EMITTER : public cTavik_PARTICLE_EMITTER_INTERFACE {
public:
    explicit cTavik_PARTICLE_EMITTER(cTavik_PARTICLE_SYSTEM* owner) : owner(owner) {}
    ~cTavik_PARTICLE_EMITTER() override;

    // Queues every live particle of the owner as a billboard of the atlas, while visible.
    // Particles beyond the fade distance (0.4 x fog end squared) or outside the view are left
    // out; nothing is queued without an active camera or with fog end 0.
    void DrawParticles();

    cTavik_PARTICLE_SYSTEM* GetOwner() const { return owner; }
    cTavik_PARTICLE_EMITTER* GetNext() const { return next; }

private:
    friend class cTavik_PARTICLE_SYSTEM;
    template <typename T>
    friend void AppendNode(T* node, T** first, T** last);
    template <typename T>
    friend void UnlinkNode(T* node, T** first, T** last);

    cTavik_PARTICLE_SYSTEM* owner;
    cTavik_PARTICLE_EMITTER* next = nullptr;
    cTavik_PARTICLE_EMITTER* previous = nullptr;
};
