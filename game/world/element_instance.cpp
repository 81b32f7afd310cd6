// One placed element: start state, geometric tests, straight-line motion, turning, hop and sounds.
#include "game/world/element_instance.h"

#include <cmath>

#include "foundation/base/random.h"
#include "foundation/base/scalar.h"
#include "game/world/world_sound.h"
#include "graphics/engine/animated_mesh_instance.h"
#include "graphics/engine/scene_object.h"

namespace {

constexpr float SOLID_DEPTH = 2.5f;  // units the solid volume reaches below the model height

}  // namespace

// True only for an animated instance. Reset relies on this check before casting the model to start
// its first animation.
bool sELEMENT_INSTANCE::HasAnimatedModel() const {
    return model != nullptr && model->GetType() == SCENE_OBJECT_ANIMATED_INSTANCE;
}

bool sELEMENT_INSTANCE::HasMeshModel() const {
    return model != nullptr && model->GetType() == SCENE_OBJECT_MESH_INSTANCE;
}

// Puts the instance back into its placed state. Each quarter turn adds 90 degrees, so 3 gives a
// yaw of 270, and the target matches so no turn runs. Timer starts at the type's range for
// RANGEISLIFETIME types, otherwise at MISC 0.
void sELEMENT_INSTANCE::Reset() {
    position = startPosition;
    displacement = cLomar_VECTOR3();
    direction = 0;
    moverTimer = 0.0f;
    disabled = false;
    if (model != nullptr) {
        model->SetLighting(type->UsesDynamicLight());
        model->SetPosition(startPosition);
    }
    yaw = targetYaw = static_cast<float>(quarterTurns) * 90.0f;
    speed = type->speed;
    timer = type->HasFlags(FLAG_RANGEISLIFETIME) ? type->range : type->misc[0];
    if (HasAnimatedModel()) static_cast<cTavik_ANIMATED_MESH_INSTANCE*>(model)->PlayAnimation(0, 0.1f, -1);
    for (float& t : soundTimers) t = 0.0f;
    shotTimer = 0.0f;
}

// The pointers are nulled after deleting, so later null checks (Reset, IsWithin, Move) see no
// model. The disabled flag marks the slot as free.
void sELEMENT_INSTANCE::Release() {
    delete model;
    delete effect;
    delete shadow;
    model = effect = shadow = nullptr;
    disabled = true;
}

// Prefers the model's position and falls back to the record's. Squared distances avoid a square
// root. With radius 1 and r 0.5, the reach is 1.5, and a point exactly 1.5 away counts.
bool sELEMENT_INSTANCE::IsWithin(const cLomar_VECTOR3& point, float r) const {
    cLomar_VECTOR3 at = position;
    if (model != nullptr) model->GetPosition(&at);
    const cLomar_VECTOR3 d = point - at;
    const float reach = type->radius + r;
    return d.x * d.x + d.y * d.y + d.z * d.z <= reach * reach;
}

// Ignores y entirely. A rectangular type uses a square of half-size reach with strict edges
// whatever edgeCounts says. A round type includes the edge only when edgeCounts is set: Contains
// passes false and GetGroundHeight passes true.
bool sELEMENT_INSTANCE::InFootprint(const cLomar_VECTOR3& point, float r, bool edgeCounts) const {
    const float reach = type->radius + r;
    const float dx = point.x - position.x, dz = point.z - position.z;
    if (type->IsRectangular()) return std::fabs(dx) < reach && std::fabs(dz) < reach;
    const float squared = dx * dx + dz * dz;
    return edgeCounts ? squared <= reach * reach : squared < reach * reach;
}

bool sELEMENT_INSTANCE::Contains(const cLomar_VECTOR3& point, float r) const {
    if (!type->IsSolid()) return false;
    // With position.y 10 and height 2, only points with y in [5.5, 10) can be inside.
    if (point.y >= position.y || point.y < position.y - SOLID_DEPTH - type->height) return false;
    return InFootprint(point, r, false);
}

bool sELEMENT_INSTANCE::GetGroundHeight(const cLomar_VECTOR3& point, float r, float& best) const {
    if (point.y < position.y || !InFootprint(point, r, true)) return false;
    const float gap = point.y - position.y;
    if (gap >= best) return false;
    best = gap;
    return true;
}

// Turns at 180 degrees per second toward targetYaw. When the sign of the difference flips after a
// step, the turn overshot and yaw snaps to the target. For example, at dt 0.1 the yaw moves 18
// degrees, so a 10-degree gap closes in one frame.
void sELEMENT_INSTANCE::TurnTowardsTarget(float dt) {
    const float diff = AngleDifference(yaw, targetYaw);
    if (diff > 0.0f) {
        yaw += 180.0f * dt;
        if (AngleDifference(yaw, targetYaw) < 0.0f) yaw = targetYaw;
    } else if (diff < 0.0f) {
        yaw -= 180.0f * dt;
        if (AngleDifference(yaw, targetYaw) > 0.0f) yaw = targetYaw;
    }
}

void sELEMENT_INSTANCE::Move(float dt) {
    const cLomar_VECTOR3 before = position;
    if (type->HasSounds()) {
        for (float& t : soundTimers) t -= dt;
        PlayRandomSound(SOUND_EVENT_AMBIENT);
    }
    // Equal positions mean a stationary element; it gets no motion, no bullet spin, and a zero
    // displacement.
    if (secondPosition != startPosition) {
        // Per-axis share of speed·dt along the start-to-second line, made positive for use as a
        // step size. From (0,0,0) to (3,0,4) at speed 5 and dt 0.1, the step is (0.3, 0, 0.4).
        cLomar_VECTOR3 step = secondPosition - startPosition;
        step.Normalize();
        step *= speed * dt;
        step.Abs();
        const cLomar_VECTOR3& goal = direction == 0 ? secondPosition : startPosition;
        Approach(position.x, goal.x, step.x);
        Approach(position.y, goal.y, step.y);
        Approach(position.z, goal.z, step.z);
        // Only shuttles reverse, once within 0.01 of the goal.
        if (type->IsShuttle() && position.IsNear(goal, 0.01f)) direction = direction == 0 ? 1 : 0;
        if (type->kind == ELEMENT_BULLET && model != nullptr) {
            model->RotateY(2.1f * dt);
            model->RotateZ(3.6f * dt);
        }
    }
    displacement = position - before;
}

// Lifts the element by a sine of its progress along the dominant axis; ties go to z. Only a
// positive lift is applied, so at progress 1 the sine of 3.6 is negative and no lift is added.
cLomar_VECTOR3 sELEMENT_INSTANCE::GetHopPosition() const {
    cLomar_VECTOR3 result = position;
    cLomar_VECTOR3 d = secondPosition - startPosition;
    d.Abs();
    int axis = 2;
    if (d.x > d.y) {
        axis = d.x > d.z ? 0 : 2;
    } else if (d.y > d.z) {
        axis = 1;
    }
    const float a[3] = {startPosition.x, startPosition.y, startPosition.z};
    const float b[3] = {secondPosition.x, secondPosition.y, secondPosition.z};
    const float c[3] = {position.x, position.y, position.z};
    const float length = b[axis] - a[axis];
    if (length == 0.0f) return result;
    const float h = std::sin((c[axis] - a[axis]) / length * 3.6f) * type->hopHeight;
    if (h > 0.0f) result.y += h;
    return result;
}

void sELEMENT_INSTANCE::PlayRandomSound(int event) {
    // Plays only after the event's timer has dropped below zero; Move counts the ambient timer
    // down.
    if (!type->HasSounds() || event < 0 || event >= SOUND_EVENTS || soundTimers[event] >= 0.0f) return;
    const float interval = type->soundIntervals[event];
    soundTimers[event] = interval;
    const int n = static_cast<int>(interval * 100.0f);
    // Jitters the next timer. An interval of 2.0 gives n = 200, and the offset ranges from −0.5 to
    // +0.49 s, so the timer lands between 1.5 and 2.49. When n is 0 the jitter is skipped,
    // avoiding a modulo by zero.
    if (n != 0) soundTimers[event] += static_cast<float>(-(n / 4) + (LomarRand() % n) / 2) / 100.0f;
    int ids[SOUNDS_PER_EVENT];
    int count = 0;
    // Collects only filled slots and picks one of them at random.
    for (int32_t id : type->soundIds[event]) {
        if (id != -1) ids[count++] = id;
    }
    if (count > 0) PlayWorldSound(ids[LomarRand() % count], position);
}
