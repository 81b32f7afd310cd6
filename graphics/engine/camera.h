#pragma once
#include "graphics/engine/scene_object.h"

// The camera as the game sees it (scene-object slots first, then these).
class cTavik_CAMERA_INTERFACE : public cTavik_SCENE_OBJECT {
public:
    cTavik_CAMERA_INTERFACE() : cTavik_SCENE_OBJECT(SCENE_OBJECT_CAMERA) {}
    virtual void SetNear(float distance) = 0;
    virtual void SetFar(float distance) = 0;
    virtual void SetDepthFactor(float factor) = 0;  // scales the projection's _43
    // out = (screen x, screen y, depth 0..1, 1 / w); (half width, half height, 0, 0) when w is 0.
    virtual void Project(const cLomar_VECTOR3* world, float out[4]) = 0;
    // screen = (x, y, view depth): the world point at that depth on the ray through the pixel.
    virtual void Unproject(const cLomar_VECTOR3* screen, cLomar_VECTOR3* world) = 0;
    // Ray from the camera through the screen point (its z is set to 1) against triangle a, b, c.
    virtual bool PickTriangle(cLomar_VECTOR3* screen, const cLomar_VECTOR3* a, const cLomar_VECTOR3* b,
                              const cLomar_VECTOR3* c, cLomar_VECTOR3* hit) = 0;
    virtual bool IsPointVisible(const cLomar_VECTOR3* point) = 0;
    virtual bool IsSphereVisible(const cLomar_VECTOR3* centre, float radius) = 0;
    virtual bool IsBoxVisible(const cLomar_VECTOR3* minimum, const cLomar_VECTOR3* maximum,
                              const render::Matrix* matrix) = 0;
    virtual void Update() = 0;  // view, view-projection and frustum planes from the transform
};

// Frustum planes, in this order; a point is inside when a x + b y + c z + d >= 0 for all six.
constexpr int FRUSTUM_NEAR = 0, FRUSTUM_LEFT = 1, FRUSTUM_RIGHT = 2, FRUSTUM_BOTTOM = 3, FRUSTUM_TOP = 4,
              FRUSTUM_FAR = 5, FRUSTUM_PLANES = 6;

// Perspective camera of the engine's camera table (made by the engine's CreateCamera).
class cTavik_CAMERA : public cTavik_CAMERA_INTERFACE {
public:
    explicit cTavik_CAMERA(int index);
    // Clears the engine's active camera when it is this one, then leaves the camera table.
    ~cTavik_CAMERA() override;

    void SetNear(float distance) override;
    void SetFar(float distance) override;
    void SetDepthFactor(float factor) override;
    void Project(const cLomar_VECTOR3* world, float out[4]) override;
    void Unproject(const cLomar_VECTOR3* screen, cLomar_VECTOR3* world) override;
    bool PickTriangle(cLomar_VECTOR3* screen, const cLomar_VECTOR3* a, const cLomar_VECTOR3* b, const cLomar_VECTOR3* c,
                      cLomar_VECTOR3* hit) override;
    bool IsPointVisible(const cLomar_VECTOR3* point) override;
    bool IsSphereVisible(const cLomar_VECTOR3* centre, float radius) override;
    bool IsBoxVisible(const cLomar_VECTOR3* minimum, const cLomar_VECTOR3* maximum,
                      const render::Matrix* matrix) override;
    void Update() override;

    bool Init();  // default placement and projection, the engine's screen size; true
    bool IsSphereInside(const cLomar_VECTOR3* centre, float radius) const;  // entirely inside
    bool IsBoxInside(const cLomar_VECTOR3* minimum, const cLomar_VECTOR3* maximum, const render::Matrix* matrix) const;

    int GetIndex() const { return index; }
    void SetIndex(int value) { index = value; }
    float GetNear() const { return nearDistance; }
    float GetFar() const { return farDistance; }
    float GetScreenWidth() const { return screenWidth; }
    float GetScreenHeight() const { return screenHeight; }
    float GetHalfWidth() const { return halfWidth; }
    float GetHalfHeight() const { return halfHeight; }
    const render::Matrix& GetView() const { return view; }
    const render::Matrix& GetProjection() const { return projection; }
    const render::Matrix& GetViewProjection() const { return viewProjection; }
    const float* GetPlane(int plane) const { return planes[plane]; }  // a, b, c, d

private:
    void BuildProjection();
    float PlaneDistance(int plane, const cLomar_VECTOR3& p) const;
    void BoxCorners(const cLomar_VECTOR3* minimum, const cLomar_VECTOR3* maximum, const render::Matrix* matrix,
                    cLomar_VECTOR3 corners[8]) const;

    int32_t index;
    float nearDistance = 1.5f, farDistance = 15000.0f, depthFactor = 1.0f;
    float screenWidth = 0, halfWidth = 0, screenHeight = 0, halfHeight = 0;  // pixels
    render::Matrix view = render::Matrix::Identity();
    render::Matrix projection = render::Matrix::Identity();
    render::Matrix viewProjection = render::Matrix::Identity();
    float planes[FRUSTUM_PLANES][4] = {};
};
