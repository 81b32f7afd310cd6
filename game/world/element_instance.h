#pragma once
#include <cstdint>

#include "foundation/base/vector3.h"
#include "game/world/element_type.h"

class cTavik_SCENE_OBJECT;

// One placed level element: its type, the engine objects that show it and the state it changes
// while the level runs. A record of the level's instance table; a disabled record is a free slot.
struct sELEMENT_INSTANCE {
    sELEMENT_TYPE* type;
    cTavik_SCENE_OBJECT* model;   // mesh instance or animated instance; owned
    cTavik_SCENE_OBJECT* shadow;  // owned, may be null
    cTavik_SCENE_OBJECT* effect;  // particle emitter, owned, may be null
    cLomar_VECTOR3 position;
    cLomar_VECTOR3 displacement;  // the move of the last motion step
    int32_t direction;            // 0 toward the second position, 1 back toward the start
    float moverTimer;             // seconds
    bool disabled;
    float yaw;        // degrees
    float targetYaw;  // degrees
    char typeName[ELEMENT_NAME_SIZE + 1];
    cLomar_VECTOR3 startPosition;
    cLomar_VECTOR3 secondPosition;
    int32_t quarterTurns;     // 0..3
    int32_t pathSlot;         // -1 none
    sELEMENT_INSTANCE* next;  // next in the same processing list
    float timer;              // lifetime, or a shooter's reload time (seconds)
    float shotTimer;          // seconds until a shooter fires
    float speed;              // units per second
    float soundTimers[SOUND_EVENTS];

    void Reset();
    // Deletes the engine objects and marks the slot disabled.
    void Release();
    cLomar_VECTOR3 GetPosition() const { return position; }
    cLomar_VECTOR3 GetDisplacement() const { return displacement; }
    // The point lies within type radius + r of the model's position.
    bool IsWithin(const cLomar_VECTOR3& point, float r) const;
    // The point lies inside the solid volume widened by r.
    bool Contains(const cLomar_VECTOR3& point, float r) const;
    // The top lies under the point and nearer than best; best becomes the gap.
    bool GetGroundHeight(const cLomar_VECTOR3& point, float r, float& best) const;
    void Move(float dt);
    void TurnTowardsTarget(float dt);
    cLomar_VECTOR3 GetHopPosition() const;
    void PlayRandomSound(int event);
    bool HasAnimatedModel() const;
    bool HasMeshModel() const;

private:
    bool InFootprint(const cLomar_VECTOR3& point, float r, bool edgeCounts) const;
};
