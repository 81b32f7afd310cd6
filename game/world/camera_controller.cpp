// The camera controller: follow, idle orbit, title and ending orbits and the editor views.
#include "game/world/camera_controller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/app/input.h"
#include "foundation/base/scalar.h"
#include "game/world/level.h"
#include "game/world/player.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"

namespace {

constexpr float DEGREES_TO_RADIANS = std::numbers::pi_v<float> / 180.0f;
constexpr float SIDE_RAY_ANGLE = 0.25f;    // radians
constexpr float INVERSE_RAISE = 1.53846f;  // the float nearest 1 / 0.65

// The four diagonal editor views, indexed by editorView. In view 0 the camera sits at cursor + (1,
// 1, -1) * distance, with right along +x and forward along +z; each following row turns a quarter
// further.
const cLomar_VECTOR3 VIEW_OFFSETS[4] = {{1, 1, -1}, {1, 1, 1}, {-1, 1, 1}, {-1, 1, -1}};
const cLomar_VECTOR3 VIEW_RIGHT[4] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
const cLomar_VECTOR3 VIEW_FORWARD[4] = {{0, 0, 1}, {-1, 0, 0}, {0, 0, -1}, {1, 0, 0}};

// State of the one controller kept across calls and mode changes.
struct sCAMERA_MEMORY {
    float editorDistance = 6.0f;  // 3..200
    bool orbitStart = true;
    cLomar_VECTOR3 orbitStartOffset, orbitGoal, orbitCurrent;
    float orbitClock = 0.0f;
    float titleClock = 0.0f;
    float endingClock = 0.0f;
    float pullIn = 1.0f;     // fraction of the camera distance
    float holdTimer = 0.0f;  // seconds before backing out
};
// A single file-level instance, so every controller shares it and Init leaves it as it is.
sCAMERA_MEMORY memory;

// The camera may be null; Place and the other callers then skip it.
cTavik_CAMERA* Camera() { return cTavik_ENGINE::Get()->GetCamera(); }

void Place(const cLomar_VECTOR3& position, const cLomar_VECTOR3& look) {
    if (cTavik_CAMERA* camera = Camera()) {
        camera->SetPosition(position);
        camera->LookAt(look);
    }
}

cLomar_VECTOR3 Turned(cLomar_VECTOR3 v, float radians) {
    v.RotateY(radians);
    return v;
}

}  // namespace

float cCAMERA_CONTROLLER::GetEditorDistance() { return memory.editorDistance; }
float cCAMERA_CONTROLLER::GetPullIn() { return memory.pullIn; }

// Resets the controller's own fields but not the shared memory, so the editor distance, clocks and
// pull-in survive.
bool cCAMERA_CONTROLLER::Init(int newMode) {
    if (cTavik_CAMERA* camera = Camera()) {
        camera->SetPositionXYZ(0.0f, 0.0f, -3.0f);
        camera->LookAtXYZ(0.0f, 0.0f, 0.0f);
        camera->SetFar(3500.0f);
        camera->SetDepthFactor(0.4f);
    }
    lookOffset = cLomar_VECTOR3(0.0f, 1.625f, 0.0f);
    cameraOffset = cLomar_VECTOR3(0.0f, 3.0f, -6.5f);
    yaw = pitch = pitchTarget = idleTime = 0.0f;
    editorView = 0;
    mode = newMode;
    return true;
}

void cCAMERA_CONTROLLER::SetMode(int newMode) {
    cTavik_CAMERA* camera = Camera();
    // Modes between CAMERA_FOLLOW and CAMERA_EDITOR_TOP in the enum get a near plane of 1.0 and
    // the title gets 1.4. Any other mode keeps the current near plane.
    if (camera != nullptr && newMode >= CAMERA_FOLLOW && newMode <= CAMERA_EDITOR_TOP) camera->SetNear(1.0f);
    if (camera != nullptr && newMode == CAMERA_TITLE) camera->SetNear(1.4f);
    pitch = pitchTarget = idleTime = 0.0f;
    mode = newMode;
}

void cCAMERA_CONTROLLER::GetViewRight(cLomar_VECTOR3& out) const { out = VIEW_RIGHT[editorView]; }
void cCAMERA_CONTROLLER::GetViewLeft(cLomar_VECTOR3& out) const { out = VIEW_RIGHT[editorView] * -1.0f; }
void cCAMERA_CONTROLLER::GetViewForward(cLomar_VECTOR3& out) const { out = VIEW_FORWARD[editorView]; }
void cCAMERA_CONTROLLER::GetViewBack(cLomar_VECTOR3& out) const { out = VIEW_FORWARD[editorView] * -1.0f; }

void cCAMERA_CONTROLLER::ScaleByView(float& a, float& b) const {
    a *= VIEW_OFFSETS[editorView].x;
    b *= VIEW_OFFSETS[editorView].z;
}

bool cCAMERA_CONTROLLER::Update(const cPLAYER& player, const cLomar_VECTOR3& cursor, cLEVEL& level) {
    const float step = cTavik_ENGINE::Get()->GetAnimationStep();
    // The idle clock only runs in follow mode and resets in any other, so leaving follow mode
    // cancels an idle orbit.
    idleTime = mode == CAMERA_FOLLOW ? idleTime + step : 0.0f;
    switch (mode) {
    case CAMERA_ENDING:
        UpdateEnding(player, step);
        break;
    case CAMERA_EDITOR:
    case CAMERA_EDITOR_TOP:
        UpdateEditor(cursor);
        break;
    case CAMERA_TITLE:
        UpdateTitle(player, step);
        break;
    default:
        if (idleTime > CAMERA_IDLE_ORBIT_SECONDS) {
            UpdateIdleOrbit(player, step);
        } else {
            UpdateFollow(player, level, step);
        }
    }
    return true;
}

void cCAMERA_CONTROLLER::UpdateEnding(const cPLAYER& player, float step) {
    const cLomar_VECTOR3 target = player.GetPosition() + cLomar_VECTOR3(0.0f, -1.7f, 0.0f);
    memory.endingClock += step;
    // The angle swings between 3.9 and 5.1 radians with a period of 2π / 0.3 ≈ 21 s of animation
    // time.
    const float angle = std::sin(0.3f * memory.endingClock) * 0.6f + 4.5f;
    Place(target + Turned(cLomar_VECTOR3(0.0f, 4.0f, -11.0f), angle), target);
}

void cCAMERA_CONTROLLER::UpdateEditor(const cLomar_VECTOR3& cursor) {
    const int wheel = cOrlen_INPUT::GetState(MOUSE_WHEEL);
    // While the wheel reads nonzero, the distance moves by 1 per frame and is kept within 3 to
    // 200.
    if (wheel > 0 && memory.editorDistance < 200.0f) memory.editorDistance += 1.0f;
    if (wheel < 0 && memory.editorDistance > 3.0f) memory.editorDistance -= 1.0f;
    const float distance = memory.editorDistance;
    // The top view sits 0.1 behind the cursor, so the camera is not exactly above it.
    const cLomar_VECTOR3 from = mode == CAMERA_EDITOR_TOP ? cursor + cLomar_VECTOR3(0.0f, distance, -0.1f)
                                                          : cursor + VIEW_OFFSETS[editorView] * distance;
    Place(from, cursor);
}

void cCAMERA_CONTROLLER::UpdateTitle(const cPLAYER& player, float step) {
    const cLomar_VECTOR3 target = player.GetPosition() + cLomar_VECTOR3(2.0f, 1.0f, -1.0f);
    memory.titleClock += step;
    const float angle = std::sin(0.3f * memory.titleClock) * 0.3f + 4.4f;
    Place(target + Turned(cLomar_VECTOR3(0.0f, 1.2f, -5.0f), angle), target);
}

void cCAMERA_CONTROLLER::UpdateIdleOrbit(const cPLAYER& player, float step) {
    const cLomar_VECTOR3 hero = player.GetPosition();
    const cLomar_VECTOR3 look = hero + cLomar_VECTOR3(0.0f, 1.0f, 0.0f);
    const cLomar_VECTOR3 base(0.0f, 2.2f, -3.0f);
    const float orbitAngle = (player.GetHeading() + 90.0f) * DEGREES_TO_RADIANS;
    // The first orbit frame after following captures where the camera is relative to the hero, so
    // the orbit begins from the current view. UpdateFollow re-arms this flag.
    if (memory.orbitStart) {
        memory.orbitStart = false;
        cLomar_VECTOR3 camera;
        if (Camera() != nullptr) Camera()->GetPosition(&camera);
        memory.orbitStartOffset = camera - hero;
        memory.orbitCurrent = memory.orbitStartOffset;
        memory.orbitGoal = Turned(base, orbitAngle) + cLomar_VECTOR3(0.0f, 1.0f, 0.0f);
        memory.orbitClock = 0.0f;
    }
    if (memory.orbitCurrent != memory.orbitGoal) {
        // Each axis moves at its share of the start-to-goal direction, 4 units per second overall,
        // so the three axes arrive at about the same time. Normalizing is skipped for a zero
        // vector.
        cLomar_VECTOR3 d = memory.orbitGoal - memory.orbitStartOffset;
        if (d.Length() > 0.0f) d.Normalize();
        d *= step * 4.0f;
        d.Abs();
        Approach(memory.orbitCurrent.x, memory.orbitGoal.x, d.x);
        Approach(memory.orbitCurrent.y, memory.orbitGoal.y, d.y);
        Approach(memory.orbitCurrent.z, memory.orbitGoal.z, d.z);
        Place(memory.orbitCurrent + hero, look);
        return;
    }
    memory.orbitClock += step;
    // At clock 0 this equals the goal reached above, because look is hero + (0, 1, 0). So the
    // orbit continues without a jump and then circles at 0.5 rad per second.
    Place(look + Turned(base, orbitAngle + memory.orbitClock * 0.5f), look);
}

void cCAMERA_CONTROLLER::UpdateFollow(const cPLAYER& player, cLEVEL& level, float step) {
    memory.orbitStart = true;
    cLomar_VECTOR3 look = player.GetPosition() + lookOffset;
    // In the air the pitch target is 25°, approached at 40° per second.
    pitchTarget = player.IsGrounded() ? 0.0f : 25.0f;
    Approach(pitch, pitchTarget, 40.0f * step);
    const float heading = player.GetHeading();
    const float diff = AngleDifference(yaw, heading);
    if (diff > 0.0f) {
        // The yaw closes five times the remaining difference per second; for example, 30° with a
        // step of 0.02 s moves 3°. An overshoot that flips the sign snaps the yaw to the heading.
        yaw += std::fabs(diff * 5.0f) * step;
        if (AngleDifference(yaw, heading) < 0.0f) yaw = heading;
    } else if (diff < 0.0f) {
        yaw -= std::fabs(diff * 5.0f) * step;
        if (AngleDifference(yaw, heading) > 0.0f) yaw = heading;
    }
    cLomar_VECTOR3 position = cameraOffset;
    // The offset is pitched first, then yawed, then placed relative to the look point.
    position.RotateX(pitch * DEGREES_TO_RADIANS);
    position.RotateY(yaw * DEGREES_TO_RADIANS);
    position += look;
    AvoidObstacles(position, look, level);
    Place(position, look);
}

void cCAMERA_CONTROLLER::AvoidObstacles(cLomar_VECTOR3& position, cLomar_VECTOR3& look, cLEVEL& level) {
    const float dt = cTavik_ENGINE::Get()->GetFrameTime();
    const cLomar_VECTOR3 d = position - look;
    float t = 1.0f;
    // Three rays go from the look point toward the camera, one straight and one 0.25 rad to each
    // side. The smallest hit fraction wins, with 0.03 as its floor.
    for (float side : {0.0f, -SIDE_RAY_ANGLE, SIDE_RAY_ANGLE}) {
        float hit = 1.0f;
        level.RayTest(look, Turned(d, side), hit);
        t = std::min(t, hit);
    }
    t = std::max(t, 0.03f);
    float& f = memory.pullIn;
    // Pulling in is quick, at 2.4 per second, and starts a 0.3 s hold. Backing out waits for the
    // hold to run out and then moves at 0.4 per second. Both use frame time rather than the
    // animation step used elsewhere.
    if (t > f) {
        Approach(memory.holdTimer, 0.0f, dt);
        if (memory.holdTimer == 0.0f) Approach(f, t, 0.4f * dt);
    } else if (t < f) {
        memory.holdTimer = 0.3f;
        Approach(f, t, 2.4f * dt);
    }
    // Below 0.9 the look point rises by (0.9 - f) / 0.65; for example, f = 0.25 raises it by 1.0.
    // The camera is placed from the raised look point, so it rises too.
    if (f < 0.9f) look.y += (0.9f - f) * INVERSE_RAISE;
    position = look + d * f;
}
