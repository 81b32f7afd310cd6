// The engine on the GL device (llvmpipe): a lit textured mesh, a skinned model in mid-animation
// and a particle effect, written to "engine_objects.png" in the test's scratch folder.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "foundation/base/random.h"
#include "graphics/engine/animated_mesh.h"
#include "graphics/engine/animated_mesh_instance.h"
#include "graphics/engine/light.h"
#include "graphics/engine/mesh.h"
#include "graphics/engine/mesh_instance.h"
#include "graphics/engine/particle_emitter.h"
#include "graphics/engine/particle_system.h"
#include "tests/engine/gl_engine_fixture.h"
#include "tests/engine_objects/engine_fixture.h"

namespace {

using engine_test::kHeight;
using engine_test::kWidth;
using engine_test::WriteText;
using engine_test::XText;

// Clear and fog colour of the scene; CountDrawn treats any pixel whose low 24 bits differ from it
// as drawn, so the alpha byte never counts.
constexpr uint32_t kBackground = 0xFF203050;

// A cube of side 2 with its own normals and texture square per face (24 vertices, 6 quads).
std::string CubeText() {
    // Outward normal of each face, one entry per face, in the same order the quads and the normal
    // indices below use.
    const int faces[6][3] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    std::ostringstream positions, normals, uvs, quads;
    for (int f = 0; f < 6; ++f) {
        const int n[3] = {faces[f][0], faces[f][1], faces[f][2]};
        // An axis across the face; with b = n x a the corners run clockwise seen from outside.
        int a[3] = {n[1] != 0 ? 1 : 0, 0, n[0]};
        // For the z faces the first line leaves a zero, so a becomes (-n[2],0,0): n=(0,0,-1) gives
        // a=(1,0,0) and then b=(0,-1,0).
        if (n[2] != 0) a[0] = -n[2];
        // b = n × a, the second axis across the face; like a, it is ±1 along one axis and 0 on the
        // others.
        const int b[3] = {n[1] * a[2] - n[2] * a[1], n[2] * a[0] - n[0] * a[2], n[0] * a[1] - n[1] * a[0]};
        const int corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const auto& c : corners) {
            // Each corner is the face centre n plus ±a plus ±b, so every coordinate is -1 or 1 and
            // the cube spans -1..1; for n=(1,0,0), a=(0,0,1), b=(0,-1,0), corner (-1,1) lands at
            // (1,-1,-1).
            positions << n[0] + c[0] * a[0] + c[1] * b[0] << ';' << n[1] + c[0] * a[1] + c[1] * b[1] << ';'
                      << n[2] + c[0] * a[2] + c[1] * b[2] << ";,";
            // Integer division maps the corner's -1/1 to texture coordinates 0/1: corner (-1,-1)
            // gets (0,1) and (1,1) gets (1,0), so each face shows the whole texture.
            uvs << (c[0] + 1) / 2 << ';' << (1 - c[1]) / 2 << ";,";
        }
        // One normal per face; normalFaces below points all four corners of face f at normal f.
        normals << n[0] << ';' << n[1] << ';' << n[2] << ";,";
        // Quad f uses vertices 4f to 4f+3, the four corners just written for this face.
        quads << "4;" << 4 * f << ',' << 4 * f + 1 << ',' << 4 * f + 2 << ',' << 4 * f + 3 << ";,";
    }
    // Every list item ends in ";,"; close turns the final "," into ";" so each list ends ";;",
    // like the lists in kStrip.
    auto close = [](std::string s) {
        s.back() = ';';
        return s;
    };
    std::string normalFaces;
    // Built by hand because its last entry must end ";;" directly instead of going through close.
    for (int f = 0; f < 6; ++f)
        normalFaces += "4;" + std::to_string(f) + ',' + std::to_string(f) + ',' + std::to_string(f) + ',' +
                       std::to_string(f) + (f < 5 ? ";," : ";;");
    // The counts 24, 6, 6 and 24 match what the loops wrote; the texture name carries the maps
    // folder, which the test creates and sets as the texture directory.
    return "Mesh Cube { 24; " + close(positions.str()) + "; 6; " + close(quads.str()) + "; MeshNormals { 6; " +
           close(normals.str()) + "; 6; " + normalFaces + " } MeshTextureCoords { 24; " + close(uvs.str()) +
           "; } MeshMaterialList { 1; 6; 0,0,0,0,0,0; Material { 1;1;1;1;; 8; 0;0;0;; 0;0;0;;"
           " TextureFilename { \"maps\\\\crate.tga\"; } } } }";
}

// The two-bone strip, coloured, with a texture.
const char kStrip[] = R"(
Frame Root {
  Frame Lower {
    FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
    Frame Upper { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,1,0,1;; } }
  }
  Mesh Strip {
    6; -0.5;0;0;, 0.5;0;0;, -0.5;1;0;, 0.5;1;0;, -0.5;2;0;, 0.5;2;0;;
    2; 4;0,2,3,1;, 4;2,4,5,3;;
    MeshNormals { 1; 0;0;-1;; 2; 4;0,0,0,0;, 4;0,0,0,0;; }
    MeshVertexColors { 6; 0;1;0.8;0.2;1;;, 1;1;0.8;0.2;1;;, 2;0.9;0.4;0.1;1;;, 3;0.9;0.4;0.1;1;;, 4;1;1;1;1;;, 5;1;1;1;1;;; }
    MeshTextureCoords { 6; 0;1;, 1;1;, 0;0.5;, 1;0.5;, 0;0;, 1;0;; }
    MeshMaterialList { 1; 2; 0,0; Material { 1;1;1;1;; 8; 0;0;0;; 0;0;0;; TextureFilename { "stripes.tga"; } } }
    XSkinMeshHeader { 2; 2; 2; }
    SkinWeights { "Lower"; 4; 0,1,2,3; 1.0,1.0,0.5,0.5; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
    SkinWeights { "Upper"; 4; 2,3,4,5; 0.5,0.5,1.0,1.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-1,0,1;; }
  }
}
AnimationSet Bend { Animation { {Upper} AnimationKey { 4; 1; 0; 16; 1,0,0,0,0,1,0,0,0,0,1,0,0,1,0,1;;; } } }
)";

// Writes strip.ani with three keys on one track: the rest pose at 0, then the bent pose at 4800
// and again at 9600, so the bend is held after the middle key.
void WriteStripAnimation() {
    // The same matrix as Upper's FrameTransformMatrix in kStrip: no rotation, lifted 1 along y.
    const float straight[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1};
    // Keeps the same lift, but the upper 3 x 3 is a quarter turn about z, which swings Upper
    // sideways.
    const float bent[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1};
    engine_test::sANI_IMAGE image;
    image.Int(1);
    image.Name("bend");
    image.Int(1);
    image.Keys({MakeAnimationKey(0, straight), MakeAnimationKey(4800, bent), MakeAnimationKey(9600, bent)});
    engine_test::WriteFile("strip.ani", image.bytes.data(), image.bytes.size());
}

// Writes an 8-bit RGB PNG of kWidth x kHeight from row-major ARGB pixels; the alpha byte is
// dropped.
void WritePng(const char* path, const std::vector<uint32_t>& argb) {
    FILE* file = std::fopen(path, "wb");
    // ASSERT_NE in a void helper returns from it on failure, so nothing is written when the file
    // cannot be created.
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One row buffer, reused for each row, with three bytes per pixel.
    std::vector<uint8_t> row(size_t(kWidth) * 3);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = argb[size_t(y) * kWidth + x];
            // Bits 16-23, 8-15 and 0-7 of each pixel become its R, G and B bytes.
            row[size_t(x) * 3] = uint8_t(p >> 16), row[size_t(x) * 3 + 1] = uint8_t(p >> 8),
                            row[size_t(x) * 3 + 2] = uint8_t(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// Pixels in the rectangle that differ from the background.
int CountDrawn(const std::vector<uint32_t>& pixels, int x0, int y0, int x1, int y1) {
    // Counts over the half-open rectangle x0..x1-1, y0..y1-1; callers must keep it inside the
    // kWidth x kHeight image.
    int drawn = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) drawn += (pixels[size_t(y) * kWidth + x] & 0xFFFFFF) != (kBackground & 0xFFFFFF);
    return drawn;
}

using ObjectScene = engine_test::GlEngineTest;

TEST_F(ObjectScene, MeshSkinnedModelAndParticlesToPng) {
    // The folder must exist before WriteTga writes into it; create_directory leaves an existing
    // folder alone.
    std::filesystem::create_directory("maps");
    engine->SetTextureDirectory("maps");
    // 16 x 16 crate: a one-pixel dark frame around a checker of 4 x 4 blocks in two tones.
    engine_test::WriteTga("maps/crate.tga", 16, 16, [](int x, int y) {
        const bool edge = x == 0 || y == 0 || x == 15 || y == 15;
        return edge ? 0xFF5A3A1Au : ((x / 4 + y / 4) % 2 ? 0xFFD8A860u : 0xFFB07830u);
    });
    // Bands two rows high: rows 0-1 and 4-5 are white, rows 2-3 and 6-7 take the second colour.
    engine_test::WriteTga("maps/stripes.tga", 8, 8, [](int, int y) { return y % 4 < 2 ? 0xFFFFFFFFu : 0xFFA0C0FFu; });
    engine_test::WriteTga("maps/sparks.tga", 32, 32, [](int x, int y) {  // 2 x 2 cells of soft dots
        // Offsets inside a 16-pixel cell, measured from its centre at 7.5, so each of the four
        // cells holds its own dot.
        const float dx = float(x % 16) - 7.5f, dy = float(y % 16) - 7.5f;
        // Alpha falls linearly from 1 at the centre to 0 at 8 pixels out; dx=dy=4.5 gives a
        // distance of about 6.36 and an alpha of about 0.2.
        const float a = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / 8.0f);
        // The top-left and bottom-right cells share one tint, and the other two cells share the
        // other.
        const uint32_t tint = (x < 16) == (y < 16) ? 0xFFE080u : 0x80E0FFu;
        // Alpha goes into the top byte, above the 24-bit tint; a=1 gives 255.
        return uint32_t(a * 255.0f) << 24 | tint;
    });
    engine->SetClearColor(kBackground);
    engine->SetFog(kBackground, 50.0f, 200.0f);
    cTavik_LIGHT* sun = engine->CreateLight(LIGHT_DIRECTIONAL, 0xFFFFF0D0);
    sun->SetDirectionXYZ(0.5f, -0.6f, 0.7f);
    engine->CreateLight(LIGHT_AMBIENT, 0xFF404858);

    // The lit textured cube, turned to show three faces.
    WriteText("crate.x", XText(CubeText()));
    // Called with the base name of the crate.x file written just above.
    cTavik_MESH* cube = engine->LoadMesh("crate", 0);
    ASSERT_NE(cube, nullptr);
    cTavik_MESH_INSTANCE* crate = cube->CreateInstance();
    // At x=-2.6 and depth 10 the cube has to fall inside the left rectangle that the first
    // CountDrawn checks.
    crate->SetPosition(cLomar_VECTOR3(-2.6f, 0.3f, 10.0f));
    crate->SetRotation(0.5f, 0.7f, 0.0f);
    crate->SetScale(0.8f);
    crate->SetLighting(true);

    // The skinned strip, halfway through its bend.
    WriteText("strip.x", XText(kStrip));
    // The animation file is written before LoadAnimatedMesh runs.
    WriteStripAnimation();
    cTavik_ANIMATED_MESH* strip = engine->LoadAnimatedMesh("strip");
    ASSERT_NE(strip, nullptr);
    cTavik_ANIMATED_MESH_INSTANCE* walker = strip->CreateInstance();
    walker->SetPosition(cLomar_VECTOR3(0.0f, -2.0f, 10.0f));
    walker->SetScale(1.4f);

    // A fountain of sparks from the right.
    ASSERT_TRUE(cTavik_PARTICLE_SYSTEM::SetAtlas("sparks", 2, 2));
    // Zero-initialised, so every field not set below stays 0.
    sTavik_PARTICLE_DESC sparks{};
    sparks.emissionInterval = 0.02f;
    sparks.particleLifetime = 1.6f;
    sparks.lifetimeRandomize = 0.4f;
    sparks.lastFrame = 3;
    sparks.gravityY = -3.0f;
    sparks.startColor = 0xFFFFFFFF;
    sparks.endColor = 0x40FF4000;
    sparks.startSize = 0.5f;
    sparks.endSize = 0.15f;
    sparks.fadeOutTime = 0.3f;
    sparks.directionSpread = 0.25f;
    LomarSrand(3);
    cTavik_PARTICLE_SYSTEM* fountain = engine->CloneParticleSystem(&sparks);
    const cLomar_VECTOR3 base(2.7f, -2.0f, 10.0f), up(0.0f, 3.5f, 0.0f);
    fountain->SetDirection(&up);
    fountain->CreateEmitter(&base);
    // 60 steps of 0.02 s run 1.2 s of emission before the frame, so the fountain already holds
    // sparks when the scene renders.
    for (int i = 0; i < 60; ++i) fountain->Update(0.02f);
    engine->ClearBillboards();

    engine->BeginFrame();
    engine->animationStep = 0.5f;  // the strip at 0.5 s: halfway into the bend
    engine->RenderScene();
    const std::vector<uint32_t> pixels = Pixels();
    engine->EndFrame();
    // The image is written before the checks, so it is there to inspect even when a check fails.
    WritePng("engine_objects.png", pixels);
    std::printf("scene written to %s\n", std::filesystem::absolute("engine_objects.png").c_str());

    // Each region must differ from the background by enough pixels; the cube's 90 x 110 box needs
    // more than 2000 of its 9900 pixels.
    EXPECT_GT(CountDrawn(pixels, 20, 60, 110, 170), 2000);   // the cube
    EXPECT_GT(CountDrawn(pixels, 130, 100, 190, 200), 800);  // the strip
    EXPECT_GT(CountDrawn(pixels, 210, 40, 300, 200), 300);   // the sparks
    // The 20 x 20 corner must be all background: fewer than 1 drawn pixel means none.
    EXPECT_LT(CountDrawn(pixels, 0, 0, 20, 20), 1);          // background stays
    // Nothing may have been captured in boxes during loading or rendering.
    EXPECT_TRUE(boxes.GetBoxes().empty());
}

}  // namespace
