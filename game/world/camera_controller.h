#pragma once
#include <cstdint>

#include "foundation/base/vector3.h"

class cPLAYER;
class cLEVEL;

// Camera modes.
constexpr int CAMERA_FOLLOW = 0;
constexpr int CAMERA_EDITOR = 1;
constexpr int CAMERA_EDITOR_TOP = 2;
constexpr int CAMERA_TITLE = 3;
constexpr int CAMERA_ENDING = 4;

constexpr float CAMERA_IDLE_ORBIT_SECONDS = 60.0f;  // follow mode without input before the orbit

// Places the engine's current camera every frame: behind the hero in play (lagging, tilting,
// pulled in by obstacles, orbiting after a long idle time), circling on the title and ending
// scenes, and looking down at the editor cursor in the editor.
class cCAMERA_CONTROLLER {
public:
    bool Init(int mode);
    bool Release() { return true; }
    void SetMode(int mode);
    int GetMode() const { return mode; }
    void ResetIdleTimer() { idleTime = 0.0f; }
    float GetIdleTime() const { return idleTime; }
    float GetPitch() const { return pitch; }
    float GetYaw() const { return yaw; }
    bool Update(const cPLAYER& player, const cLomar_VECTOR3& cursor, cLEVEL& level);
    void NextView() { editorView = (editorView + 1) % 4; }
    int GetView() const { return editorView; }
    void GetViewRight(cLomar_VECTOR3& out) const;
    void GetViewLeft(cLomar_VECTOR3& out) const;
    void GetViewForward(cLomar_VECTOR3& out) const;
    void GetViewBack(cLomar_VECTOR3& out) const;
    void ScaleByView(float& a, float& b) const;
    // State shared across controllers and mode changes (never reset).
    static float GetEditorDistance();
    static float GetPullIn();

private:
    void UpdateEnding(const cPLAYER& player, float step);
    void UpdateEditor(const cLomar_VECTOR3& cursor);
    void UpdateTitle(const cPLAYER& player, float step);
    void UpdateIdleOrbit(const cPLAYER& player, float step);
    void UpdateFollow(const cPLAYER& player, cLEVEL& level, float step);
    void AvoidObstacles(cLomar_VECTOR3& position, cLomar_VECTOR3& look, cLEVEL& level);

    cLomar_VECTOR3 lookOffset;
    cLomar_VECTOR3 cameraOffset;
    int32_t mode = CAMERA_EDITOR;
    float yaw = 0.0f;          // degrees
    float pitch = 0.0f;        // degrees
    float pitchTarget = 0.0f;  // degrees
    int32_t editorView = 0;
    float idleTime = 0.0f;  // seconds
};
