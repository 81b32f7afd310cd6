// Steering from the control flags, the editor's free flight and the choice of animation.
#include <cmath>
#include <numbers>

#include "foundation/app/input.h"
#include "foundation/base/random.h"
#include "game/world/player.h"
#include "game/world/world_sound.h"
#include "graphics/engine/animated_mesh_instance.h"
#include "graphics/engine/engine.h"

namespace {

constexpr float DEGREES_TO_RADIANS = std::numbers::pi_v<float> / 180.0f;
constexpr int SOUND_JUMP = 3;
constexpr float JUMP_SPEED = 8.0f;  // units per second
constexpr float SECOND_JUMP_SPEED = 6.0f;
constexpr float SECOND_JUMP_DELAY = 0.2f;  // seconds in the air before the second jump
constexpr float IDLE_PERIOD = 4.0f;        // seconds between idle variants

// Advances by the engine's animation step, and only while PlayIdleAnimation runs.
float idleClock = 0.0f;  // shared, never reset

// (0, 0, forward) turned to the heading.
cLomar_VECTOR3 Along(float heading, float forward) {
    cLomar_VECTOR3 v(0.0f, 0.0f, forward);
    v.RotateY(heading * DEGREES_TO_RADIANS);
    return v;
}

}  // namespace

// During the death sequence nothing moves and the state stays idle. Grounded means a vertical
// speed of exactly 0, which ApplyPhysics sets on landing.
void cPLAYER::Move(float dt, int& moveState, cLEVEL&, int flags, float analogTurn) {
    moveState = MOVE_IDLE;
    if (deathTimer > 0.0f) return;
    const bool jump = (flags & INPUT_JUMP) != 0;
    if (IsGrounded()) {
        secondJumpUsed = false;
        airTime = 0.0f;
        if (jump) {
            AddVelocity(cLomar_VECTOR3(0.0f, JUMP_SPEED, 0.0f));
            moveState = MOVE_RISE;
            PlayWorldSound(SOUND_JUMP, position);
        }
    } else {
        airTime += dt;
        // The second jump needs 0.2 seconds in the air. StopVertical makes it always start at 6
        // upward: a fall at -3 becomes +6.
        if (jump && !secondJumpUsed && airTime >= SECOND_JUMP_DELAY) {
            StopVertical();
            AddVelocity(cLomar_VECTOR3(0.0f, SECOND_JUMP_SPEED, 0.0f));
            moveState = MOVE_RISE;
            secondJumpUsed = true;
            PlayWorldSound(SOUND_JUMP, position);
        }
    }
    // Analog turn is added straight to the heading in degrees rather than through turnSpeed. A
    // frame with dt 0 does not turn.
    if (dt > 0.0f) heading += analogTurn;
    // Grounded is tested again after the jump, so a jump this frame keeps Steer from overwriting
    // MOVE_RISE.
    Steer(dt, moveState, flags, IsGrounded());
    // Any vertical motion overrides the steering state.
    if (velocity.y > 0.0f) moveState = MOVE_RISE;
    if (velocity.y < 0.0f) moveState = MOVE_FALL;
}

void cPLAYER::Steer(float dt, int& moveState, int flags, bool grounded) {
    // When several inputs are held, the last one checked sets the state: back beats walk, and walk
    // beats turn. Left and right together cancel each other's turn.
    if (flags & INPUT_LEFT) {
        AddTurn(-PLAYER_TURN_ACCELERATION);
        if (grounded) moveState = MOVE_TURN;
    }
    if (flags & INPUT_RIGHT) {
        AddTurn(PLAYER_TURN_ACCELERATION);
        if (grounded) moveState = MOVE_TURN;
    }
    // Mouse button 1 walks forward only on the ground.
    const bool forward = (flags & INPUT_FORWARD) != 0 || (grounded && cOrlen_INPUT::IsHeld(MOUSE_BUTTON1));
    if (forward) {
        Accelerate(Along(heading, PLAYER_WALK_ACCELERATION));
        if (grounded) moveState = MOVE_WALK;
    }
    if (flags & INPUT_BACK) {
        Accelerate(Along(heading, -PLAYER_WALK_ACCELERATION));
        if (grounded) moveState = MOVE_BACK;
    }
    const int steering = INPUT_LEFT | INPUT_RIGHT | INPUT_FORWARD | INPUT_BACK;
    // In the air, releasing every steering input brakes; on the ground, friction in ApplyPhysics
    // slows the player instead.
    if (!grounded && (flags & steering) == 0) Brake(dt);
}

void cPLAYER::FlyFree(float dt, int& moveState) {
    moveState = MOVE_IDLE;
    cLomar_VECTOR3 step;
    if (cOrlen_INPUT::IsReleased(KEY_RIGHT)) step += cLomar_VECTOR3(1.0f, 0.0f, 0.0f);
    if (cOrlen_INPUT::IsReleased(KEY_LEFT)) step += cLomar_VECTOR3(-1.0f, 0.0f, 0.0f);
    if (cOrlen_INPUT::IsReleased(KEY_UP)) step += cLomar_VECTOR3(0.0f, 0.0f, 1.0f);
    if (cOrlen_INPUT::IsReleased(KEY_DOWN)) step += cLomar_VECTOR3(0.0f, 0.0f, -1.0f);
    // With dt = 0.1 a step is 0.3 units, or 0.9 with left shift. Velocity is not touched.
    step *= 3.0f * dt;
    if (cOrlen_INPUT::IsReleased(KEY_LSHIFT)) step *= 3.0f;
    Translate(step);
    // Page up and page down move one unit per press, not scaled by dt.
    if (cOrlen_INPUT::IsPressed(KEY_PAGEUP)) Translate(cLomar_VECTOR3(0.0f, 1.0f, 0.0f));
    if (cOrlen_INPUT::IsPressed(KEY_PAGEDOWN)) Translate(cLomar_VECTOR3(0.0f, -1.0f, 0.0f));
}

void cPLAYER::UpdateAnimation(int moveState) {
    if (model == nullptr) return;
    // The death sequence always plays animation 8, whatever the move state.
    if (deathTimer > 0.0f) {
        model->PlayAnimation(8, 0.3f, -1);
        return;
    }
    switch (moveState) {
    case MOVE_IDLE:
        PlayIdleAnimation();
        return;
    case MOVE_WALK:
    case MOVE_BACK:
        model->PlayAnimation(0, 0.1f, -1);
        break;
    case MOVE_TURN:
        model->PlayAnimation(1, 0.2f, -1);
        // Turning plays at speed 0.3, and the other states below at 0.5.
        model->SetSpeed(0.3f);
        return;
    case MOVE_RISE:
        model->PlayAnimation(2, 0.1f, -1);
        break;
    case MOVE_FALL:
        model->PlayAnimation(3, 0.3f, -1);
        break;
    default:
        return;
    }
    model->SetSpeed(0.5f);
}

void cPLAYER::PlayIdleAnimation() {
    // A one-shot idle variant plays when the clock crosses a multiple of 4. With idleClock 3.99
    // and a step of 0.02, the phase falls from 3.99 to 0.01.
    const float before = std::fmod(idleClock, IDLE_PERIOD);
    idleClock += cTavik_ENGINE::Get()->GetAnimationStep();
    const int draw = LomarRand() % 4;
    // Draw 0 gives 5, draw 3 gives 7, and draws 1 and 2 give 1, so variant 1 is picked half the
    // time.
    const int variant = draw == 0 ? 5 : (draw == 3 ? 7 : 1);
    if (std::fmod(idleClock, IDLE_PERIOD) < before) {
        model->PlayAnimation(variant, 0.2f, 1);
        model->SetSpeed(0.5f);
    }
    const int current = model->GetAnimation();
    const bool idlePlaying = (current == 1 || current == 5 || current == 7) && model->IsPlaying();
    // When no idle animation is running, a looping variant is started.
    if (!idlePlaying) {
        model->PlayAnimation(variant, 0.2f, -1);
        model->SetSpeed(0.5f);
    }
}
