#pragma once
#include <cstdint>

#include "foundation/base/vector3.h"
#include "platform/render/types.h"

// Kinds of scene object.
constexpr int SCENE_OBJECT_MESH_INSTANCE = 0;
constexpr int SCENE_OBJECT_ANIMATED_INSTANCE = 1;
constexpr int SCENE_OBJECT_LIGHT = 2;
constexpr int SCENE_OBJECT_CAMERA = 3;
constexpr int SCENE_OBJECT_PARTICLE_EMITTER = 4;

// Scene-object flags.
constexpr uint32_t SOFLAG_VISIBLE = 0x01;  // drawn only together with SOFLAG_ACTIVE
constexpr uint32_t SOFLAG_ACTIVE = 0x02;
constexpr uint32_t SOFLAG_LIGHTING = 0x04;  // drawn with the device's lighting on
constexpr uint32_t SOFLAG_NO_FOG = 0x08;    // no fog, no fog-end distance culling
constexpr uint32_t SOFLAG_CLIPPING = 0x20;  // bounds not entirely inside the view: drawn with clipping

// Base of every placed engine object. The transform's rows are the right, up and forward axes
// and the position (row vectors: point x matrix). Angles are radians.
class cTavik_SCENE_OBJECT {
public:
    explicit cTavik_SCENE_OBJECT(int type);
    cTavik_SCENE_OBJECT(const cTavik_SCENE_OBJECT&) = delete;
    cTavik_SCENE_OBJECT& operator=(const cTavik_SCENE_OBJECT&) = delete;

    // The object's colour for a texture-factor source; false when it has none.
    virtual bool GetFactorColor(int source, uint32_t* color);
    virtual ~cTavik_SCENE_OBJECT() = default;
    // Draws the object under the material; the base draws nothing.
    virtual void Render(int material);

    void MoveXYZ(float dx, float dy, float dz);
    cLomar_VECTOR3 Move(const cLomar_VECTOR3& d);  // returns d
    void SetPositionXYZ(float x, float y, float z);
    void SetPosition(const cLomar_VECTOR3& p);
    void GetPosition(cLomar_VECTOR3* out) const;
    void GetRight(cLomar_VECTOR3* out) const;
    void GetUp(cLomar_VECTOR3* out) const;
    void GetForward(cLomar_VECTOR3* out) const;
    // Each axis normalised; a zero axis keeps its previous value.
    void SetTransform(const cLomar_VECTOR3& position, const cLomar_VECTOR3& forward, const cLomar_VECTOR3& right,
                      const cLomar_VECTOR3& up);
    void Rotate(const cLomar_VECTOR3* axis, float radians);
    // forward = the direction, right = (0, 1, 0) x forward, up = forward x right. A zero direction
    // keeps the axes; one parallel to the y axis takes the current right axis in place of the cross.
    void SetDirectionXYZ(float x, float y, float z);
    void SetDirection(const cLomar_VECTOR3& direction);
    void LookAtXYZ(float x, float y, float z);
    void LookAt(const cLomar_VECTOR3& target);
    void SetRotation(float ax, float ay, float az);  // axes = Rx Ry Rz
    void SetRotationY(float a);
    void RotateY(float a);  // matrix = matrix x Ry(a), position kept
    void RotateZ(float a);
    void Scale(float f) { scale *= f; }
    void SetScale(float s) { scale = s; }
    float GetScale() const { return scale; }
    void SetVisible(bool on) { SetFlags(SOFLAG_VISIBLE, on); }
    void SetActive(bool on) { SetFlags(SOFLAG_ACTIVE, on); }
    void SetLighting(bool on) { SetFlags(SOFLAG_LIGHTING, on); }
    void SetFogEnabled(bool on) { SetFlags(SOFLAG_NO_FOG, !on); }
    void SetFlags(uint32_t bits, bool on);
    uint32_t GetFlags() const { return flags; }
    int GetType() const { return type; }
    void GetMatrix(render::Matrix* out) const { *out = transform; }
    const render::Matrix& GetTransform() const { return transform; }

protected:
    void SetAxes(const render::Matrix& axes);  // rows 0..2 from axes, position kept

    int32_t type;
    uint32_t flags = SOFLAG_VISIBLE | SOFLAG_ACTIVE;
    render::Matrix transform = render::Matrix::Identity();
    float scale = 1.0f;
};
