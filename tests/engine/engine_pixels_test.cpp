// The engine on the GL device (llvmpipe): the four default patterns and their alpha tests in
// pixels, and a whole scene written to "engine_scene.png" in the test's scratch folder.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "graphics/engine/camera.h"
#include "graphics/engine/light.h"
#include "graphics/engine/render_pattern.h"
#include "graphics/engine/vertex_buffer.h"
#include "platform/render/device.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/gl_engine_fixture.h"

using namespace engine_test;

namespace {

// Fixture on the GL device with an empty texture folder. Each material writes its own 4x4 solid
// images, so no two cases share a texture.
class EnginePixelTest : public GlEngineTest {
protected:
    void SetUp() override {
        GlEngineTest::SetUp();
        UseEmptyTextureDirectory(engine);
    }
    // Writes `first`, and `second` when it is not empty, as 4x4 TGA files in the given ARGB
    // colours, then creates a material on the given default pattern. Unique names per case keep
    // materials from being shared by name.
    int Material(int pattern, const char* first, uint32_t firstColor, const char* second = "",
                 uint32_t secondColor = 0) {
        WriteTga(std::string("maps/") + first + ".tga", 4, 4, firstColor);
        if (second[0] != '\0') WriteTga(std::string("maps/") + second + ".tga", 4, 4, secondColor);
        sNAMES names(first, second);
        return engine->CreateDefaultMaterial(pattern, names.names);
    }
    // Row-major lookup: y whole rows of kWidth words, then x.
    uint32_t Pixel(const std::vector<uint32_t>& pixels, int x, int y) { return pixels[size_t(y) * kWidth + x]; }
    // Draws the queued sprites on a blue background and reads the back buffer.
    std::vector<uint32_t> DrawFrame() {
        // This blue is what Near compares against for pixels that nothing covered.
        engine->SetClearColor(0xFF0000FF);
        engine->BeginFrame();
        engine->RenderScene();
        // Read before EndFrame, so the pixels of this frame are captured.
        std::vector<uint32_t> pixels = Pixels();
        engine->EndFrame();
        return pixels;
    }
    // Compares the blue, green and red bytes, each within the tolerance; the alpha byte is
    // ignored. For example, 0xFF00807F matches 0xFF007F80 at tolerance 3.
    static bool Near(uint32_t actual, uint32_t expected, int tolerance = 3) {
        for (int shift = 0; shift <= 16; shift += 8)
            if (std::abs(int((actual >> shift) & 255) - int((expected >> shift) & 255)) > tolerance) return false;
        return true;
    }
};

// One quad per case: pixel (150, 110) lies inside the 100x60 quad at (100, 80), and pixel (20, 20)
// lies outside it.
TEST_F(EnginePixelTest, DefaultPatternsInPixels) {
    struct Case {
        const char* what;
        int pattern;
        uint32_t first, second, vertexColor, expected;
    };
    // Half green over blue gives about 0x7F green and 0x80 blue. For texture blend, vertex alpha
    // 0x80 mixes the red and green textures about half and half, giving 0x7F red and 0x80 green.
    const Case cases[] = {
        {"solid: texture x diffuse", 0, 0xFFFF0000, 0, 0xFFFFFFFF, 0xFFFF0000},
        {"solid modulated", 0, 0xFFFFFFFF, 0, 0xFF808080, 0xFF808080},
        {"alpha: half green over blue", 1, 0x8000FF00, 0, 0xFFFFFFFF, 0xFF007F80},
        {"masked: opaque at 180", 2, 0xB400FF00, 0, 0xFFFFFFFF, 0xFF00FF00},
        {"texture blend: half of each", 3, 0xFFFF0000, 0xFF00FF00, 0x80FFFFFF, 0xFF7F8000},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string first = "first" + std::to_string(n), second = "second" + std::to_string(n++);
        // Only pattern 3 takes a second texture.
        int material = Material(c.pattern, first.c_str(), c.first, c.pattern == 3 ? second.c_str() : "", c.second);
        ASSERT_GE(material, 0) << c.what;
        engine->QueueScreenQuad(material, 100, 80, 100, 60, c.vertexColor);
        std::vector<uint32_t> pixels = DrawFrame();
        EXPECT_TRUE(Near(Pixel(pixels, 150, 110), c.expected))
            << c.what << std::hex << " got 0x" << Pixel(pixels, 150, 110);
        EXPECT_TRUE(Near(Pixel(pixels, 20, 20), 0xFF0000FF)) << c.what;
    }
}

// Both alpha tests include their reference: alpha 6 passes the alpha pattern and 5 does not, and
// 180 passes the masked pattern and 179 does not.
TEST_F(EnginePixelTest, AlphaTestBoundaries) {
    struct Case {
        int pattern;
        uint32_t alpha;
        bool drawn;
    };
    const Case cases[] = {{1, 5, false}, {1, 6, true}, {2, 179, false}, {2, 180, true}};
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "edge" + std::to_string(n++);
        // Alpha goes in the top byte above a white colour. The full-screen quad makes sure (160,
        // 120) is covered.
        int material = Material(c.pattern, name.c_str(), c.alpha << 24 | 0x00FFFFFF);
        engine->QueueScreenQuad(material, 0, 0, kWidth, kHeight, 0xFFFFFFFF);
        std::vector<uint32_t> pixels = DrawFrame();
        // A tolerance of 0 means even a faint blend over the blue counts as drawn.
        EXPECT_EQ(!Near(Pixel(pixels, 160, 120), 0xFF0000FF, 0), c.drawn) << c.pattern << " alpha " << c.alpha;
    }
}

// Pass 0 of the scene: a lit, fogged ground of tiles under the engine's camera, light and fog.
void DrawGround(cTavik_ENGINE* engine, int material) {
    // Layout of position, normal, colour and texture coordinates, drawn with
    // render::fvf::kMeshVertex.
    struct sMESH_VERTEX {
        float x, y, z, nx, ny, nz;
        uint32_t color;
        float u, v;
    };
    std::vector<sMESH_VERTEX> vertices;
    // 40 rows by 20 columns of 4x4 tiles cover x -40..40 and z 0..160 at y 0. At two triangles
    // each, that is 4800 vertices and 1600 triangles.
    for (int row = 0; row < 40; ++row)
        for (int column = -10; column < 10; ++column) {
            float x0 = float(column) * 4, z0 = float(row) * 4, x1 = x0 + 4, z1 = z0 + 4;
            const sMESH_VERTEX quad[6] = {
                {x0, 0, z0, 0, 1, 0, 0xFFFFFFFF, 0, 1}, {x0, 0, z1, 0, 1, 0, 0xFFFFFFFF, 0, 0},
                {x1, 0, z1, 0, 1, 0, 0xFFFFFFFF, 1, 0}, {x0, 0, z0, 0, 1, 0, 0xFFFFFFFF, 0, 1},
                {x1, 0, z1, 0, 1, 0, 0xFFFFFFFF, 1, 0}, {x1, 0, z0, 0, 1, 0, 0xFFFFFFFF, 1, 1}};
            vertices.insert(vertices.end(), quad, quad + 6);
        }
    render::Device* device = engine->GetDevice();
    // The material comes first, then lighting and an identity world transform. Lighting is
    // switched on only around this draw.
    engine->ApplyMaterial(material);
    device->SetRenderState(render::RenderState::Lighting, 1);
    device->SetTransform(render::TransformType::World, &engine->worldIdentity);
    device->SetVertexShader(render::fvf::kMeshVertex);
    // The list is unindexed, so there is one triangle per three vertices.
    device->DrawPrimitiveUP(render::PrimitiveType::TriangleList, uint32_t(vertices.size() / 3), vertices.data(),
                            sizeof(sMESH_VERTEX));
    device->SetRenderState(render::RenderState::Lighting, 0);
}

// 64x64 checker of 8-pixel squares, using colour a where the square's column plus row is odd.
void WriteChecker(const char* path, uint32_t a, uint32_t b) {
    std::vector<uint32_t> pixels(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) pixels[size_t(y) * 64 + x] = ((x / 8 + y / 8) & 1) ? a : b;
    WritePng(path, 64, 64, pixels);
}

// A round sprite: opaque inside a circle, fading at its edge, transparent outside.
void WriteRoundSprite(const char* path, uint32_t rgb) {
    std::vector<uint32_t> pixels(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            float d = std::hypot(float(x) - 15.5f, float(y) - 15.5f) / 16.0f;
            // Alpha is twice the clamped 1 - d, capped at 255. The sprite is opaque out to half
            // the radius (d <= 0.5, 8 pixels) and reaches 0 at d = 1; for example, d = 0.75 gives
            // 0.25 x 510 = 127.
            uint32_t alpha = uint32_t(std::clamp(1.0f - d, 0.0f, 1.0f) * 255.0f * 2.0f > 255.0f
                                          ? 255.0f
                                          : std::clamp(1.0f - d, 0.0f, 1.0f) * 510.0f);
            // `rgb` has no alpha byte, so the computed alpha goes above it.
            pixels[size_t(y) * 32 + x] = alpha << 24 | rgb;
        }
    WritePng(path, 32, 32, pixels);
}

// Uses one material per default pattern, draws a ground pass, trees, glows and two screen quads,
// and saves the result. The checks are loose: sky colour at the top, greener-than-red ground at
// the bottom, and some triangles drawn.
TEST_F(EnginePixelTest, SceneToPng) {
    WriteChecker("maps/ground.png", 0xFF4A8A3A, 0xFF3A6A2A);
    WriteRoundSprite("maps/glow.png", 0xFFE070);
    WriteRoundSprite("maps/leaf.png", 0x2E8B2E);
    WriteChecker("maps/panel.png", 0xFF404060, 0xFF505078);
    WriteChecker("maps/stripe.png", 0xFFC04040, 0xFFE0A040);
    sNAMES ground("ground"), glow("glow"), leaf("leaf"), panel("panel", "stripe");
    int groundMaterial = engine->CreateDefaultMaterial(DEFAULT_PATTERN_SOLID, ground.names);
    int glowMaterial = engine->CreateDefaultMaterial(DEFAULT_PATTERN_ALPHA, glow.names);
    int leafMaterial = engine->CreateDefaultMaterial(DEFAULT_PATTERN_MASKED, leaf.names);
    int panelMaterial = engine->CreateDefaultMaterial(DEFAULT_PATTERN_TEXTURE_BLEND, panel.names);
    ASSERT_TRUE(groundMaterial >= 0 && glowMaterial >= 0 && leafMaterial >= 0 && panelMaterial >= 0);

    cTavik_CAMERA* camera = engine->GetCamera();
    // The camera sits 6 up and 12 behind the origin, aimed at a ground point 30 ahead, so the tile
    // field runs toward the horizon.
    camera->SetPositionXYZ(0.0f, 6.0f, -12.0f);
    camera->LookAtXYZ(0.0f, 0.0f, 30.0f);
    cTavik_LIGHT* sun = engine->CreateLight(LIGHT_DIRECTIONAL, 0xFFFFF0D0);
    sun->SetDirectionXYZ(0.3f, -1.0f, 0.4f);
    engine->CreateLight(LIGHT_AMBIENT, 0xFF404850);
    // The fog colour equals the clear colour, so distant ground fades into the sky.
    engine->SetFog(0xFF9CB4D0, 20.0f, 150.0f);
    engine->SetClearColor(0xFF9CB4D0);

    engine->BeginFrame();
    // Drawn by hand between BeginFrame and RenderScene, before the queued sprites.
    DrawGround(engine, groundMaterial);  // the application's render pass 0
    for (int i = 0; i < 24; ++i) {
        // 24 trees in 4 rows of 6, with x from -19 to 16 in steps of 7 and z at 4, 22, 40 and 58.
        cLomar_VECTOR3 tree(float((i % 6) - 3) * 7.0f + 2.0f, 2.0f, float(i / 6) * 18.0f + 4.0f);
        engine->QueueSquareBillboard(leafMaterial, &tree, 4.0f, 0xFFFFFFFF);
        cLomar_VECTOR3 light(tree.x + 1.5f, 5.0f, tree.z);
        // Each glow sits 1.5 right of its tree, at height 5.
        engine->QueueBillboard(glowMaterial, &light, 2.0f, 2.0f, 0xC0FFFFFF);
    }
    // Vertex alpha 0x60 is the diffuse alpha that the texture-blend pattern uses to mix panel and
    // stripe.
    engine->QueueScreenQuad(panelMaterial, 8, 8, 96, 24, 0x60FFFFFF);
    // With a width of 32 at kWidth - 40, the glow ends 8 pixels from the right edge, matching the
    // 8-pixel top margin.
    engine->QueueScreenQuadUV(glowMaterial, kWidth - 40, 8, 32, 32, 0xFFFFFFFF, 0, 0, 1, 1);
    engine->RenderScene();
    std::vector<uint32_t> pixels = Pixels();
    engine->EndFrame();
    WritePng("engine_scene.png", kWidth, kHeight, pixels);
    std::printf("scene written to %s\n", std::filesystem::absolute("engine_scene.png").c_str());

    EXPECT_TRUE(boxes.GetBoxes().empty());
    EXPECT_TRUE(Near(Pixel(pixels, kWidth / 2, 2), 0xFF9CB4D0)) << "sky is the clear colour";
    uint32_t nearGround = Pixel(pixels, kWidth / 2, kHeight - 3);
    // The bottom centre is the nearest ground, and both checker colours have more green than red.
    EXPECT_GT((nearGround >> 8) & 255, (nearGround >> 16) & 255) << "green ground in front";
    EXPECT_GT(engine->GetTriangleCount(), 0u);
}

}  // namespace
