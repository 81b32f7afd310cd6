// The perspective camera: projection, view, frustum planes, visibility tests and screen mapping.
#include "graphics/engine/camera.h"

#include "graphics/engine/engine.h"
#include "platform/d3dx/math.h"

namespace {

// MatrixPerspectiveLH takes the view volume's width and height at the near plane. With the near
// distance of 1.5 set in Init, the projection's _11 is 2 x 1.5 / (4/3) = 2.25 and its _22 is 3.
constexpr float kViewWidth = 4.0f / 3.0f;  // view volume at the near plane: 4/3 x 1
constexpr float kViewHeight = 1.0f;

d3dx::Vector3 ToD3dx(const cLomar_VECTOR3& v) { return {v.x, v.y, v.z}; }
cLomar_VECTOR3 FromD3dx(const d3dx::Vector3& v) { return {v.x, v.y, v.z}; }

}  // namespace

cTavik_CAMERA::cTavik_CAMERA(int tableIndex) : index(tableIndex) {}

// Get() is null once the engine has been destroyed; then there is no active camera or table to
// update.
cTavik_CAMERA::~cTavik_CAMERA() {
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    if (engine == nullptr) return;
    if (engine->activeCamera == this) engine->activeCamera = nullptr;
    engine->RemoveCamera(index);
}

bool cTavik_CAMERA::Init() {
    SetPositionXYZ(0.0f, 0.0f, 0.0f);
    SetRotation(0.0f, 0.0f, 0.0f);
    scale = 1.0f;
    nearDistance = 1.5f;
    farDistance = 15000.0f;
    depthFactor = 1.0f;
    projection = d3dx::MatrixPerspectiveLH(kViewWidth, kViewHeight, nearDistance, farDistance);
    Update();
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    screenWidth = float(engine->GetWidth());
    screenHeight = float(engine->GetHeight());
    halfWidth = screenWidth * 0.5f;
    halfHeight = screenHeight * 0.5f;
    return true;
}

void cTavik_CAMERA::BuildProjection() {
    projection = d3dx::MatrixPerspectiveLH(kViewWidth, kViewHeight, nearDistance, farDistance);
    // The setters do not call Update, so viewProjection and the frustum planes keep the old
    // projection until Update runs.
    projection.m[3][2] *= depthFactor;
}

void cTavik_CAMERA::SetNear(float distance) {
    nearDistance = distance;
    BuildProjection();
}

void cTavik_CAMERA::SetFar(float distance) {
    farDistance = distance;
    BuildProjection();
}

void cTavik_CAMERA::SetDepthFactor(float factor) {
    depthFactor = factor;
    BuildProjection();
}

void cTavik_CAMERA::Update() {
    cLomar_VECTOR3 position, forward, up(0.0f, 1.0f, 0.0f);
    GetPosition(&position);
    GetForward(&forward);
    cLomar_VECTOR3 side;
    side.Cross(up, forward);
    // The world Y axis serves as up. When forward is nearly parallel to it, their cross product
    // has a squared length below 1e-12 and the look-at basis would be degenerate.
    if (side.Dot(side) < 1e-12f) GetUp(&up);  // looking straight up or down: the camera's own up
    view = d3dx::MatrixLookAtLH(ToD3dx(position), ToD3dx(position + forward), ToD3dx(up));
    viewProjection = d3dx::MatrixMultiply(view, projection);
    const render::Matrix& m = viewProjection;
    auto column = [&](int k, int row) { return m.m[row][k]; };
    const int signs[FRUSTUM_PLANES][2] = {{2, +1}, {0, +1}, {0, -1}, {1, +1}, {1, -1}, {2, -1}};
    for (int p = 0; p < FRUSTUM_PLANES; ++p) {
        float s = float(signs[p][1]);
        int k = signs[p][0];
        // Each plane is column 4 of the view-projection plus or minus column k (0 for x, 1 for y,
        // 2 for z). Normalising the plane makes PlaneDistance a world distance, which the sphere
        // tests compare with the radius.
        d3dx::Plane plane{column(3, 0) + s * column(k, 0), column(3, 1) + s * column(k, 1),
                          column(3, 2) + s * column(k, 2), column(3, 3) + s * column(k, 3)};
        plane = d3dx::PlaneNormalize(plane);
        planes[p][0] = plane.a;
        planes[p][1] = plane.b;
        planes[p][2] = plane.c;
        planes[p][3] = plane.d;
    }
}

void cTavik_CAMERA::Project(const cLomar_VECTOR3* world, float out[4]) {
    d3dx::Vector4 h = d3dx::Vec3Transform(ToD3dx(*world), viewProjection);
    float x = h.x * halfWidth;
    // Screen y grows downward, so clip y is negated. Example on 800 x 600: h = (0.5, 0.5, z, 1)
    // gives x = 600 and y = 150.
    float y = -(h.y * halfHeight);
    if (h.w == 0.0f) {
        out[0] = halfWidth;
        out[1] = halfHeight;
        out[2] = out[3] = 0.0f;
        return;
    }
    out[0] = halfWidth + x / h.w;
    out[1] = halfHeight + y / h.w;
    out[2] = h.z / h.w;
    out[3] = 1.0f / h.w;
}

void cTavik_CAMERA::Unproject(const cLomar_VECTOR3* screen, cLomar_VECTOR3* world) {
    // Maps the pixel to view space: the centre pixel gives vx = vy = 0, and the right edge gives
    // vx = 1 / _11, the ray's slope there. The view-space point (vx, vy, 1), scaled by screen z,
    // is carried to world space by the rows of the inverse view.
    float vx = (2.0f * screen->x / screenWidth - 1.0f) / projection.m[0][0];
    float vy = -(2.0f * screen->y / screenHeight - 1.0f) / projection.m[1][1];
    render::Matrix v{};
    d3dx::MatrixInverse(view, &v, nullptr);
    float point[3];
    for (int c = 0; c < 3; ++c) point[c] = (vx * v.m[0][c] + vy * v.m[1][c] + v.m[2][c]) * screen->z + v.m[3][c];
    world->Set(point[0], point[1], point[2]);
}

bool cTavik_CAMERA::PickTriangle(cLomar_VECTOR3* screen, const cLomar_VECTOR3* a, const cLomar_VECTOR3* b,
                                 const cLomar_VECTOR3* c, cLomar_VECTOR3* hit) {
    // z = 1 makes target the point one unit along the view axis. Direction is not normalised, but
    // IntersectTri measures its distance in multiples of direction, so position + direction x
    // distance is the hit.
    screen->z = 1.0f;
    cLomar_VECTOR3 target, position;
    Unproject(screen, &target);
    GetPosition(&position);
    cLomar_VECTOR3 direction = target - position;
    float distance = 0.0f;
    if (!d3dx::IntersectTri(ToD3dx(*a), ToD3dx(*b), ToD3dx(*c), ToD3dx(position), ToD3dx(direction), nullptr, nullptr,
                            &distance))
        return false;
    *hit = position + direction * distance;
    return true;
}

float cTavik_CAMERA::PlaneDistance(int p, const cLomar_VECTOR3& v) const {
    return planes[p][0] * v.x + planes[p][1] * v.y + planes[p][2] * v.z + planes[p][3];
}

bool cTavik_CAMERA::IsPointVisible(const cLomar_VECTOR3* point) {
    for (int p = 0; p < FRUSTUM_PLANES; ++p)
        if (PlaneDistance(p, *point) < 0.0f) return false;
    return true;
}

bool cTavik_CAMERA::IsSphereVisible(const cLomar_VECTOR3* centre, float radius) {
    for (int p = 0; p < FRUSTUM_PLANES; ++p)
        if (PlaneDistance(p, *centre) < -radius) return false;
    return true;
}

bool cTavik_CAMERA::IsSphereInside(const cLomar_VECTOR3* centre, float radius) const {
    for (int p = 0; p < FRUSTUM_PLANES; ++p)
        if (PlaneDistance(p, *centre) < radius) return false;
    return true;
}

void cTavik_CAMERA::BoxCorners(const cLomar_VECTOR3* minimum, const cLomar_VECTOR3* maximum,
                               const render::Matrix* matrix, cLomar_VECTOR3 corners[8]) const {
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose maximum x, y and z, so corner 0 is the minimum and corner 7
        // the maximum.
        cLomar_VECTOR3 corner((i & 1) ? maximum->x : minimum->x, (i & 2) ? maximum->y : minimum->y,
                              (i & 4) ? maximum->z : minimum->z);
        if (matrix != nullptr) {
            d3dx::Vector4 t = d3dx::Vec3Transform(ToD3dx(corner), *matrix);
            corner = FromD3dx({t.x, t.y, t.z});
        }
        corners[i] = corner;
    }
}

bool cTavik_CAMERA::IsBoxVisible(const cLomar_VECTOR3* minimum, const cLomar_VECTOR3* maximum,
                                 const render::Matrix* matrix) {
    cLomar_VECTOR3 corners[8];
    BoxCorners(minimum, maximum, matrix, corners);
    for (int p = 0; p < FRUSTUM_PLANES; ++p) {
        bool allOutside = true;
        // A box is culled only when all eight corners are on or behind the same plane. A box
        // beside the frustum that crosses two planes can therefore still count as visible.
        for (const cLomar_VECTOR3& corner : corners) allOutside = allOutside && PlaneDistance(p, corner) <= 0.0f;
        if (allOutside) return false;
    }
    return true;
}

bool cTavik_CAMERA::IsBoxInside(const cLomar_VECTOR3* minimum, const cLomar_VECTOR3* maximum,
                                const render::Matrix* matrix) const {
    cLomar_VECTOR3 corners[8];
    BoxCorners(minimum, maximum, matrix, corners);
    for (int p = 0; p < FRUSTUM_PLANES; ++p)
        for (const cLomar_VECTOR3& corner : corners)
            if (PlaneDistance(p, corner) < 0.0f) return false;
    return true;
}
