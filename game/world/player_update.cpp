// The hero's per-frame step: death sequence, gravity and ground, pickups and hurts, placement.
#include <cmath>
#include <numbers>

#include "foundation/base/scalar.h"
#include "game/world/level.h"
#include "game/world/player.h"
#include "game/world/world_sound.h"
#include "graphics/engine/animated_mesh_instance.h"
#include "graphics/engine/mesh_instance.h"
#include "graphics/engine/particle_system.h"

namespace {

constexpr float DEGREES_TO_RADIANS = std::numbers::pi_v<float> / 180.0f;
constexpr int SOUND_HURT = 5;
constexpr int SOUND_SAVEPOINT = 13;
constexpr int SOUND_EXTRALIFE = 14;
// Indexed by the bonus kind from the element's misc index 0.
constexpr int BONUS_SOUNDS[BONUS_KINDS] = {1, 16, 17};
const cLomar_VECTOR3 EFFECT_DIRECTION(0.0f, 3.0f, 0.0f);
constexpr float EFFECT_SECONDS = 0.5f;
const cLomar_VECTOR3 HURT_THROW(2.8f, 10.15f, 2.8f);  // (4, 14.5, 4) x 0.7: up and aside
// The hurt test is made at this height above the feet.
const cLomar_VECTOR3 HEAD_OFFSET(0.0f, 0.7f, 0.0f);

void SpawnAt(cTavik_PARTICLE_SYSTEM* effect, const cLomar_VECTOR3& at) {
    if (effect != nullptr) effect->SpawnEffect(&at, &EFFECT_DIRECTION, EFFECT_SECONDS);
}

}  // namespace

// A deathTimer of 0 means no death is running. PLAYER_DEATH_START is a tiny positive value, so
// every check for a timer above 0 sees the sequence as started.
void cPLAYER::UpdateDeath(float dt, bool& respawned) {
    respawned = false;
    if (position.y < -1.0f && deathTimer == 0.0f) {
        deathTimer = PLAYER_DEATH_START;
        PlayWorldSound(SOUND_HURT, position);
    }
    if (deathTimer <= 0.0f) return;
    deathTimer += dt;
    // With dt = 0.02, the respawn comes about 75 frames after the start.
    if (deathTimer < PLAYER_DEATH_SECONDS) return;
    // On the last life no respawn happens; alive becomes false and the timer is left running.
    if (lives > 1) {
        --lives;
        position = savePoint;
        velocity = cLomar_VECTOR3();
        heading = saveHeading;
        turnSpeed = 0.0f;
        deathTimer = 0.0f;
        SpawnAt(hurtEffect, position);
        respawned = true;
    } else {
        alive = false;
    }
}

void cPLAYER::ApplyPhysics(float dt) {
    velocity.y -= PLAYER_GRAVITY * dt;
    position += velocity * dt;
    // After this clamp position.y equals groundHeight exactly, which the next test relies on.
    if (position.y <= groundHeight) position.y = groundHeight;
    if (position.y == groundHeight) {
        cLomar_VECTOR3 f(std::fabs(velocity.x), 0.0f, std::fabs(velocity.z));
        if (f.x < 0.000001f && f.z < 0.000001f) {
            velocity.x = velocity.z = 0.0f;
        } else {
            // Friction of length groundFriction is split in proportion to the speed on each axis,
            // so the direction is kept. (3, y, -4) with friction 10 gives steps of 6 x dt on x and
            // 8 x dt on z.
            f.SetLength(groundFriction);
            Approach(velocity.x, 0.0f, f.x * dt);
            Approach(velocity.z, 0.0f, f.z * dt);
        }
        // A rising velocity survives landing; otherwise it is zeroed, which makes IsGrounded true.
        if (velocity.y <= 0.0f) velocity.y = 0.0f;
    }
    heading += dt * turnSpeed;
    // Turning decays toward zero by 2000 degrees per second squared.
    Approach(turnSpeed, 0.0f, 2000.0f * dt);
}

void cPLAYER::TouchActiveElements(cLEVEL& level) {
    sELEMENT_INSTANCE* e = level.GetSector(SECTOR_ACTIVE).head;
    while (e != nullptr) {
        // The successor is read first, because pickups remove their element.
        sELEMENT_INSTANCE* next = e->next;
        if (e->disabled) {
            e = next;
            continue;
        }
        const cLomar_VECTOR3 at = e->position;
        const int kind = e->type->kind;
        // Pickups are collected within 0.4 of the feet.
        if (e->IsWithin(position, 0.4f)) {
            const int bonus = e->type->GetMiscIndex(0);
            // The range check keeps the index inside BONUS_SOUNDS.
            if (kind == ELEMENT_BONUS && bonus >= 0 && bonus < BONUS_KINDS) {
                SpawnAt(starEffect, at);
                level.RemoveInstance(e);
                PlayWorldSound(BONUS_SOUNDS[bonus], at);
                level.AddBonusCollected(bonus);
            } else if (kind == ELEMENT_SAVEPOINT) {
                SpawnAt(starEffect, at);
                level.RemoveInstance(e);
                PlayWorldSound(SOUND_SAVEPOINT, at);
                // The save point is the player's own position and heading, not the element's.
                savePoint = position;
                saveHeading = heading;
            } else if (kind == ELEMENT_EXTRALIFE) {
                SpawnAt(starEffect, at);
                level.RemoveInstance(e);
                PlayWorldSound(SOUND_EXTRALIFE, at);
                ++lives;
            }
        }
        // A hurt needs no death already running, and a hit within 0.1 of the head. It throws the
        // player and starts the death timer, so a respawn follows after 1.5 seconds.
        if (!e->disabled && deathTimer == 0.0f && e->type->HurtsPlayer() && !invulnerable &&
            e->IsWithin(position + HEAD_OFFSET, 0.1f)) {
            SpawnAt(hurtEffect, at);
            velocity = HURT_THROW;
            deathTimer = PLAYER_DEATH_START;
            PlayWorldSound(SOUND_HURT, at);
        }
        e = next;
    }
}

void cPLAYER::PlaceModel(int levelNumber) {
    if (model != nullptr) {
        model->SetRotation(0.0f, (heading + 180.0f) * DEGREES_TO_RADIANS, 0.0f);
        model->SetPosition(position);
        // Ending levels draw the hero larger, at 0.024 instead of 0.015.
        model->SetScale(IsEndingLevel(levelNumber) ? 0.024f : 0.015f);
    }
    // The shadow goes under the feet, 0.01 above the ground height.
    if (shadowInstance != nullptr) shadowInstance->SetPositionXYZ(position.x, groundHeight + 0.01f, position.z);
}

bool cPLAYER::Update(float dt, int worldMode, cLEVEL& level, int flags, float analogTurn, int levelNumber) {
    if (worldMode == LEVEL_MODE_PLAY) {
        bool respawned = false;
        UpdateDeath(dt, respawned);
        // On the respawn frame, movement, animation and placement are skipped.
        if (respawned) return true;
        ApplyPhysics(dt);
        TouchActiveElements(level);
    }
    int moveState = MOVE_IDLE;
    // Title mode and ending levels get no physics input, so the idle animation plays. Update
    // returns true in every case.
    if (worldMode == LEVEL_MODE_EDITOR) {
        FlyFree(dt, moveState);
    } else if (worldMode == LEVEL_MODE_PLAY && !IsEndingLevel(levelNumber)) {
        Move(dt, moveState, level, flags, analogTurn);
    }
    UpdateAnimation(moveState);
    PlaceModel(levelNumber);
    return true;
}
