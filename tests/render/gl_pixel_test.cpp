// Pixels drawn by the GL device on llvmpipe, read back and compared with what the device it
// replaces draws: screen-space placement, stage operations, alpha test, fog, lighting, culling,
// depth, texture formats, bump mapping and render targets.
#include <algorithm>
#include <functional>

#include "tests/render/gl_test_fixture.h"

namespace render::test {
namespace {

using Rgba = std::array<float, 4>;

// Splits a packed ARGB colour into {red, green, blue, alpha} in 0..1, the order every formula
// below indexes, so c[3] is always alpha; for example 0x80 in a channel gives 128 / 255 ≈ 0.502.
Rgba Floats(uint32_t c) {
    return {float(Channel(c, 16)) / 255.0f, float(Channel(c, 8)) / 255.0f, float(Channel(c, 0)) / 255.0f,
            float(Channel(c, 24)) / 255.0f};
}

uint32_t Pack(const Rgba& c) {
    auto byte = [](float f) { return uint32_t(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    return byte(c[3]) << 24 | byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
}

// Texels of StripTexture, left to right.
constexpr uint32_t kStripColors[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};

// Fixture for the pixel tests; adds only a helper that builds the four-colour strip used by the
// bump and texture transform tests.
class GlPixelTest : public GlDeviceFixture {
protected:
    // A 4x1 texture of red, green, blue and white.
    Texture* StripTexture() {
        // Builds a one-level managed texture and copies kStripColors straight into the locked
        // bits; with a single row the pitch never matters. The caller owns the result and must
        // Release it. EXPECT_EQ is used because gtest's fatal assertions cannot appear in a
        // function that returns a value.
        Texture* strip = nullptr;
        EXPECT_EQ(device_->CreateTexture(4, 1, 1, 0, Format::X8R8G8B8, Pool::Managed, &strip), kOk);
        LockedRect r{};
        strip->LockRect(0, &r, nullptr, 0);
        std::copy(kStripColors, kStripColors + 4, static_cast<uint32_t*>(r.bits));
        strip->UnlockRect(0);
        return strip;
    }
};

// A quad whose edges lie on half-integer screen coordinates must cover pixel centres 10 through 19
// exactly; a half-pixel shift in the rasteriser would light column or row 9 or 20, or drop 19.
TEST_F(GlPixelTest, ScreenQuadEdgesFallOnExactPixels) {
    ClearTo(0xFF000000u);
    ASSERT_EQ(Quad(9.5f, 9.5f, 19.5f, 19.5f, 0xFFFFFFFFu), kOk);
    const std::vector<uint32_t> px = device_->ReadBackBuffer();
    // Row-major lookup into the read-back buffer with stride size_; the mask drops alpha so only
    // RGB is compared.
    auto at = [&](int x, int y) { return px[size_t(y) * size_ + x] & 0xFFFFFFu; };
    for (int i = 10; i < 20; ++i) {
        EXPECT_EQ(at(i, 15), 0xFFFFFFu) << i;
        EXPECT_EQ(at(15, i), 0xFFFFFFu) << i;
    }
    EXPECT_EQ(at(9, 15), 0u);
    EXPECT_EQ(at(20, 15), 0u);
    EXPECT_EQ(at(15, 9), 0u);
    EXPECT_EQ(at(15, 20), 0u);
}

// With the quad spanning -0.5 to 3.5, the test expects each of the 16 pixels to sample its own
// texel centre, so linear filtering has no neighbour to mix in and every pixel must match its
// texel within 1.
TEST_F(GlPixelTest, ScreenQuadMapsTexelForTexelEvenWithLinearFiltering) {
    Texture* t = nullptr;
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, Format::X8R8G8B8, Pool::Managed, &t), kOk);
    LockedRect r{};
    t->LockRect(0, &r, nullptr, 0);
    // Texel i gets red i * 16 and blue 255 - i * 16, so all 16 texels differ; for i = 5 that is
    // red 80 and blue 175, and i * 16 never exceeds 240, staying inside a byte.
    for (uint32_t i = 0; i < 16; ++i) static_cast<uint32_t*>(r.bits)[i] = 0xFF000000u | (i * 16) << 16 | (255 - i * 16);
    t->UnlockRect(0);
    device_->SetTexture(0, t);
    device_->SetTextureStageState(0, StageState::ColorOp, top::SelectArg1);
    device_->SetTextureStageState(0, StageState::MagFilter, texf::Linear);
    device_->SetTextureStageState(0, StageState::MinFilter, texf::Linear);
    ClearTo(0xFF000000u);
    Quad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFFFFFFFFu);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const uint32_t i = uint32_t(y * 4 + x);
            EXPECT_TRUE(ColorNear(Pixel(x, y), 0xFF000000u | (i * 16) << 16 | (255 - i * 16), 1)) << x << "," << y;
        }
    device_->SetTexture(0, nullptr);
    t->Release();
}

// One stage program on one pixel against the operation's formula. Texture T, diffuse D,
// specular S and factor F are fixed; the result's alpha is checked through a second stage that
// replicates it.
struct StageCase {
    // Label printed when a case fails.
    const char* name;
    // Stage 0 colour operation and its two arguments.
    uint32_t colorOp, colorArg1, colorArg2;
    // Stage 0 alpha operation and arguments; for the blend cases this selects the alpha that
    // served as the weight, so the alpha check confirms which source was read.
    uint32_t alphaOp, alphaArg1, alphaArg2;
    // Returns the unclamped formula result from texture, diffuse, specular and factor colours; the
    // test clamps it before packing.
    std::function<Rgba(Rgba t, Rgba d, Rgba s, Rgba f)> expected;
};

// Worked example for modulate, red channel: T red 0xCC is 0.8 and D red 0x80 is 0.502, so 0.8 ×
// 0.502 = 0.402, which packs to 102.
TEST_F(GlPixelTest, StageOperationsMatchTheirFormulas) {
    const uint32_t T = 0x99CC6633u, D = 0x668040FFu, S = 0x2019E64Cu, F = 0xCC339966u;
    // Keeps the colour channels of c and replaces its alpha with a.
    auto rgb = [](Rgba c, float a) { return Rgba{c[0], c[1], c[2], a}; };
    // Applies f channel by channel, alpha included, to two colours.
    auto each = [](Rgba a, Rgba b, const std::function<float(float, float)>& f) {
        return Rgba{f(a[0], b[0]), f(a[1], b[1]), f(a[2], b[2]), f(a[3], b[3])};
    };
    // Component product scaled by k, giving modulate (1), modulate2x (2) and modulate4x (4).
    auto mul = [&](Rgba a, Rgba b, float k) { return each(a, b, [k](float x, float y) { return x * y * k; }); };
    // Linear blend with weight w on the first colour: x × w + y × (1 - w).
    auto blend = [&](Rgba a, Rgba b, float w) {
        return each(a, b, [w](float x, float y) { return x * w + y * (1 - w); });
    };
    using namespace top;
    // Short names for the argument selectors so each case fits on one or two lines.
    const uint32_t tex = ta::Texture, dif = ta::Diffuse, cur = ta::Current, tf = ta::TFactor;
    // Results above 1 or below 0 (add, modulate4x, subtract, addsigned) are left unclamped here;
    // the shared clamp below stands in for the hardware saturation.
    const std::vector<StageCase> cases = {
        {"selectarg1", SelectArg1, tex, dif, SelectArg1, tex, dif, [&](Rgba t, Rgba, Rgba, Rgba) { return t; }},
        {"selectarg2", SelectArg2, tex, dif, SelectArg2, tex, dif, [&](Rgba, Rgba d, Rgba, Rgba) { return d; }},
        {"modulate", Modulate, tex, dif, Modulate, tex, dif, [&](Rgba t, Rgba d, Rgba, Rgba) { return mul(t, d, 1); }},
        {"modulate2x", Modulate2x, tex, dif, Modulate2x, tex, dif,
         [&](Rgba t, Rgba d, Rgba, Rgba) { return mul(t, d, 2); }},
        {"modulate4x", Modulate4x, tex, dif, Modulate4x, tex, dif,
         [&](Rgba t, Rgba d, Rgba, Rgba) { return mul(t, d, 4); }},
        {"add", Add, tex, dif, Add, tex, dif,
         [&](Rgba t, Rgba d, Rgba, Rgba) { return each(t, d, [](float a, float b) { return a + b; }); }},
        {"addsigned", AddSigned, tex, dif, AddSigned, tex, dif,
         [&](Rgba t, Rgba d, Rgba, Rgba) { return each(t, d, [](float a, float b) { return a + b - 0.5f; }); }},
        {"subtract", Subtract, tex, dif, Subtract, tex, dif,
         [&](Rgba t, Rgba d, Rgba, Rgba) { return each(t, d, [](float a, float b) { return a - b; }); }},
        {"blenddiffusealpha", BlendDiffuseAlpha, tex, tf, SelectArg1, dif, dif,
         [&](Rgba t, Rgba d, Rgba, Rgba f) { return rgb(blend(t, f, d[3]), d[3]); }},
        {"blendtexturealpha", BlendTextureAlpha, tex, dif, SelectArg1, tex, dif,
         [&](Rgba t, Rgba d, Rgba, Rgba) { return rgb(blend(t, d, t[3]), t[3]); }},
        {"blendfactoralpha", BlendFactorAlpha, tex, dif, SelectArg1, tf, dif,
         [&](Rgba t, Rgba d, Rgba, Rgba f) { return rgb(blend(t, d, f[3]), f[3]); }},
        {"blendcurrentalpha", BlendCurrentAlpha, tex, tf, SelectArg1, dif, dif,
         [&](Rgba t, Rgba d, Rgba, Rgba f) { return rgb(blend(t, f, d[3]), d[3]); }},
        {"dotproduct3", DotProduct3, tex, dif, SelectArg1, tex, tex,
         [&](Rgba t, Rgba d, Rgba, Rgba) {
             // Each channel is mapped from 0..1 to -1..1 (2x - 1 for both arguments, hence the
             // factor 4). With these inputs the sum is 0.3 × 0.002 - 0.1 × -0.249 - 0.3 × 0.5 ≈
             // -0.125, times 4 ≈ -0.5, so the result clamps to 0.
             const float dot =
                 4 * ((t[0] - 0.5f) * (d[0] - 0.5f) + (t[1] - 0.5f) * (d[1] - 0.5f) + (t[2] - 0.5f) * (d[2] - 0.5f));
             // A negative dot product clamps to black rather than wrapping.
             const float v = std::clamp(dot, 0.0f, 1.0f);
             // The expectation puts the dot product in alpha as well, even though the alpha
             // operation selects the texture.
             return Rgba{v, v, v, v};
         }},
        {"tfactor and specular", Add, tf, ta::Specular, SelectArg1, tf, tf,
         [&](Rgba, Rgba, Rgba s, Rgba f) { return rgb(each(f, s, [](float a, float b) { return a + b; }), f[3]); }},
        {"complement", SelectArg1, tex | ta::Complement, dif, SelectArg1, dif | ta::Complement, dif,
         [&](Rgba t, Rgba d, Rgba, Rgba) {
             // Complement inverts the colour of the texture and, separately, the alpha of the
             // diffuse colour.
             return Rgba{1 - t[0], 1 - t[1], 1 - t[2], 1 - d[3]};
         }},
        {"alphareplicate", Modulate, tex | ta::AlphaReplicate, dif, SelectArg2, tex, cur,
         [&](Rgba t, Rgba d, Rgba, Rgba) {
             // Stage 0's Current reads the diffuse colour, so SelectArg2 of Current leaves diffuse
             // alpha, while the colour is the texture's alpha times diffuse RGB.
             return Rgba{t[3] * d[0], t[3] * d[1], t[3] * d[2], d[3]};
         }},
        {"complement of alphareplicate", SelectArg1, dif | ta::AlphaReplicate | ta::Complement, tex, SelectArg1, dif,
         dif,
         [&](Rgba, Rgba d, Rgba, Rgba) {
             // The modifiers combine as replicate first, then complement: every colour channel is
             // 1 minus the diffuse alpha.
             return Rgba{1 - d[3], 1 - d[3], 1 - d[3], d[3]};
         }},
    };
    // One colour everywhere, so the sampled texel does not depend on filtering or coordinates.
    Texture* texture = SolidTexture(T);
    device_->SetTexture(0, texture);
    device_->SetRenderState(RenderState::TextureFactor, F);
    for (const StageCase& c : cases) {
        device_->SetTextureStageState(0, StageState::ColorOp, c.colorOp);
        device_->SetTextureStageState(0, StageState::ColorArg1, c.colorArg1);
        device_->SetTextureStageState(0, StageState::ColorArg2, c.colorArg2);
        device_->SetTextureStageState(0, StageState::AlphaOp, c.alphaOp);
        device_->SetTextureStageState(0, StageState::AlphaArg1, c.alphaArg1);
        device_->SetTextureStageState(0, StageState::AlphaArg2, c.alphaArg2);
        // Computed from the same packed inputs the vertices and texture carry, so byte rounding is
        // shared by both sides of the comparison.
        const Rgba e = c.expected(Floats(T), Floats(D), Floats(S), Floats(F));
        // Clamped to 0..1 to match the saturated stage output before packing to a byte colour.
        const Rgba clamped = {std::clamp(e[0], 0.f, 1.f), std::clamp(e[1], 0.f, 1.f), std::clamp(e[2], 0.f, 1.f),
                              std::clamp(e[3], 0.f, 1.f)};
        // Covers the whole size_ × size_ target with edges on pixel boundaries; only positions and
        // texture coordinates are reused below.
        const ScreenVertex v[4] = {{-0.5f, -0.5f, 0.5f, 1, D, 0, 0},
                                   {size_ - 0.5f, -0.5f, 0.5f, 1, D, 1, 0},
                                   {-0.5f, size_ - 0.5f, 0.5f, 1, D, 0, 1},
                                   {size_ - 0.5f, size_ - 0.5f, 0.5f, 1, D, 1, 1}};
        // Field order matches XyzRhw | Diffuse | Specular | Tex1 as declared at the draw:
        // position, rhw, the two colours, one coordinate pair.
        struct SpecularVertex {
            float x, y, z, rhw;
            uint32_t diffuse, specular;
            float u, v;
        } sv[4];
        for (int i = 0; i < 4; ++i) sv[i] = {v[i].x, v[i].y, v[i].z, v[i].rhw, D, S, v[i].u, v[i].v};
        device_->SetVertexShader(fvf::XyzRhw | fvf::Diffuse | fvf::Specular | fvf::Tex1);
        // Stage 1 off, so the pixel shows stage 0's colour alone.
        device_->SetTextureStageState(1, StageState::ColorOp, top::Disable);
        ClearTo(0xFF000000u);
        ASSERT_EQ(device_->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, sv, sizeof(SpecularVertex)), kOk);
        EXPECT_TRUE(ColorNear(Pixel(32, 32), Pack(clamped), 2)) << c.name << " colour";
        // The alpha, replicated into the colour by a second stage.
        device_->SetTextureStageState(1, StageState::ColorOp, top::SelectArg1);
        // Stage 1 copies stage 0's alpha into all three colour channels, since the comparison
        // reads colour bytes.
        device_->SetTextureStageState(1, StageState::ColorArg1, ta::Current | ta::AlphaReplicate);
        ClearTo(0xFF000000u);
        ASSERT_EQ(device_->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, sv, sizeof(SpecularVertex)), kOk);
        // The expected alpha as a grey with full alpha, e.g. a clamped alpha of 0.4 becomes
        // 0xFF666666.
        const uint32_t a = Pack({clamped[3], clamped[3], clamped[3], 1});
        EXPECT_TRUE(ColorNear(Pixel(32, 32), a, 2)) << c.name << " alpha";
    }
    device_->SetTexture(0, nullptr);
    texture->Release();
}

// GreaterEqual passes alpha equal to the reference and cuts one below it; the pairs at 180 and at
// 6 pin that boundary high and low in the range.
TEST_F(GlPixelTest, AlphaTestCutsAtTheReference) {
    struct Case {
        uint32_t ref, alpha;
        bool drawn;
    };
    // Each case is reference, drawn alpha and whether the white quad survives over the black
    // clear.
    const Case cases[] = {{180, 179, false}, {180, 180, true}, {6, 5, false}, {6, 6, true}};
    device_->SetTextureStageState(0, StageState::ColorOp, top::SelectArg1);
    device_->SetTextureStageState(0, StageState::ColorArg1, ta::Diffuse);
    device_->SetTextureStageState(0, StageState::AlphaArg1, ta::Diffuse);
    device_->SetRenderState(RenderState::AlphaTestEnable, 1);
    device_->SetRenderState(RenderState::AlphaFunc, cmp::GreaterEqual);
    for (const Case& c : cases) {
        device_->SetRenderState(RenderState::AlphaRef, c.ref);
        ClearTo(0xFF000000u);
        FullQuad(c.alpha << 24 | 0xFFFFFFu);
        EXPECT_EQ(Pixel(32, 32) & 0xFFFFFFu, c.drawn ? 0xFFFFFFu : 0u) << c.ref << "/" << c.alpha;
    }
}

// Layout for Xyz | Diffuse: position then one packed colour.
struct ColorVertex {
    float x, y, z;
    uint32_t color;
};

// A small white square facing the camera around (x, y, z).
void DrawSquare(Device* device, float x, float y, float z, float half) {
    // Top-left, top-right, bottom-left, bottom-right: the order a triangle strip needs to make two
    // triangles of a square.
    const ColorVertex v[4] = {{x - half, y + half, z, 0xFFFFFFFFu},
                              {x + half, y + half, z, 0xFFFFFFFFu},
                              {x - half, y - half, z, 0xFFFFFFFFu},
                              {x + half, y - half, z, 0xFFFFFFFFu}};
    device->SetVertexShader(fvf::Xyz | fvf::Diffuse);
    device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof(ColorVertex));
}

// Linear fog factor is (end - d) / (end - start) with start 10 and end 20, so z 15 leaves 0.5.
// With x 9 and z 12, plain depth gives (20 - 12) / 10 = 0.8, while range fog uses the distance
// √(81 + 144) = 15, giving 0.5.
TEST_F(GlPixelTest, FogAtStartMiddleAndEndWithAndWithoutRange) {
    const Matrix projection = Perspective();
    device_->SetTransform(TransformType::Projection, &projection);
    device_->SetTextureStageState(0, StageState::ColorOp, top::SelectArg1);
    device_->SetTextureStageState(0, StageState::ColorArg1, ta::Diffuse);
    device_->SetRenderState(RenderState::FogEnable, 1);
    // Red fog over a white object keeps red at 255, so green and blue alone carry the share of
    // white left.
    device_->SetRenderState(RenderState::FogColor, 0xFFFF0000u);
    device_->SetRenderState(RenderState::FogStart, FloatBits(10.0f));
    device_->SetRenderState(RenderState::FogEnd, FloatBits(20.0f));
    struct Case {
        uint32_t vertexMode, tableMode, range;
        float x, z;
        int pixelX;
        float factor;  // share of the object's white left after fog
    };
    // The exp case at depth 15 with density 1 leaves e^-15, which is 0 at byte precision.
    const Case cases[] = {
        {fog::Linear, fog::None, 0, 0, 10, 32, 1.0f}, {fog::Linear, fog::None, 0, 0, 15, 32, 0.5f},
        {fog::Linear, fog::None, 0, 0, 20, 32, 0.0f}, {fog::Linear, fog::None, 0, 9, 12, 56, 0.8f},
        {fog::Linear, fog::None, 1, 9, 12, 56, 0.5f}, {fog::Linear, fog::None, 1, 0, 15, 32, 0.5f},
        {fog::None, fog::Linear, 0, 0, 15, 32, 0.5f}, {fog::Exp, fog::None, 0, 0, 15, 32, 0.0f},
    };
    for (const Case& c : cases) {
        device_->SetRenderState(RenderState::FogVertexMode, c.vertexMode);
        device_->SetRenderState(RenderState::FogTableMode, c.tableMode);
        device_->SetRenderState(RenderState::RangeFogEnable, c.range);
        // Only the exp case reads the density; setting it each pass keeps the case order
        // irrelevant.
        device_->SetRenderState(RenderState::FogDensity, FloatBits(1.0f));
        ClearTo(0xFF000000u);
        // A half-size of 0.02 × z keeps the square about the same size on screen at every depth
        // under the perspective projection.
        DrawSquare(device_, c.x, 0, c.z, 0.02f * c.z);
        const int gb = int(std::lround(255 * c.factor));
        EXPECT_TRUE(ColorNear(Pixel(c.pixelX, 32), Argb(255, 255, gb, gb), 3))
            << "vertex " << c.vertexMode << " table " << c.tableMode << " range " << c.range << " z " << c.z;
    }
}

// Material diffuse (0.5, 0.25, 1) lit square on gives (128, 64, 255). At 60 degrees N·L is 0.5,
// giving (64, 32, 128); ambient 0x20 times the white material ambient adds 32 to each channel,
// giving (96, 64, 160).
TEST_F(GlPixelTest, LitTriangleWithAKnownNormal) {
    struct NormalVertex {
        float x, y, z, nx, ny, nz;
    };
    const Matrix projection = Perspective();
    device_->SetTransform(TransformType::Projection, &projection);
    device_->SetRenderState(RenderState::Lighting, 1);
    Material m{};
    m.diffuse = {0.5f, 0.25f, 1.0f, 1.0f};
    m.ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    device_->SetMaterial(&m);
    device_->SetTextureStageState(0, StageState::ColorOp, top::SelectArg1);
    device_->SetTextureStageState(0, StageState::ColorArg1, ta::Diffuse);
    const float s60 = std::sqrt(3.0f) / 2;
    auto directional = [](Vector3 direction) {
        Light l{};
        l.type = LightType::Directional;
        l.diffuse = {1, 1, 1, 1};
        l.direction = direction;
        return l;
    };
    // Lights far in front of the triangle (the camera's side), so every vertex sees them square on.
    auto point = [](float range) {
        Light l{};
        l.type = LightType::Point;
        l.diffuse = {1, 1, 1, 1};
        l.position = {0, 0, -4990};
        // Constant attenuation 1 with no distance terms, so inside the range the light is full
        // strength and only the range decides.
        l.attenuation0 = 1;
        // The triangle is about 5000 units away, inside a range of 10000 and outside 4000.
        l.range = range;
        return l;
    };
    auto spot = [&point](Vector3 direction) {
        Light l = point(10000);
        l.type = LightType::Spot;
        l.direction = direction;
        // Inner and outer cone angles of a few hundredths of a radian: a direction straight at the
        // triangle is inside, one along +y is far outside.
        l.theta = 0.02f, l.phi = 0.04f, l.falloff = 1;
        return l;
    };
    struct Case {
        const char* name;
        Light light;
        uint32_t ambient;
        uint32_t expected;
    };
    const Case cases[] = {{"facing", directional({0, 0, 1}), 0, Argb(255, 128, 64, 255)},
                          {"at 60 degrees", directional({s60, 0, 0.5f}), 0, Argb(255, 64, 32, 128)},
                          {"with ambient", directional({s60, 0, 0.5f}), 0xFF202020u, Argb(255, 96, 64, 160)},
                          {"from behind", directional({0, 0, -1}), 0, Argb(255, 0, 0, 0)},
                          {"point", point(10000), 0, Argb(255, 128, 64, 255)},
                          {"point out of range", point(4000), 0, Argb(255, 0, 0, 0)},
                          {"spot inside its cone", spot({0, 0, 1}), 0, Argb(255, 128, 64, 255)},
                          {"spot outside its cone", spot({0, 1, 0}), 0, Argb(255, 0, 0, 0)}};
    for (const Case& c : cases) {
        device_->SetLight(0, &c.light);
        device_->LightEnable(0, true);
        device_->SetRenderState(RenderState::Ambient, c.ambient);
        // Each normal is (0, 0, -1), facing the camera and against a light travelling along +z.
        const NormalVertex v[3] = {{-5, 5, 10, 0, 0, -1}, {5, 5, 10, 0, 0, -1}, {0, -5, 10, 0, 0, -1}};
        ClearTo(0xFF000000u);
        device_->SetVertexShader(fvf::Xyz | fvf::Normal);
        ASSERT_EQ(device_->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof(NormalVertex)), kOk);
        EXPECT_TRUE(ColorNear(Pixel(32, 30), c.expected, 2)) << c.name;
    }
}

// The same triangles are drawn to the back buffer and into a texture render target, so culling
// must agree on both destinations.
TEST_F(GlPixelTest, CullModesOnTheBackBufferAndInARenderTarget) {
    // Clockwise on screen: right along the top, then down to the left.
    const ScreenVertex clockwise[3] = {{10, 10, 0.5f, 1, 0xFFFFFFFFu, 0, 0},
                                       {40, 10, 0.5f, 1, 0xFFFFFFFFu, 0, 0},
                                       {10, 40, 0.5f, 1, 0xFFFFFFFFu, 0, 0}};
    // Same three points with the last two swapped, which reverses the winding.
    const ScreenVertex counter[3] = {clockwise[0], clockwise[2], clockwise[1]};
    // Depth testing is off and SetRenderTarget receives no depth surface, so only culling decides
    // whether a triangle appears.
    device_->SetRenderState(RenderState::ZEnable, zbuffer::False);
    device_->SetTextureStageState(0, StageState::ColorOp, top::SelectArg1);
    device_->SetTextureStageState(0, StageState::ColorArg1, ta::Diffuse);
    device_->SetVertexShader(fvf::kScreenVertex);
    Texture* target = nullptr;
    ASSERT_EQ(device_->CreateTexture(size_, size_, 1, usage::RenderTarget, Format::X8R8G8B8, Pool::Default, &target),
              kOk);
    Surface* surface = nullptr;
    target->GetSurfaceLevel(0, &surface);
    struct Case {
        uint32_t mode;
        bool clockwiseDrawn, counterDrawn;
    };
    // CCW culls counter-clockwise triangles and keeps clockwise ones, CW the reverse, None keeps
    // both.
    const Case cases[] = {{cull::CCW, true, false}, {cull::CW, false, true}, {cull::None, true, true}};
    for (bool intoTarget : {false, true}) {
        for (const Case& c : cases) {
            device_->SetRenderState(RenderState::CullMode, c.mode);
            for (int which = 0; which < 2; ++which) {
                // Set before every draw because the same loop alternates destinations.
                device_->SetRenderTarget(intoTarget ? surface : nullptr, nullptr);
                device_->Clear(0, nullptr, clear::Target, 0xFF000000u, 1.0f, 0);
                device_->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, which == 0 ? clockwise : counter,
                                         sizeof(ScreenVertex));
                uint32_t pixel;
                if (intoTarget) {
                    LockedRect r{};
                    ASSERT_EQ(target->LockRect(0, &r, nullptr, 0), kOk);
                    // Pixel (15, 15) lies inside the triangle with corners (10, 10), (40, 10) and
                    // (10, 40).
                    pixel = static_cast<uint32_t*>(r.bits)[15 * size_ + 15];
                    target->UnlockRect(0);
                } else {
                    pixel = Pixel(15, 15);
                }
                const bool drawn = which == 0 ? c.clockwiseDrawn : c.counterDrawn;
                EXPECT_EQ(pixel & 0xFFFFFFu, drawn ? 0xFFFFFFu : 0u)
                    << "mode " << c.mode << (which == 0 ? " clockwise" : " counter") << (intoTarget ? " target" : "");
            }
        }
    }
    // The back buffer is restored before the target's surface and texture are released.
    device_->SetRenderTarget(nullptr, nullptr);
    surface->Release();
    target->Release();
}

// White at alpha 0x80 (0.502) over grey 0x40 (0.251): SrcAlpha/InvSrcAlpha gives 0.502 + 0.498 ×
// 0.251 ≈ 0.627, i.e. 0xA0. One/One add saturates to 0xFF, reverse subtract (dest - src) clamps to
// 0, and Zero/SrcColor leaves grey × white = 0x40.
TEST_F(GlPixelTest, BlendingAndWireframe) {
    device_->SetTextureStageState(0, StageState::ColorOp, top::SelectArg1);
    device_->SetTextureStageState(0, StageState::ColorArg1, ta::Diffuse);
    device_->SetTextureStageState(0, StageState::AlphaArg1, ta::Diffuse);
    struct Case {
        uint32_t src, dest, op;
        uint32_t expected;  // white at alpha 0x80 over grey 0x404040
    };
    const Case cases[] = {{blend::SrcAlpha, blend::InvSrcAlpha, blendop::Add, 0xA0A0A0u},
                          {blend::One, blend::One, blendop::Add, 0xFFFFFFu},
                          {blend::One, blend::One, blendop::RevSubtract, 0x000000u},
                          {blend::BothSrcAlpha, blend::Zero, blendop::Add, 0xA0A0A0u},
                          {blend::Zero, blend::SrcColor, blendop::Add, 0x404040u}};
    device_->SetRenderState(RenderState::AlphaBlendEnable, 1);
    for (const Case& c : cases) {
        device_->SetRenderState(RenderState::SrcBlend, c.src);
        device_->SetRenderState(RenderState::DestBlend, c.dest);
        device_->SetRenderState(RenderState::BlendOp, c.op);
        ClearTo(0xFF404040u);
        FullQuad(0x80FFFFFFu);
        EXPECT_TRUE(ColorNear(Pixel(32, 32), c.expected, 2)) << c.src << " " << c.dest << " " << c.op;
    }
    device_->SetRenderState(RenderState::AlphaBlendEnable, 0);
    // Blending is off first so edge pixels come out pure white.
    device_->SetRenderState(RenderState::FillMode, fill::Wireframe);
    ClearTo(0xFF000000u);
    Quad(10, 10, 40, 40, 0xFFFFFFFFu);                // edges through pixel centres
    EXPECT_EQ(Pixel(20, 15) & 0xFFFFFFu, 0u);         // inside, away from the diagonal edge: not filled
    EXPECT_EQ(Pixel(25, 10) & 0xFFFFFFu, 0xFFFFFFu);  // on the top edge
}

// Red is drawn first under LessEqual with its depth write switched per case; blue at 0.8 then
// meets the tested comparison. Red at 0.2 writing: 0.8 ≤ 0.2 fails and red stays; Greater passes
// and blue wins. Red at 0.9: LessEqual passes and Greater fails.
TEST_F(GlPixelTest, DepthTestAndDepthWrites) {
    device_->SetTextureStageState(0, StageState::ColorOp, top::SelectArg1);
    device_->SetTextureStageState(0, StageState::ColorArg1, ta::Diffuse);
    // A red quad first, then a blue one at depth 0.8 under the tested comparison.
    struct Case {
        float redZ;
        uint32_t redWrites, blueFunc, expected;
    };
    // With red's writes off, blue under LessEqual passes, so the test expects the depth left after
    // ClearTo to be at least 0.8.
    const Case cases[] = {{0.2f, 1, cmp::LessEqual, 0xFF0000u}, {0.2f, 1, cmp::Always, 0x0000FFu},
                          {0.2f, 0, cmp::LessEqual, 0x0000FFu}, {0.2f, 1, cmp::Greater, 0x0000FFu},
                          {0.9f, 1, cmp::LessEqual, 0x0000FFu}, {0.9f, 1, cmp::Greater, 0xFF0000u}};
    for (const Case& c : cases) {
        ClearTo(0xFF000000u);
        device_->SetRenderState(RenderState::ZFunc, cmp::LessEqual);
        device_->SetRenderState(RenderState::ZWriteEnable, c.redWrites);
        Quad(-0.5f, -0.5f, 63.5f, 63.5f, 0xFFFF0000u, c.redZ);
        device_->SetRenderState(RenderState::ZFunc, c.blueFunc);
        device_->SetRenderState(RenderState::ZWriteEnable, 1);
        Quad(-0.5f, -0.5f, 63.5f, 63.5f, 0xFF0000FFu, 0.8f);
        EXPECT_EQ(Pixel(32, 32) & 0xFFFFFFu, c.expected) << c.redZ << " " << c.redWrites << " " << c.blueFunc;
    }
}

// Texel bytes are in memory order, low byte first. A8R8G8B8 bytes 30 60 90 80 read as blue 0x30,
// green 0x60, red 0x90, alpha 0x80. R5G6B5 0xF81F has full red and blue and zero green; A4R4G4B4
// 0x4321 widens each nibble n to n × 17, so 4 becomes 0x44.
TEST_F(GlPixelTest, TextureFormatsRoundTripThroughLockRect) {
    struct Case {
        Format format;
        std::vector<uint8_t> texel;  // one texel, repeated over a 4x4 texture (a 4x4 block for DXT)
        uint32_t argb;
    };
    const Case cases[] = {
        {Format::A8R8G8B8, {0x30, 0x60, 0x90, 0x80}, 0x80906030u},
        {Format::X8R8G8B8, {0x30, 0x60, 0x90, 0x00}, 0xFF906030u},
        {Format::R8G8B8, {0x30, 0x60, 0x90}, 0xFF906030u},
        {Format::R5G6B5, {0x1F, 0xF8}, 0xFFFF00FFu},
        {Format::A1R5G5B5, {0x1F, 0x7C}, 0x00FF00FFu},
        {Format::A4R4G4B4, {0x21, 0x43}, 0x44332211u},
        {Format::L8, {0x80}, 0xFF808080u},
        {Format::A8, {0x7F}, 0x7F000000u},
        {Format::P8, {0x02}, 0xC0102030u},
        {Format::Dxt1, {0x00, 0xF8, 0x1F, 0x00, 0x55, 0x55, 0x55, 0x55}, 0xFF0000FFu},
    };
    // Only entry 2 is used, by the P8 case; the expected value takes colour from its first three
    // fields and alpha from the fourth.
    PaletteEntry palette[256] = {};
    palette[2] = {0x10, 0x20, 0x30, 0xC0};
    device_->SetPaletteEntries(0, palette);
    device_->SetCurrentTexturePalette(0);
    for (const Case& c : cases) {
        Texture* t = nullptr;
        ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, c.format, Pool::Managed, &t), kOk);
        LockedRect r{};
        ASSERT_EQ(t->LockRect(0, &r, nullptr, 0), kOk);
        // A DXT1 block of 8 bytes covers the whole 4x4 texture, so the loop writes it once; other
        // formats write each texel at row pitch times y plus texel size times x.
        const bool block = c.format == Format::Dxt1;
        for (int y = 0; y < (block ? 1 : 4); ++y)
            for (int x = 0; x < (block ? 1 : 4); ++x)
                std::copy(c.texel.begin(), c.texel.end(),
                          static_cast<uint8_t*>(r.bits) + y * r.pitch + x * int(c.texel.size()));
        ASSERT_EQ(t->UnlockRect(0), kOk);
        device_->SetTexture(0, t);
        device_->SetTextureStageState(0, StageState::ColorOp, top::SelectArg1);
        device_->SetTextureStageState(0, StageState::ColorArg1, ta::Texture);
        ClearTo(0xFF000000u);
        FullQuad(0xFFFFFFFFu);
        EXPECT_TRUE(ColorNear(Pixel(32, 32), c.argb, 1)) << "format " << uint32_t(c.format);
        // The texture's alpha replicated into colour, so the blue byte must equal the format's
        // alpha: 0xFF for the formats without alpha, 0x00 for A1R5G5B5.
        device_->SetTextureStageState(0, StageState::ColorArg1, ta::Texture | ta::AlphaReplicate);
        // No clear is needed because the opaque quad overwrites every pixel with blending off.
        FullQuad(0xFFFFFFFFu);
        EXPECT_EQ(Channel(Pixel(32, 32), 0), Channel(c.argb, 24)) << "alpha of format " << uint32_t(c.format);
        device_->SetTexture(0, nullptr);
        t->Release();
    }
}

TEST_F(GlPixelTest, BumpEnvironmentMapOffsetsTheNextStage) {
    Texture* bump = nullptr;
    ASSERT_EQ(device_->CreateTexture(1, 1, 1, 0, Format::V8U8, Pool::Managed, &bump), kOk);
    LockedRect r{};
    bump->LockRect(0, &r, nullptr, 0);
    // V8U8 holds signed du then dv; dv is zero so only u moves.
    static_cast<int8_t*>(r.bits)[0] = 64;  // du = 64 / 127
    static_cast<int8_t*>(r.bits)[1] = 0;
    bump->UnlockRect(0);
    Texture* strip = StripTexture();
    device_->SetTexture(0, bump);
    device_->SetTexture(1, strip);
    device_->SetTextureStageState(0, StageState::ColorOp, top::BumpEnvMap);
    device_->SetTextureStageState(1, StageState::ColorOp, top::SelectArg1);
    device_->SetTextureStageState(1, StageState::ColorArg1, ta::Texture);
    // Stage 1 reads coordinate set 0 because the vertices carry only one set.
    device_->SetTextureStageState(1, StageState::TexCoordIndex, 0);
    // With matrix entry 0 the bump offset vanishes and pixel 8 samples the first texel; 0.5 × 64 /
    // 127 ≈ 0.25 is one texel of the four-texel strip, moving it to green.
    for (float m00 : {0.0f, 0.5f}) {
        device_->SetTextureStageState(0, StageState::BumpEnvMat00, FloatBits(m00));
        ClearTo(0xFF000000u);
        FullQuad(0xFFFFFFFFu);
        EXPECT_TRUE(ColorNear(Pixel(8, 32), m00 == 0 ? kStripColors[0] : kStripColors[1], 1)) << m00;
    }
    device_->SetTexture(0, nullptr);
    device_->SetTexture(1, nullptr);
    bump->Release();
    strip->Release();
}

// Coordinates of two elements enter the texture matrix as (u, v, 1, 0), so its third row
// translates them; camera-space positions can stand in for coordinates.
TEST_F(GlPixelTest, TextureTransformsAndGeneratedCoordinates) {
    // The strip's four texels each span a quarter of u, so a shift of 0.25 moves each pixel one
    // texel to the right.
    Texture* strip = StripTexture();
    device_->SetTexture(0, strip);
    device_->SetTextureStageState(0, StageState::ColorOp, top::SelectArg1);
    device_->SetTextureStageState(0, StageState::ColorArg1, ta::Texture);
    // Count2 makes the stage use only u and v from the matrix output.
    device_->SetTextureStageState(0, StageState::TextureTransformFlags, ttff::Count2);
    Matrix shift = Matrix::Identity();
    shift.m[2][0] = 0.25f;
    device_->SetTransform(TransformType::Texture0, &shift);
    ClearTo(0xFF000000u);
    FullQuad(0xFFFFFFFFu);
    EXPECT_TRUE(ColorNear(Pixel(8, 32), kStripColors[1], 1));

    // Camera-space x (-1..1 across the screen at depth 1 with a 90 degree view) scaled by 0.5 and
    // moved by 0.5 spans the strip from left to right.
    const Matrix projection = Perspective();
    device_->SetTransform(TransformType::Projection, &projection);
    Matrix fromCamera = Matrix::Identity();
    // u = 0.5 × x + 0.5; row 3 carries the translation because positions enter with w = 1.
    fromCamera.m[0][0] = 0.5f;
    fromCamera.m[3][0] = 0.5f;
    device_->SetTransform(TransformType::Texture0, &fromCamera);
    device_->SetTextureStageState(0, StageState::TextureTransformFlags, ttff::Count2);
    // Coordinates come from camera-space position rather than the vertex, which has no texture
    // coordinates at all.
    device_->SetTextureStageState(0, StageState::TexCoordIndex, tci::CameraSpacePosition);
    ClearTo(0xFF000000u);
    // At depth 1 the square from -1 to 1 fills the screen, so pixel 4 lies near u 0 and pixel 60
    // near u 1.
    DrawSquare(device_, 0, 0, 1, 1);
    EXPECT_TRUE(ColorNear(Pixel(4, 32), kStripColors[0], 1));
    EXPECT_TRUE(ColorNear(Pixel(60, 32), kStripColors[3], 1));
    device_->SetTexture(0, nullptr);
    strip->Release();
}

// The target is cleared red and its top-left 8x8 pixels drawn blue; locked memory must then hold
// the blue block in row 0, proving rows come back top first and not flipped.
TEST_F(GlPixelTest, RenderTargetReadsBackTopRowFirst) {
    Texture* target = nullptr;
    ASSERT_EQ(device_->CreateTexture(16, 16, 1, usage::RenderTarget, Format::X8R8G8B8, Pool::Default, &target), kOk);
    Surface* surface = nullptr;
    target->GetSurfaceLevel(0, &surface);
    // The target gets no depth surface.
    ASSERT_EQ(device_->SetRenderTarget(surface, nullptr), kOk);
    device_->Clear(0, nullptr, clear::Target, 0xFFFF0000u, 1.0f, 0);
    device_->SetTextureStageState(0, StageState::ColorOp, top::SelectArg1);
    device_->SetTextureStageState(0, StageState::ColorArg1, ta::Diffuse);
    Quad(-0.5f, -0.5f, 7.5f, 7.5f, 0xFF0000FFu);
    // The back buffer is restored before the target is locked and later bound as a texture.
    ASSERT_EQ(device_->SetRenderTarget(nullptr, nullptr), kOk);
    LockedRect r{};
    ASSERT_EQ(target->LockRect(0, &r, nullptr, 0), kOk);
    // The pitch is in bytes, so the row stride in 32-bit texels is pitch / 4.
    auto texel = [&](int x, int y) { return static_cast<uint32_t*>(r.bits)[y * (r.pitch / 4) + x] & 0xFFFFFFu; };
    EXPECT_EQ(texel(0, 0), 0x0000FFu);
    EXPECT_EQ(texel(7, 7), 0x0000FFu);
    EXPECT_EQ(texel(8, 7), 0xFF0000u);
    EXPECT_EQ(texel(0, 8), 0xFF0000u);
    EXPECT_EQ(texel(15, 15), 0xFF0000u);
    target->UnlockRect(0);

    // Drawn with as a texture, it shows the same way up on the back buffer.
    device_->SetTexture(0, target);
    device_->SetTextureStageState(0, StageState::ColorArg1, ta::Texture);
    ClearTo(0xFF000000u);
    // The 16x16 target drawn texel for texel onto the back buffer: blue must stay top-left and red
    // bottom-right.
    Quad(-0.5f, -0.5f, 15.5f, 15.5f, 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(2, 2) & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(Pixel(12, 12) & 0xFFFFFFu, 0xFF0000u);
    device_->SetTexture(0, nullptr);
    surface->Release();
    target->Release();
}

// programStats().compiles counts program builds. The first quad builds the program for the current
// state; changing the texture factor ten times must build none, while enabling alpha test must
// build exactly one more.
TEST_F(GlPixelTest, ProgramsAreCachedByState) {
    ClearTo(0xFF000000u);
    FullQuad(0xFFFFFFFFu);
    const uint64_t compiles = device_->programStats().compiles;
    for (int i = 0; i < 10; ++i) {
        // The factor reaches the program as a uniform value, so no new program is needed.
        device_->SetRenderState(RenderState::TextureFactor, uint32_t(i));  // a uniform, not a new program
        FullQuad(0xFF000000u | uint32_t(i));
    }
    EXPECT_EQ(device_->programStats().compiles, compiles);
    device_->SetRenderState(RenderState::AlphaTestEnable, 1);
    FullQuad(0xFFFFFFFFu);
    EXPECT_EQ(device_->programStats().compiles, compiles + 1);
}

}  // namespace
}  // namespace render::test

namespace render::test {
namespace {

// A 32x16 back buffer, twice as wide as tall, to test scaling to a window of another shape.
class ScaledPresentTest : public GlDeviceFixture {
protected:
    // Set in the constructor, before the fixture builds the device from these fields.
    ScaledPresentTest() { backWidth_ = 32, backHeight_ = 16; }
};

TEST_F(ScaledPresentTest, BackBufferFitsTheWindowWithItsAspectAndTheMouseMapsBack) {
    device_->SetTextureStageState(0, StageState::ColorOp, top::SelectArg1);
    device_->SetTextureStageState(0, StageState::ColorArg1, ta::Diffuse);
    ClearTo(0xFFFF0000u);
    // Covers columns 16 through 31 and every row: the right half blue, the left half red.
    Quad(15.5f, -0.5f, 31.5f, 15.5f, 0xFF0000FFu);
    const std::vector<uint32_t> pixels = device_->ReadBackBuffer();
    ASSERT_EQ(pixels.size(), 32u * 16u);
    EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(pixels[15 * 32 + 16] & 0xFFFFFFu, 0x0000FFu);
    device_->EndScene();
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), kOk);
    // Scale is the smaller of width and height ratios: 64 / 32 = 2 gives a 64x32 picture, centred
    // with (64 - 32) / 2 = 16 rows of bar above.
    const Rect shown = device_->presentRect();
    EXPECT_EQ(shown.left, 0);
    EXPECT_EQ(shown.top, 16);
    EXPECT_EQ(shown.right, 64);
    EXPECT_EQ(shown.bottom, 48);
    int x = -1, y = -1;
    // Window (32, 32) maps back as ((32 - 0) / 2, (32 - 16) / 2) = (16, 8).
    WindowToBackBuffer(32, 32, &x, &y);
    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, 8);
    // Points in the bars are clamped to the nearest back-buffer edge.
    WindowToBackBuffer(0, 2, &x, &y);  // in the bar above the picture
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // (63 - 0) / 2 = 31.5 and (47 - 16) / 2 = 15.5 round down to the last column and row.
    WindowToBackBuffer(63, 47, &x, &y);
    EXPECT_EQ(x, 31);
    EXPECT_EQ(y, 15);
}

TEST(FitBackBufferTest, KeepsTheAspectAndCentres) {
    // Scale min(1920 / 800, 1080 / 600) = 1.8 gives 1440x1080; the leftover 480 columns split
    // evenly into bars of 240, so right is 240 + 1440 = 1680.
    const Rect wide = FitBackBuffer(1920, 1080, 800, 600);
    EXPECT_EQ(wide.left, 240);
    EXPECT_EQ(wide.right, 1680);
    EXPECT_EQ(wide.top, 0);
    EXPECT_EQ(wide.bottom, 1080);
    // Equal sizes give scale 1 and no bars.
    const Rect same = FitBackBuffer(640, 480, 640, 480);
    EXPECT_EQ(same.left, 0);
    EXPECT_EQ(same.right, 640);
}

}  // namespace
}  // namespace render::test
