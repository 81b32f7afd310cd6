// The hero's resources, start state and the small physics operations.
#include "game/world/player.h"

#include <algorithm>
#include <cmath>

#include "foundation/base/errors.h"
#include "foundation/base/scalar.h"
#include "game/world/shadow_quad.h"
#include "graphics/engine/animated_mesh.h"
#include "graphics/engine/animated_mesh_instance.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/mesh.h"
#include "graphics/engine/mesh_instance.h"
#include "graphics/engine/particle_system.h"

namespace {

// The array index is the skin argument of SetAnimationSet.
const char* const SKIN_FILES[2] = {"gfx\\hase_000.ani", "gfx\\osterhase_000.ani"};
const char* const STAR_EFFECT_FILE = "effects\\star_miracle_y.txt";
const char* const HURT_EFFECT_FILE = "effects\\hurt.txt";
// Reset uses this as both the start position and the first save point.
const cLomar_VECTOR3 START_POSITION(0.0f, 15.0f, 0.0f);

// A missing effect is reported through FatalError with its file name.
cTavik_PARTICLE_SYSTEM* LoadEffect(const char* file) {
    cTavik_PARTICLE_SYSTEM* system = cTavik_ENGINE::Get()->LoadParticleSystem(file);
    if (system == nullptr) FatalError(__FILE__, __LINE__, "Failed to load effect: '%s'", file);
    return system;
}

}  // namespace

bool IsEndingLevel(int levelNumber) { return levelNumber == 18 || levelNumber == 23; }

// Release sets every pointer to null, so an earlier explicit Release leaves nothing to delete
// here.
cPLAYER::~cPLAYER() { Release(); }

// Load creates no model; until SetAnimationSet runs, UpdateAnimation and PlaceModel skip the
// model. Load returns true in every case.
bool cPLAYER::Load() {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    for (int i = 0; i < 2; ++i) {
        skins[i] = engine->LoadAnimatedMesh(SKIN_FILES[i]);
        if (skins[i] == nullptr) FatalError(__FILE__, __LINE__, "Failed to load animation: '%s'", SKIN_FILES[i]);
    }
    shadowMaterial = CreateShadowMaterial();
    shadowMesh = CreateShadowQuad(shadowMaterial, 1.3f, 0xD0FFFFFF);
    // Without a quad mesh there is no shadow instance, and PlaceModel skips the shadow.
    if (shadowMesh != nullptr) shadowInstance = shadowMesh->CreateInstance();
    starEffect = LoadEffect(STAR_EFFECT_FILE);
    hurtEffect = LoadEffect(HURT_EFFECT_FILE);
    Reset();
    return true;
}

bool cPLAYER::Release() {
    delete model;
    model = nullptr;
    for (cTavik_ANIMATED_MESH*& skin : skins) {
        delete skin;
        skin = nullptr;
    }
    delete shadowMesh;  // its instance goes with it
    shadowMesh = nullptr;
    shadowInstance = nullptr;
    delete starEffect;
    delete hurtEffect;
    starEffect = hurtEffect = nullptr;
    return true;
}

// An out-of-range skin, or one that failed to load, is ignored. Otherwise the current instance is
// replaced and starts animation 2, the MOVE_RISE animation, at PlaceModel's normal scale.
void cPLAYER::SetAnimationSet(int skin) {
    if (skin < 0 || skin > 1 || skins[skin] == nullptr) return;
    delete model;
    model = skins[skin]->CreateInstance();
    model->SetSpeed(0.5f);
    model->SetScale(0.015f);
    model->SetVisible(true);
    model->PlayAnimation(2, 0.1f, -1);
}

// Lives, invulnerability, ground, speed limits and airTime are left as they are. The save point
// goes back to the start.
void cPLAYER::Reset() {
    position = START_POSITION;
    velocity = cLomar_VECTOR3();
    heading = startHeading;
    turnSpeed = 0.0f;
    deathTimer = 0.0f;
    alive = true;
    secondJumpUsed = false;
    savePoint = START_POSITION;
    saveHeading = startHeading;
}

void cPLAYER::CapSpeed() {
    // Only horizontal speed is capped, and its direction is kept. (6, y, 8) has speed 10; with a
    // maximum of 5 it becomes (3, y, 4), and y is unchanged.
    const float s = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
    if (s > maximumSpeed) {
        velocity.x *= maximumSpeed / s;
        velocity.z *= maximumSpeed / s;
    }
}

void cPLAYER::AddVelocity(const cLomar_VECTOR3& v) {
    velocity += v;
    CapSpeed();
}

void cPLAYER::Accelerate(const cLomar_VECTOR3& a) {
    // The scale is the engine's animation step, not a dt passed in by the caller.
    velocity += a * cTavik_ENGINE::Get()->GetAnimationStep();
    CapSpeed();
}

void cPLAYER::AddTurn(float a) {
    turnSpeed += cTavik_ENGINE::Get()->GetAnimationStep() * a;
    turnSpeed = std::clamp(turnSpeed, -maximumTurnSpeed, maximumTurnSpeed);
}

void cPLAYER::Brake(float dt) {
    // Each horizontal component is moved toward 0 by Approach with a step of 5 x dt; vertical
    // speed is kept.
    Approach(velocity.x, 0.0f, 5.0f * dt);
    Approach(velocity.z, 0.0f, 5.0f * dt);
}

// The point is ignored. Horizontal motion is reversed, and vertical motion and turning are
// stopped.
void cPLAYER::Bounce(const cLomar_VECTOR3&) {
    velocity.x = -velocity.x;
    velocity.z = -velocity.z;
    velocity.y = 0.0f;
    turnSpeed = 0.0f;
}

void cPLAYER::SetGround(float height, float friction) {
    groundHeight = height;
    groundFriction = friction;
    // The ground height is also a floor: a player below it is lifted onto it.
    if (position.y < height) position.y = height;
}

void cPLAYER::SetSpeedLimits(float speed, float turn) {
    maximumSpeed = speed;
    maximumTurnSpeed = turn;
}
