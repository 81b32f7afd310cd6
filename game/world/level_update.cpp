// The per-frame element update: motion, enemy behaviours, lifetimes and the placement of models.
#include <cmath>
#include <numbers>

#include "game/world/level.h"
#include "graphics/engine/animated_mesh_instance.h"
#include "graphics/engine/scene_object.h"

namespace {

constexpr float RADIANS_TO_DEGREES = 57.29578f;
constexpr float DEGREES_TO_RADIANS = std::numbers::pi_v<float> / 180.0f;
constexpr float SHOT_DISTANCE = 500.0f;              // units a shot flies along its line
const cLomar_VECTOR3 AIM_OFFSET(0.0f, 1.25f, 0.0f);  // shooters aim at the player's chest

float spinClock = 0.0f;  // shared by every level, never reset

float HeadingDegrees(const cLomar_VECTOR3& v) { return v.GetHeading() * RADIANS_TO_DEGREES; }

bool IsZero(const cLomar_VECTOR3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

cTavik_ANIMATED_MESH_INSTANCE* Animated(sELEMENT_INSTANCE* e) {
    return e->HasAnimatedModel() ? static_cast<cTavik_ANIMATED_MESH_INSTANCE*>(e->model) : nullptr;
}

}  // namespace

float cLEVEL::GetSpinClock() { return spinClock; }

// Motion runs for every world mode, but behaviours and placement run only in play and title mode.
// Each call advances spinClock by 5 per second; with dt = 0.02 it grows by 0.1.
void cLEVEL::Update(float dt, int worldMode, const cLomar_VECTOR3& playerPosition) {
    spinClock += 5.0f * dt;
    for (uint32_t i = 0; i < instanceCount; ++i) {
        sELEMENT_INSTANCE& e = instances[i];
        // Move is called only for enabled instances whose type is dynamic or has sounds; all
        // others stay where they are.
        if (!e.disabled && (e.type->HasFlags(FLAG_DYNAMIC) || e.type->HasSounds())) e.Move(dt);
    }
    // In any other mode, such as the editor, the frame ends after the motion step.
    if (worldMode != LEVEL_MODE_PLAY && worldMode != LEVEL_MODE_TITLE) return;
    RunBehaviours(dt, playerPosition);
    UpdatePlacement(dt);
}

void cLEVEL::RunBehaviours(float dt, const cLomar_VECTOR3& playerPosition) {
    // The moving list is handled before the active list.
    for (int list : {SECTOR_MOVING, SECTOR_ACTIVE}) {
        sELEMENT_INSTANCE* e = sectors[list].head;
        while (e != nullptr) {
            // The successor is read before RunBehaviour, because RemoveInstance may unlink e from
            // its list.
            sELEMENT_INSTANCE* next = e->next;
            if (!RunBehaviour(e, dt, playerPosition)) RemoveInstance(e);
            e = next;
        }
    }
}

// False when the instance's lifetime ran out and it is to be removed.
bool cLEVEL::RunBehaviour(sELEMENT_INSTANCE* e, float dt, const cLomar_VECTOR3& playerPosition) {
    // The walker step runs even on the frame a lifetime expires. Types whose range is a lifetime
    // never shoot, because of the else branch.
    const sELEMENT_TYPE& type = *e->type;
    if (type.kind == ELEMENT_ENEMY) UpdateWalker(e);
    if (type.HasFlags(FLAG_RANGEISLIFETIME)) {
        // Here timer is the remaining lifetime. With timer 0.01 and dt 0.02 it drops to -0.01, and
        // the instance is removed this frame without its path, hedgehog or elevator steps.
        e->timer -= dt;
        if (e->timer < 0.0f) return false;
    } else if (type.Shoots()) {
        UpdateShooter(e, dt, playerPosition);
    }
    if (type.FollowsPath()) UpdatePathFollower(e);
    if (type.kind == ELEMENT_ENEMY_HEDGEHOG) UpdateHedgehog(e, playerPosition);
    // An elevator enemy faces along its current leg: toward secondPosition when direction is 0,
    // and back toward startPosition otherwise. A purely vertical leg keeps the old targetYaw,
    // because it has no heading.
    if (type.kind == ELEMENT_ELEVATORENEMY && e->secondPosition != e->startPosition) {
        const cLomar_VECTOR3 v =
            e->direction == 0 ? e->secondPosition - e->startPosition : e->startPosition - e->secondPosition;
        if (v.x != 0.0f || v.z != 0.0f) e->targetYaw = HeadingDegrees(v);
    }
    return true;
}

void cLEVEL::UpdateWalker(sELEMENT_INSTANCE* e) {
    // A new leg is chosen only on exact arrival at secondPosition.
    if (e->position != e->secondPosition) return;
    float heading = e->targetYaw;
    // heading is handed to FindWalkTarget and then stored as the target yaw. With no platform
    // found, the walker keeps standing.
    sELEMENT_INSTANCE* platform = FindWalkTarget(e->position, e->yaw, heading);
    if (platform == nullptr) return;
    // Only hopping types restart their animation and play the hop sound, and only when they have
    // an animated model.
    if (e->type->hopHeight != 0.0f) {
        if (cTavik_ANIMATED_MESH_INSTANCE* model = Animated(e)) {
            model->Restart();
            e->PlayRandomSound(SOUND_EVENT_HOP);
        }
    }
    // The next leg runs from the current position to the platform's position.
    e->secondPosition = platform->position;
    e->startPosition = e->position;
    e->targetYaw = heading;
}

void cLEVEL::UpdateShooter(sELEMENT_INSTANCE* e, float dt, const cLomar_VECTOR3& playerPosition) {
    const sELEMENT_TYPE& type = *e->type;
    // While a shot is pending, nothing else runs: the cooldown timer does not count down and the
    // shooter does not re-aim. The shot fires on the frame shotTimer drops below zero. A type
    // without a child (child < 0) only waits.
    if (e->shotTimer > 0.0f) {
        e->shotTimer -= dt;
        if (e->shotTimer < 0.0f && type.child >= 0) FireShot(e, playerPosition);
        return;
    }
    cTavik_ANIMATED_MESH_INSTANCE* model = Animated(e);
    // timer is the cooldown between attacks (misc[0]), and shotTimer is the delay from the attack
    // to the shot (misc[1]).
    if (e->position.Distance(playerPosition) < type.range) {
        if (e->timer <= 0.0f) {
            e->timer = type.misc[0];
            e->shotTimer = type.misc[1];
            e->PlayRandomSound(SOUND_EVENT_ATTACK);
            // The shooter turns toward the player's chest as it was when the attack started.
            e->targetYaw = HeadingDegrees(playerPosition + AIM_OFFSET - e->position);
            if (model != nullptr) model->PlayAnimation(1, 0.2f, 1);
        }
    } else if (model != nullptr && model->GetAnimation() != 0) {
        model->PlayAnimation(0, 0.5f, 1);
    }
    // The cooldown keeps counting down even while the player is out of range.
    e->timer -= dt;
}

void cLEVEL::FireShot(sELEMENT_INSTANCE* e, const cLomar_VECTOR3& playerPosition) {
    // The aim is taken again at firing time, so the shot follows where the player is now, not
    // where they stood at the attack.
    cLomar_VECTOR3 aim = playerPosition + AIM_OFFSET - e->position;
    if (IsZero(aim)) return;  // no line to fly along
    // The shot spawns at the shooter with the shooter's quarter turns. Its destination is 500
    // units along the normalized aim, well past the player.
    const int slot = SpawnInstance(e->type->child, e->position, e->quarterTurns);
    if (slot >= 0) {
        aim.Normalize();
        instances[slot].secondPosition = e->position + aim * SHOT_DISTANCE;
    }
    // The shooter's animation resets even when the spawn failed (slot < 0).
    if (cTavik_ANIMATED_MESH_INSTANCE* model = Animated(e)) model->PlayAnimation(0, 2.0f, -1);
}

void cLEVEL::UpdatePathFollower(sELEMENT_INSTANCE* e) {
    // The follower asks for the next waypoint only on exact arrival. Because GetNextPoint wraps,
    // the follower loops, and a follower off the path heads to the path's first point.
    if (e->position != e->secondPosition) return;
    const sPATH* path = GetPath(e->pathSlot);
    if (path == nullptr) return;  // no path: the follower stands still
    path->GetNextPoint(e->position, e->secondPosition);
    e->startPosition = e->position;
    e->targetYaw = HeadingDegrees(e->secondPosition - e->position);
    // The type's speed is restored on every leg.
    e->speed = e->type->speed;
}

void cLEVEL::UpdateHedgehog(sELEMENT_INSTANCE* e, const cLomar_VECTOR3& playerPosition) {
    const sELEMENT_TYPE& type = *e->type;
    const float rollingSpeed = type.misc[0];
    // Once rolling (speed equal to misc[0]), a hedgehog is never switched back here.
    if (e->speed == rollingSpeed) return;
    cLomar_VECTOR3 ahead = e->secondPosition - e->position;
    cLomar_VECTOR3 toPlayer = playerPosition - e->position;
    bool near = false;
    // Zero vectors are excluded so that neither is normalized. A dot product above 0.8 means the
    // player is within about 37 degrees of the direction of travel.
    if (toPlayer.Length() < type.range && !IsZero(ahead) && !IsZero(toPlayer)) {
        ahead.Normalize();
        toPlayer.Normalize();
        near = ahead.Dot(toPlayer) > 0.8f;
    }
    e->speed = near ? rollingSpeed : type.speed;
    if (cTavik_ANIMATED_MESH_INSTANCE* model = Animated(e)) {
        // While rolling it plays the animation indexed by misc 1, and otherwise animation 0.
        model->PlayAnimation(near ? type.GetMiscIndex(1) : 0, 0.8f, -1);
    }
}

void cLEVEL::PlaceShadow(sELEMENT_INSTANCE* e) {
    cLomar_VECTOR3 at = e->position;
    if (e->type->HasDynamicShadow()) {
        const sELEMENT_INSTANCE* ground = FindGround(e->position, 0.1f);
        // With no ground found, the shadow is put at y = -10000, far below the level.
        at.y = ground != nullptr ? ground->startPosition.y + 0.01f : -10000.0f;
    } else {
        // A static shadow sits 0.01 above the element's own height.
        at.y += 0.01f;
    }
    e->shadow->SetPosition(at);
    e->shadow->SetVisible(true);
}

// Only enabled dynamic instances are placed. Shadows, effects and models are made visible each
// frame.
void cLEVEL::UpdatePlacement(float dt) {
    for (uint32_t i = 0; i < instanceCount; ++i) {
        sELEMENT_INSTANCE* e = &instances[i];
        const sELEMENT_TYPE& type = *e->type;
        if (e->disabled || !type.HasFlags(FLAG_DYNAMIC)) continue;
        if (type.HasShadow() && e->shadow != nullptr) PlaceShadow(e);
        if (e->effect != nullptr) e->effect->SetVisible(true);
        if (e->model == nullptr) continue;
        if (type.Spins()) {
            // SetRotationY takes radians, as the conversion below shows. spinClock grows by 5 per
            // second, so spinning types turn at 1 radian per second.
            e->model->SetRotationY(spinClock * 0.2f);
        } else if (type.FacesHeading()) {
            // The rotation is set from yaw before TurnTowardsTarget changes it, so the model shows
            // the yaw from before this frame's turn.
            e->model->SetRotationY((e->yaw + 180.0f) * DEGREES_TO_RADIANS);
            e->TurnTowardsTarget(dt);
        }
        e->model->SetVisible(true);
        // Hopping types are placed on their hop position. Every type is then lifted by
        // verticalOffset.
        cLomar_VECTOR3 at = type.Hops() ? e->GetHopPosition() : e->position;
        at.y += type.verticalOffset;
        e->model->SetPosition(at);
    }
}

void cLEVEL::UpdateEditorDisplay(float dt) {
    spinClock += 5.0f * dt;
    // Bit 0 of tick flips every 0.2 seconds and bit 1 every 0.4 seconds. With spinClock 6.3, tick
    // is 6: a selected model is visible (bit 0 is 0) and a selected mover is drawn at
    // secondPosition (bit 1 is 1).
    const int tick = static_cast<int>(spinClock);
    for (uint32_t i = 0; i < instanceCount; ++i) {
        sELEMENT_INSTANCE& e = instances[i];
        if (e.disabled) continue;
        // Shadows are hidden in this display; models are shown at startPosition with quarterTurns
        // x 90 degrees of yaw.
        if (e.shadow != nullptr) e.shadow->SetVisible(false);
        if (e.model == nullptr) continue;
        const bool selected = IsSelected(static_cast<int>(i));
        e.model->SetVisible(!(selected && (tick & 1) != 0));
        float yaw = static_cast<float>(e.quarterTurns) * 90.0f;
        if (e.type->FacesHeading()) yaw += 180.0f;
        e.model->SetRotationY(yaw * DEGREES_TO_RADIANS);
        // Only selected movers and shuttles alternate between their two positions.
        const bool showsSecond = e.type->HasFlags(FLAG_MOVER) || e.type->IsShuttle();
        e.model->SetPosition(showsSecond && selected && (tick & 2) != 0 ? e.secondPosition : e.startPosition);
    }
}
