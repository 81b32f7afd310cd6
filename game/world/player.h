#pragma once
#include <cstdint>

#include "foundation/base/vector3.h"

class cLEVEL;
class cTavik_ANIMATED_MESH;
class cTavik_ANIMATED_MESH_INSTANCE;
class cTavik_MESH;
class cTavik_MESH_INSTANCE;
class cTavik_PARTICLE_SYSTEM;

// Control flags of one frame.
constexpr int INPUT_JUMP = 1;  // pressed this frame
constexpr int INPUT_FORWARD = 2;
constexpr int INPUT_BACK = 4;
constexpr int INPUT_LEFT = 8;
constexpr int INPUT_RIGHT = 16;

// Move states of one steering step (they select the animation).
constexpr int MOVE_IDLE = 0;
constexpr int MOVE_WALK = 1;
constexpr int MOVE_BACK = 2;
constexpr int MOVE_TURN = 3;
constexpr int MOVE_RISE = 4;
constexpr int MOVE_FALL = 5;

constexpr float PLAYER_WALK_ACCELERATION = 150.0f;       // units per second squared
constexpr float PLAYER_TURN_ACCELERATION = 3000.0f;      // degrees per second squared
constexpr float PLAYER_GRAVITY = 12.5f;                  // units per second squared
constexpr float PLAYER_DEATH_SECONDS = 1.5f;             // from a fall or a hurt to the respawn
constexpr float PLAYER_DEATH_START = 1.0f / 8388608.0f;  // 2^-23: the death timer starts running

// The hero: an animated model with two skins, a blob shadow and two effects, moved by simple
// physics from the control flags. Positions are the hero's feet; headings are degrees, 0 facing +z.
class cPLAYER {
public:
    cPLAYER() = default;
    ~cPLAYER();
    cPLAYER(const cPLAYER&) = delete;
    cPLAYER& operator=(const cPLAYER&) = delete;

    // Skins, shadow and effects (a missing one is fatal with its name), then Reset.
    bool Load();
    bool Release();
    void SetAnimationSet(int skin);  // 0 normal, 1 the second skin
    void Reset();                    // lives unchanged
    // The per-frame step; worldMode 0 editor, 1 play, 2 title.
    bool Update(float dt, int worldMode, cLEVEL& level, int flags, float analogTurn, int levelNumber);
    void Move(float dt, int& moveState, cLEVEL& level, int flags, float analogTurn);
    void FlyFree(float dt, int& moveState);
    void UpdateAnimation(int moveState);
    void PlayIdleAnimation();

    void AddVelocity(const cLomar_VECTOR3& v);
    void Accelerate(const cLomar_VECTOR3& a);  // a x the engine's animation step
    void AddTurn(float a);
    void Brake(float dt);
    void SetVelocity(const cLomar_VECTOR3& v) { velocity = v; }
    void StopVertical() { velocity.y = 0.0f; }
    void Translate(const cLomar_VECTOR3& v) { position += v; }
    void Bounce(const cLomar_VECTOR3& point);
    void SetGround(float height, float friction);

    cLomar_VECTOR3 GetPosition() const { return position; }
    void SetPosition(const cLomar_VECTOR3& p) { position = p; }
    cLomar_VECTOR3 GetVelocity() const { return velocity; }
    float GetHeading() const { return heading; }
    void SetHeading(float degrees) { heading = degrees; }
    void SetStartHeading(float degrees) { startHeading = degrees; }
    bool IsGrounded() const { return velocity.y == 0.0f; }
    bool IsAlive() const { return alive; }
    int GetLives() const { return lives; }
    void SetLives(int value) { lives = value; }
    void SetSpeedLimits(float speed, float turnSpeed);
    void SetInvulnerable(bool on) { invulnerable = on; }
    float GetDeathTimer() const { return deathTimer; }
    float GetGroundHeight() const { return groundHeight; }
    float GetTurnSpeed() const { return turnSpeed; }
    cLomar_VECTOR3 GetSavePoint() const { return savePoint; }
    cTavik_ANIMATED_MESH_INSTANCE* GetModel() const { return model; }
    cTavik_MESH_INSTANCE* GetShadow() const { return shadowInstance; }

private:
    void CapSpeed();
    void UpdateDeath(float dt, bool& respawned);
    void ApplyPhysics(float dt);
    void TouchActiveElements(cLEVEL& level);
    void Steer(float dt, int& moveState, int flags, bool grounded);
    void PlaceModel(int levelNumber);

    cTavik_ANIMATED_MESH* skins[2] = {};
    cTavik_ANIMATED_MESH_INSTANCE* model = nullptr;
    cTavik_MESH* shadowMesh = nullptr;
    cTavik_MESH_INSTANCE* shadowInstance = nullptr;
    int32_t shadowMaterial = -1;
    cLomar_VECTOR3 position;
    cLomar_VECTOR3 velocity;  // units per second
    float heading = 0.0f;     // degrees
    float turnSpeed = 0.0f;   // degrees per second
    float groundHeight = 0.0f;
    float groundFriction = 10.0f;  // units per second squared
    float maximumSpeed = 5.0f;
    float maximumTurnSpeed = 110.0f;
    cTavik_PARTICLE_SYSTEM* starEffect = nullptr;
    cTavik_PARTICLE_SYSTEM* hurtEffect = nullptr;
    int32_t lives = 5;
    bool alive = true;
    float deathTimer = 0.0f;  // seconds; above 0 while the death sequence runs
    bool secondJumpUsed = false;
    cLomar_VECTOR3 savePoint;
    float saveHeading = 0.0f;
    bool invulnerable = false;
    float startHeading = 0.0f;
    float airTime = 0.0f;  // seconds since leaving the ground
};

// Level numbers of the two ending scenes, where the hero stands still and is drawn larger.
bool IsEndingLevel(int levelNumber);
