// Scene objects, cameras and lights, screen buffers, vertex shaders and the sine table.
#include <cmath>
#include <numbers>
#include <string>

#include "graphics/engine/camera.h"
#include "graphics/engine/light.h"
#include "graphics/engine/vertex_buffer.h"
#include "graphics/engine/vertex_shader.h"
#include "tests/engine/engine_fixture.h"

using namespace engine_test;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void ExpectNear(const cLomar_VECTOR3& v, float x, float y, float z, float tolerance = 1e-4f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

using EngineSceneTest = NullEngineTest;

// The default camera sits at the origin facing +z on a 640x480 screen. A point 10 ahead lands at
// the centre with 1/w = 0.1. A point in the camera's own plane is expected to give the centre with
// zero depth and rhw.
TEST_F(EngineSceneTest, ProjectAndUnproject) {
    cTavik_CAMERA* camera = engine->GetCamera();
    float out[4];
    cLomar_VECTOR3 ahead(0.0f, 0.0f, 10.0f);
    camera->Project(&ahead, out);
    EXPECT_NEAR(out[0], 320.0f, 1e-3);
    EXPECT_NEAR(out[1], 240.0f, 1e-3);
    EXPECT_NEAR(out[3], 0.1f, 1e-6);
    cLomar_VECTOR3 inPlane(3.0f, 1.0f, 0.0f);
    camera->Project(&inPlane, out);
    EXPECT_EQ(out[0], 320.0f);
    EXPECT_EQ(out[1], 240.0f);
    EXPECT_EQ(out[2], 0.0f);
    EXPECT_EQ(out[3], 0.0f);
    // From a moved and turned camera: the screen centre at depth d is position + d forward.
    camera->SetPositionXYZ(5.0f, 2.0f, -3.0f);
    // A yaw of pi / 2 turns forward from +z to +x, so depth 7 from (5, 2, -3) reaches (12, 2, -3).
    camera->SetRotation(0.0f, kPi / 2, 0.0f);
    camera->Update();
    cLomar_VECTOR3 centre(320.0f, 240.0f, 7.0f), world;
    camera->Unproject(&centre, &world);
    ExpectNear(world, 12.0f, 2.0f, -3.0f);
    // A projected point comes back through Unproject at its view depth.
    cLomar_VECTOR3 point(9.0f, 3.0f, -1.0f);
    camera->Project(&point, out);
    // Unproject takes the view depth, which is the reciprocal of the rhw in out[3].
    cLomar_VECTOR3 screen(out[0], out[1], 1.0f / out[3]);
    camera->Unproject(&screen, &world);
    ExpectNear(world, 9.0f, 3.0f, -1.0f, 1e-3f);
}

TEST_F(EngineSceneTest, FrustumTables) {
    cTavik_CAMERA* camera = engine->GetCamera();
    struct Point {
        cLomar_VECTOR3 p;
        bool visible;
    };
    // The near plane lies at near x far / (2 far - near), about 0.75.
    const Point points[] = {{{0, 0, 1.0f}, true},   {{0, 0, 0.5f}, false}, {{0, 0, 14000}, true},
                            {{0, 0, 16000}, false}, {{20, 0, 10}, false},  {{0, -20, 10}, false}};
    for (const Point& p : points)
        EXPECT_EQ(camera->IsPointVisible(&p.p), p.visible) << p.p.x << "," << p.p.y << "," << p.p.z;
    cLomar_VECTOR3 side(20.0f, 0.0f, 10.0f);
    // At (20, 0, 10) a sphere of radius 1 is outside, but radius 20 reaches into view.
    EXPECT_FALSE(camera->IsSphereVisible(&side, 1.0f));
    EXPECT_TRUE(camera->IsSphereVisible(&side, 20.0f));
    cLomar_VECTOR3 centre(0.0f, 0.0f, 100.0f);
    // "Inside" means wholly within: radius 10 at depth 100 fits, while 200 crosses the planes.
    EXPECT_TRUE(camera->IsSphereInside(&centre, 10.0f));
    EXPECT_FALSE(camera->IsSphereInside(&centre, 200.0f));
    struct Box {
        cLomar_VECTOR3 minimum, maximum;
        bool visible, inside;
    };
    // A box past the far plane is neither visible nor inside; a small box ahead is both; a box
    // stretched to x = -100 crosses a side plane, so it is visible but not inside.
    const Box boxes[] = {{{-1, -1, 20000}, {1, 1, 20010}, false, false},
                         {{-1, -1, 50}, {1, 1, 60}, true, true},
                         {{-100, -1, 50}, {1, 1, 60}, true, false}};
    render::Matrix identity = render::Matrix::Identity();
    for (const Box& b : boxes) {
        EXPECT_EQ(camera->IsBoxVisible(&b.minimum, &b.maximum, &identity), b.visible);
        EXPECT_EQ(camera->IsBoxInside(&b.minimum, &b.maximum, &identity), b.inside);
    }
    render::Matrix far = render::Matrix::Identity();
    far.m[3][2] = 20000.0f;  // moved behind the far plane
    EXPECT_FALSE(camera->IsBoxVisible(&boxes[1].minimum, &boxes[1].maximum, &far));
}

// The ray through the screen centre meets the triangle at its middle, 10 ahead. A hit is expected
// to set screen.z to 1. The ray through corner (0, 0) misses.
TEST_F(EngineSceneTest, PickTriangle) {
    cTavik_CAMERA* camera = engine->GetCamera();
    cLomar_VECTOR3 a(-5, -5, 10), b(0, 5, 10), c(5, -5, 10), hit;
    cLomar_VECTOR3 screen(320.0f, 240.0f, 0.0f);
    ASSERT_TRUE(camera->PickTriangle(&screen, &a, &b, &c, &hit));
    ExpectNear(hit, 0.0f, 0.0f, 10.0f);
    EXPECT_EQ(screen.z, 1.0f);
    cLomar_VECTOR3 corner(0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(camera->PickTriangle(&corner, &a, &b, &c, &hit));
}

// m[3][2] of the projection is expected to scale by the depth factor.
TEST_F(EngineSceneTest, DepthFactorScalesTheProjection) {
    cTavik_CAMERA* camera = engine->GetCamera();
    float before = camera->GetProjection().m[3][2];
    camera->SetDepthFactor(0.5f);
    EXPECT_FLOAT_EQ(camera->GetProjection().m[3][2], before * 0.5f);
    camera->SetNear(3.0f);
    EXPECT_EQ(camera->GetNear(), 3.0f);
}

// A yaw of pi / 2 gives forward +x, and RotateY(-pi / 2) turns it back to +z; rotations leave the
// position alone. Looking from (1, 2, 3) toward (1, 2, 13) faces +z with right at +x.
TEST_F(EngineSceneTest, RotationsAndDirections) {
    cTavik_LIGHT* light = engine->CreateLight(LIGHT_DIRECTIONAL, 0xFFFFFFFF);
    cLomar_VECTOR3 forward, right, up;
    light->SetPositionXYZ(1, 2, 3);
    light->SetRotation(0.0f, kPi / 2, 0.0f);
    light->GetForward(&forward);
    ExpectNear(forward, 1.0f, 0.0f, 0.0f);
    light->RotateY(-kPi / 2);
    light->GetForward(&forward);
    ExpectNear(forward, 0.0f, 0.0f, 1.0f);
    light->GetPosition(&up);
    ExpectNear(up, 1, 2, 3);
    light->LookAtXYZ(1, 2, 13);
    light->GetRight(&right);
    ExpectNear(right, 1, 0, 0);
    // Degenerate directions keep valid, square axes.
    struct Case {
        cLomar_VECTOR3 direction;
        cLomar_VECTOR3 forward;
    };
    // A zero direction falls back to +z. Straight up or down keeps the vertical forward and must
    // still build unit right and up axes perpendicular to it.
    const Case cases[] = {{{0, 0, 0}, {0, 0, 1}}, {{0, 5, 0}, {0, 1, 0}}, {{0, -2, 0}, {0, -1, 0}}};
    for (const Case& c : cases) {
        light->SetDirection(c.direction);
        light->GetForward(&forward);
        light->GetRight(&right);
        light->GetUp(&up);
        ExpectNear(forward, c.forward.x, c.forward.y, c.forward.z);
        EXPECT_NEAR(right.Length(), 1.0f, 1e-5);
        EXPECT_NEAR(up.Length(), 1.0f, 1e-5);
        EXPECT_NEAR(right.Dot(forward), 0.0f, 1e-5);
        EXPECT_NEAR(up.Dot(forward), 0.0f, 1e-5);
    }
    // The axis given as (2, 0, 0) comes back as unit length, and forward stays a number even
    // though the first two vectors are zero.
    light->SetTransform({0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {0, 3, 0});
    light->GetRight(&right);
    light->GetForward(&forward);
    ExpectNear(right, 1, 0, 0);
    EXPECT_FALSE(std::isnan(forward.x));
    // A camera looking straight down still has a finite view.
    cTavik_CAMERA* camera = engine->GetCamera();
    // A forward parallel to world up is the case where a cross product with up goes to zero; the
    // view matrix must still be finite.
    camera->SetDirectionXYZ(0, -1, 0);
    camera->Update();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_TRUE(std::isfinite(camera->GetView().m[r][c]));
}

TEST_F(EngineSceneTest, TablesCompactOnDelete) {
    cTavik_LIGHT* lights[3];
    // Three ambient lights take indices 0 to 2.
    for (cTavik_LIGHT*& l : lights) l = engine->CreateLight(LIGHT_AMBIENT, 0);
    // Deleting from the middle shifts the table down: lights[2] takes index 1 and the count falls
    // to 2.
    delete lights[1];
    EXPECT_EQ(engine->lightCount, 2u);
    EXPECT_EQ(lights[2]->GetIndex(), 1);
    EXPECT_EQ(engine->lights[1], lights[2]);
    // Two lights remain, so this fills the table to LIGHT_TABLE_SIZE, and the next create returns
    // null.
    for (int i = 2; i < LIGHT_TABLE_SIZE; ++i) ASSERT_NE(engine->CreateLight(LIGHT_AMBIENT, 0), nullptr);
    EXPECT_EQ(engine->CreateLight(LIGHT_AMBIENT, 0), nullptr);
    cTavik_CAMERA* second = engine->CreateCamera();
    cTavik_CAMERA* first = engine->GetCamera();
    // Deleting the active camera leaves no active camera and moves the second camera to index 0.
    // SetCamera accepts null and later the second camera.
    delete first;
    EXPECT_EQ(engine->GetCamera(), nullptr);
    EXPECT_EQ(second->GetIndex(), 0);
    engine->SetCamera(nullptr);
    EXPECT_EQ(engine->GetCamera(), nullptr);
    engine->SetCamera(second);
    EXPECT_EQ(engine->GetCamera(), second);
    Frame();  // a frame without problems
}

// With no lights created, light 0 is expected to point along z -1 with no diffuse and full
// ambient, and constant register 1 to hold -1 in y.
TEST_F(EngineSceneTest, LightSetup) {
    Frame();
    render::Light light{};
    engine->GetDevice()->GetLight(0, &light);
    EXPECT_EQ(light.direction.z, -1.0f);
    EXPECT_EQ(light.diffuse.r, 0.0f);
    EXPECT_EQ(light.ambient.g, 1.0f);
    const auto& c1 = engine->GetDevice()->state().constants[1];
    EXPECT_EQ(c1[1], -1.0f);
    cTavik_LIGHT* sun = engine->CreateLight(LIGHT_DIRECTIONAL, 0xFF336699);
    sun->SetDirectionXYZ(1, 0, 0);
    engine->CreateLight(LIGHT_AMBIENT, 0xFF808080);
    Frame();
    engine->GetDevice()->GetLight(0, &light);
    // After a directional and an ambient light, light 0 takes each channel over 255: green 0x66
    // from the sun and red 0x80 from the ambient light.
    EXPECT_FLOAT_EQ(light.diffuse.g, 0x66 / 255.0f);
    EXPECT_FLOAT_EQ(light.ambient.r, 0x80 / 255.0f);
    EXPECT_NEAR(light.direction.x, 1.0f, 1e-6);
    EXPECT_NEAR(engine->GetDevice()->state().constants[1][0], -1.0f, 1e-6);
    EXPECT_FLOAT_EQ(engine->GetDevice()->state().constants[8][3], 1.0f);
    bool enabled = false;
    engine->GetDevice()->GetLightEnable(0, &enabled);
    EXPECT_TRUE(enabled);
}

TEST_F(EngineSceneTest, LightRamp) {
    // Spot checks of lightRamp at both ends and either side of its midpoint.
    EXPECT_EQ(engine->lightRamp[0], 0);
    EXPECT_EQ(engine->lightRamp[127], 0);
    EXPECT_EQ(engine->lightRamp[128], 2);
    EXPECT_EQ(engine->lightRamp[254], 254);
    EXPECT_EQ(engine->lightRamp[255], 0);
}

TEST_F(EngineSceneTest, FastSineAgainstTheLibrary) {
    // About 2900 samples between -20 and 20. One step is 2 pi / 1024, about 0.0061, and its
    // square, about 3.8e-5, is why the tolerance is 4e-5.
    for (float x = -20.0f; x <= 20.0f; x += 0.0137f) {
        // Interpolation within a step of 2 pi / 1024, extrapolation from the entry below for negative
        // angles: within one step squared.
        EXPECT_NEAR(engine->FastSin(x), std::sin(x), 4e-5) << x;
        EXPECT_NEAR(engine->FastCos(x), std::cos(x), 4e-5) << x;
    }
    // Exact or near-exact values at 0 and at quarter turns, periodicity over 2 pi, and a finite
    // result for a huge argument.
    EXPECT_EQ(engine->FastSin(0.0f), 0.0f);
    EXPECT_NEAR(engine->FastSin(kPi / 2), 1.0f, 1e-6);
    EXPECT_NEAR(engine->FastSin(-kPi / 2), -1.0f, 1e-6);
    EXPECT_NEAR(engine->FastSin(2 * kPi), engine->FastSin(0.0f), 1e-6);
    EXPECT_NEAR(engine->FastCos(0.0f), 1.0f, 1e-6);
    EXPECT_TRUE(std::isfinite(engine->FastSin(1e30f)));
}

TEST_F(EngineSceneTest, VertexBuffers) {
    // Two buffers of 4 vertices, with 6 and 8 index slots. A second Lock on a locked buffer must
    // fail, and so must DrawAll.
    cTavik_VERTEX_BUFFER* six = engine->CreateVertexBuffer(4, 6, VBFLAG_MANAGED);
    cTavik_VERTEX_BUFFER* eight = engine->CreateVertexBuffer(4, 8, 0);
    ASSERT_NE(six, nullptr);
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    ASSERT_TRUE(six->Lock(&vertices, &indices));
    EXPECT_FALSE(six->Lock(&vertices, &indices));
    six->WriteQuad(vertices, indices, 0, 1, 2, 3, 4, 0xFF00FF00);
    EXPECT_FALSE(six->DrawAll());  // locked
    six->Unlock();
    auto* v = static_cast<sTavik_SCREEN_VERTEX*>(vertices);
    // Vertex 2, the bottom-right corner, lands at 1 + 3 by 2 + 4, with u at 1 and rhw 0.1.
    EXPECT_EQ(v[2].x, 4.0f);
    EXPECT_EQ(v[2].y, 6.0f);
    EXPECT_EQ(v[2].u, 1.0f);
    EXPECT_EQ(v[0].rhw, 0.1f);
    Frame();  // both are drawn automatically
    int draws = 0;
    for (const auto& record : device()->draws()) {
        // Only these buffers draw 4 vertices, which is how their draws are picked out of the
        // frame.
        if (record.call.numVertices != 4) continue;
        EXPECT_EQ(record.call.primitiveCount, 2u);  // 6 indices and 8 indices both give 2 triangles
        ++draws;
    }
    EXPECT_EQ(draws, 2);
    // With auto-draw off, no 4-vertex draw may appear in the next frame.
    eight->SetAutoDraw(false);
    six->SetAutoDraw(false);
    Frame();
    for (const auto& record : device()->draws()) EXPECT_NE(record.call.numVertices, 4u);
    // Deleting `six` compacts the buffer table, so `eight` moves down from index 3.
    delete six;
    EXPECT_EQ(eight->GetIndex(), 2);  // after the billboard and screen quad buffers
    delete eight;
}

TEST_F(EngineSceneTest, VertexShaders) {
    const uint32_t declaration[] = {0x20000000, 0x40020000, 0xFFFFFFFF};  // stream 0; v0 float3
    cTavik_VERTEX_SHADER* shader = engine->CreateVertexShader(declaration, "vs.1.1\nm4x4 oPos, v0, c0\n");
    ASSERT_NE(shader, nullptr);
    EXPECT_NE(shader->GetHandle(), VERTEX_SHADER_NONE);
    // Select makes the shader the device's current vertex shader. SetConstant writes four floats
    // into register 20.
    shader->Select();
    EXPECT_EQ(engine->GetDevice()->state().vertexShader, shader->GetHandle());
    const float values[4] = {1, 2, 3, 4};
    shader->SetConstant(20, values);
    EXPECT_EQ(engine->GetDevice()->state().constants[20][2], 3.0f);
    // vertexShaderCount counts live shaders: 1 here, and 0 after the delete.
    EXPECT_EQ(engine->vertexShaderCount, 1u);
    delete shader;
    EXPECT_EQ(engine->vertexShaderCount, 0u);
    // A declaration without an end token is ended at its last place.
    uint32_t open[24];
    for (uint32_t& token : open) token = 0x20000000;
    cTavik_VERTEX_SHADER* ended = engine->CreateVertexShader(open, "vs.1.1\nmov oPos, c0\n");
    // Only this last slot is checked; creation must force the end token there.
    EXPECT_EQ(ended->GetDeclaration()[VERTEX_SHADER_DECLARATION_TOKENS - 1], VERTEX_SHADER_DECLARATION_END);
}

// An assembly error ends the program through sProgramExit after exactly one box. The quoted source
// is bounded, so 5000 extra characters still give under 1700, and no shader is counted.
TEST_F(EngineSceneTest, VertexShaderFailureIsFatalWithBoundedText) {
    const uint32_t declaration[] = {0xFFFFFFFF};
    std::string source = "vs.1.1\nbogus r0\n" + std::string(5000, ';');
    EXPECT_THROW(engine->CreateVertexShader(declaration, source.c_str()), platform::sProgramExit);
    ASSERT_EQ(messages.GetBoxes().size(), 1u);
    const std::string& text = messages.GetBoxes()[0].text;
    EXPECT_NE(text.find("Failed to create vertex shader"), std::string::npos);
    EXPECT_LT(text.size(), 1700u);
    EXPECT_EQ(engine->vertexShaderCount, 0u);
}

}  // namespace
