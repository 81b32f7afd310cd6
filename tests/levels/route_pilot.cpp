// The route pilot: one command at a time, each frame's controls from the hero's state.
#include "tests/levels/route_pilot.h"

#include "foundation/base/scalar.h"
#include "game/world/world.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace {

constexpr float ARRIVED = 0.35f;   // units: a go has arrived this close to its point
constexpr float THROWN_UP = 9.5f;  // units per second up: a spring has thrown the hero
constexpr float BRAKING = 4.0f;    // per second: wanted speed = distance x this, at most 5
constexpr float TOP_SPEED = 5.0f;
constexpr float DEGREES_PER_RADIAN = 57.29578f;

// Standing on the ground: the world counts a vertical speed of exactly 0 as grounded, which a jump
// also has at its peak when the time step divides the rise time; the feet must be on the ground too.
bool OnGround(const cPLAYER& player) {
    return player.IsGrounded() && player.GetPosition().y == player.GetGroundHeight();
}

float HorizontalDistance(const cLomar_VECTOR3& a, float x, float z) { return std::hypot(x - a.x, z - a.z); }

}  // namespace

cROUTE_PILOT::cROUTE_PILOT(cWORLD& world, std::vector<route::sCOMMAND> commands)
    : world(world), commands(std::move(commands)) {}

void cROUTE_PILOT::Steer(float dt, int& flags, float& analogTurn) {
    flags = 0;
    analogTurn = 0.0f;
    while (!Finished()) {
        if (Play(commands[next], dt, flags, analogTurn)) {
            clock += dt;
            return;
        }
        Advance();
    }
}

void cROUTE_PILOT::Advance() {
    ++next;
    pressed = secondPressed = airborne = false;
    clock = 0.0f;
    boarded = nullptr;
}

bool cROUTE_PILOT::Play(const route::sCOMMAND& command, float dt, int& flags, float& analogTurn) {
    const cLomar_VECTOR3 position = world.GetPlayer()->GetPosition();
    switch (command.verb) {
    case route::eVerb::GO:
        if (HorizontalDistance(position, command.x, command.z) < ARRIVED) return false;
        SteerTo(command.x, command.z, flags, analogTurn);
        return true;
    case route::eVerb::JUMP:
    case route::eVerb::DOUBLE:
    case route::eVerb::FLY:
        return PlayJump(command, dt, flags, analogTurn);
    case route::eVerb::WAIT:
        return clock < command.value;
    case route::eVerb::WAITFOR: {
        const sELEMENT_INSTANCE* element = NearestOfType(command);
        return element == nullptr ||
               (element->GetPosition() - cLomar_VECTOR3(command.x, command.y, command.z)).Length() > command.value;
    }
    case route::eVerb::BOARD:
    case route::eVerb::HOPON:
        return PlayBoarding(command, flags, analogTurn);
    }
    return false;
}

// Jump (unless flying on), steer to the point, finish on landing or when a spring throws the hero.
bool cROUTE_PILOT::PlayJump(const route::sCOMMAND& command, float, int& flags, float& analogTurn) {
    const cPLAYER& player = *world.GetPlayer();
    if (command.verb == route::eVerb::FLY) pressed = true;
    if (!pressed) {
        if (OnGround(player)) {
            flags |= INPUT_JUMP;
            pressed = true;
            clock = 0.0f;
        }
    } else if (command.verb == route::eVerb::DOUBLE && !secondPressed && clock >= command.value) {
        flags |= INPUT_JUMP;
        secondPressed = true;
    } else if (Landed() || (command.verb != route::eVerb::FLY && player.GetVelocity().y > THROWN_UP)) {
        return false;
    }
    SteerTo(command.x, command.z, flags, analogTurn);
    return true;
}

// Walk (board) or jump (hopon) onto the element of the type nearest the point, following it, until
// it is the ground the world finds under the hero (only then does a raft carry the hero).
bool cROUTE_PILOT::PlayBoarding(const route::sCOMMAND& command, int& flags, float& analogTurn) {
    if (boarded == nullptr) boarded = NearestOfType(command);
    if (boarded == nullptr) return true;  // nothing to board: the time limit ends the replay
    const cPLAYER& player = *world.GetPlayer();
    const cLomar_VECTOR3 position = player.GetPosition();
    const cLomar_VECTOR3 target = boarded->GetPosition();
    const bool onIt = OnGround(player) && world.GetLevel()->FindGround(position, 0.2f) == boarded;
    if (command.verb == route::eVerb::HOPON && !pressed) {
        if (OnGround(player)) {
            flags |= INPUT_JUMP;
            pressed = true;
        }
    } else if (onIt) {
        return false;
    }
    SteerTo(target.x, target.z, flags, analogTurn);
    return true;
}

// Grounded after having been in the air since the command began.
bool cROUTE_PILOT::Landed() {
    const bool grounded = OnGround(*world.GetPlayer());
    if (!grounded) airborne = true;
    return airborne && grounded;
}

// Faces the point and walks toward it, at a speed that falls off over the last 1.25 units.
void cROUTE_PILOT::SteerTo(float x, float z, int& flags, float& analogTurn) const {
    const cPLAYER& player = *world.GetPlayer();
    const cLomar_VECTOR3 position = player.GetPosition();
    const float dx = x - position.x, dz = z - position.z;
    const float distance = std::hypot(dx, dz);
    if (distance < 1e-4f) return;
    analogTurn = AngleDifference(player.GetHeading(), std::atan2(dx, dz) * DEGREES_PER_RADIAN);
    const cLomar_VECTOR3 velocity = player.GetVelocity();
    const float along = (velocity.x * dx + velocity.z * dz) / distance;
    const float wanted = std::min(TOP_SPEED, distance * BRAKING);
    if (along < wanted || wanted >= TOP_SPEED) {
        flags |= INPUT_FORWARD;
    } else if (along > wanted + 1.0f) {
        flags |= INPUT_BACK;
    }
}

sELEMENT_INSTANCE* cROUTE_PILOT::NearestOfType(const route::sCOMMAND& command) const {
    cLEVEL& level = *world.GetLevel();
    const cLomar_VECTOR3 point(command.x, command.y, command.z);
    sELEMENT_INSTANCE* nearest = nullptr;
    float best = 0.0f;
    for (uint32_t i = 0; i < level.GetInstanceCount(); ++i) {
        sELEMENT_INSTANCE& element = level.GetInstance(static_cast<int>(i));
        if (element.disabled || strcasecmp(element.typeName, command.type.c_str()) != 0) continue;
        const float distance = (element.GetPosition() - point).Length();
        if (nearest == nullptr || distance < best) {
            nearest = &element;
            best = distance;
        }
    }
    return nearest;
}
