// What reaches the pixels of a target: the fill rule, flat shading, depth clamping of
// pre-transformed vertices, clears, destination alpha and the depth surface drawn with, on the
// back buffer drawn straight into the window, an off-screen back buffer and render-target textures.
#include <cstring>
#include <string>

#include "tests/render/gl_test_fixture.h"

namespace render::test {
namespace {

// Where a test draws: the back buffer of the window's size, one of another size (so the device
// draws off-screen and scales at Present), or a render-target texture.
enum class Path { Window, OffScreen, Texture };

// Label printed with a failing expectation, so a failure shows which of the three targets it came
// from.
const char* Name(Path path) {
    return path == Path::Window ? "window" : path == Path::OffScreen ? "off-screen" : "texture";
}

// Adds a chosen drawing target to the device fixture; for the Texture path it holds a
// render-target texture and its level-0 surface, released on the next UsePath or in TearDown.
class GlTargetTest : public GlDeviceFixture {
protected:
    // Releases the level surface and texture this fixture still holds before the base fixture
    // tears down.
    void TearDown() override {
        if (surface_ != nullptr) surface_->Release();
        if (target_ != nullptr) target_->Release();
        GlDeviceFixture::TearDown();
    }

    // Resets the device to a back buffer of `format` and makes `path` the target, size_ x size_.
    void UsePath(Path path, Format format = Format::X8R8G8B8) {
        // Per the last test, a null target means the back buffer and its depth, so the device
        // stops drawing into the old texture before its references are dropped below.
        device_->SetRenderTarget(nullptr, nullptr);
        // Each pointer is nulled after Release so a later UsePath or TearDown never releases it
        // twice.
        if (surface_ != nullptr) surface_->Release(), surface_ = nullptr;
        if (target_ != nullptr) target_->Release(), target_ = nullptr;
        PresentParameters p = device_->presentParameters();
        // The Texture path keeps an X8R8G8B8 back buffer and gives the requested format to the
        // texture instead.
        p.backBufferFormat = path == Path::Texture ? Format::X8R8G8B8 : format;
        // OffScreen asks for half of size_ in each direction, a back buffer of another size than
        // the window, which per the Path comment makes the device draw off-screen.
        p.backBufferWidth = p.backBufferHeight = uint32_t(path == Path::OffScreen ? size_ / 2 : size_);
        ASSERT_EQ(device_->Reset(&p), kOk);
        // Set after each Reset: lighting off, no culling and stage 0 passing diffuse colour and
        // alpha, so a quad's vertex colour reaches the pixels whatever its winding.
        device_->SetRenderState(RenderState::Lighting, 0);
        device_->SetRenderState(RenderState::CullMode, cull::None);
        device_->SetTextureStageState(0, StageState::ColorOp, top::SelectArg1);
        device_->SetTextureStageState(0, StageState::ColorArg1, ta::Diffuse);
        device_->SetTextureStageState(0, StageState::AlphaArg1, ta::Diffuse);
        device_->BeginScene();
        // Recorded before the early return so Pixels knows for every path where to read from.
        path_ = path;
        if (path != Path::Texture) return;
        // One level of size_ x size_ in the requested format, usable as a render target.
        ASSERT_EQ(device_->CreateTexture(size_, size_, 1, usage::RenderTarget, format, Pool::Default, &target_), kOk);
        target_->GetSurfaceLevel(0, &surface_);
        Surface* depth = nullptr;
        // The device's own depth surface is attached to the texture target, so depth-tested draws
        // into the texture behave like those into the back buffer.
        ASSERT_EQ(device_->GetDepthStencilSurface(&depth), kOk);
        ASSERT_EQ(device_->SetRenderTarget(surface_, depth), kOk);
        // Drops the reference GetDepthStencilSurface handed out, as the last test does with its
        // own.
        depth->Release();
    }

    // The row stride used to index Pixels; it follows the device's current target, so it differs
    // from size_ on the OffScreen path.
    int Width() const { return int(device_->targetWidth()); }

    // The target's pixels as RGB words, top row first.
    std::vector<uint32_t> Pixels() {
        // Window and OffScreen read the back buffer; only the texture is locked and converted
        // here.
        if (path_ != Path::Texture) return device_->ReadBackBuffer();
        LockedRect r{};
        EXPECT_EQ(target_->LockRect(0, &r, nullptr, 0), kOk);
        std::vector<uint32_t> out(size_t(size_) * size_);
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                // Rows start r.pitch bytes apart, which may exceed the width times the pixel size,
                // so each row is found from the pitch.
                const uint8_t* row = static_cast<const uint8_t*>(r.bits) + y * r.pitch;
                uint32_t c;
                if (target_->format() == Format::R5G6B5) {
                    // R5G6B5 pixels are two bytes, low byte first; each field is widened to 8 bits
                    // by scaling to 255, e.g. t = 0xFFFF gives 31 * 255 / 31 = 255 red, 63 * 255 /
                    // 63 = 255 green and 255 blue, so white reads 0xFFFFFF.
                    const uint32_t t = uint32_t(row[x * 2]) | uint32_t(row[x * 2 + 1]) << 8;
                    c = ((t >> 11) * 255 / 31) << 16 | (((t >> 5) & 63) * 255 / 63) << 8 | (t & 31) * 255 / 31;
                } else {
                    // 32-bit formats are copied as they are; memcpy reads the word without
                    // assuming the row is aligned.
                    std::memcpy(&c, row + x * 4, 4);
                }
                out[size_t(y) * size_ + x] = c;
            }
        target_->UnlockRect(0);
        return out;
    }
    // Drops the alpha byte so only RGB is compared; reads the whole target for one pixel.
    uint32_t At(int x, int y) { return Pixels()[size_t(y) * Width() + x] & 0xFFFFFFu; }

    Path path_ = Path::Window;
    Texture* target_ = nullptr;
    Surface* surface_ = nullptr;
};

// The order in which each test that loops over paths draws to them.
constexpr Path kPaths[] = {Path::Window, Path::OffScreen, Path::Texture};

TEST_F(GlTargetTest, EdgesOnPixelCentresFollowTheTopLeftRule) {
    for (Path path : kPaths) {
        UsePath(path);
        ClearTo(0xFF000000u);
        // Edges on whole pixel numbers pass through pixel centres: 8..24 fills 8..23.
        ASSERT_EQ(Quad(8, 8, 24, 24, 0xFFFFFFFFu), kOk);
        const std::vector<uint32_t> px = Pixels();
        // Any non-zero RGB counts as lit; the alpha byte is ignored.
        auto lit = [&](int x, int y) { return (px[size_t(y) * Width() + x] & 0xFFFFFFu) != 0; };
        // For each of the 16 positions along the square's sides, the outermost rows and columns
        // are lit and the ones just outside stay black.
        for (int i = 8; i < 24; ++i) {
            EXPECT_TRUE(lit(i, 8) && lit(i, 23) && lit(8, i) && lit(23, i)) << Name(path) << " " << i;
            EXPECT_FALSE(lit(i, 7) || lit(i, 24) || lit(7, i) || lit(24, i)) << Name(path) << " " << i;
        }
    }
}

// Laid out for fvf::Xyz | fvf::Diffuse: a position of three floats followed by a packed colour.
struct ColorVertex {
    float x, y, z;
    uint32_t color;
};

// How the sloped-edge triangles reach the device.
enum class Input { Pretransformed, Untransformed, Shader };

// Label for the input route in a failure message.
const char* Name(Input input) {
    return input == Input::Pretransformed  ? "pre-transformed"
           : input == Input::Untransformed ? "untransformed"
                                           : "vertex shader";
}

// Four triangles meeting at pixel centre (3, 3) of an 8 x 8 viewport, their edges through pixel
// centres: each pixel on an edge or a shared corner goes to exactly one of them, by the top-left
// rule of sloped as well as straight edges.
TEST_F(GlTargetTest, SlopedEdgesThroughPixelCentresFollowTheTopLeftRule) {
    constexpr uint32_t top = 0xFF0000u, left = 0x00FF00u, right = 0x0000FFu, bottom = 0xFFFF00u;
    struct Corner {
        float x, y;
    };
    struct Triangle {
        Corner corners[3];
        uint32_t color;
    };
    const Triangle triangles[] = {{{{2, 1}, {3, 3}, {2, 5}}, left},
                                  {{{2, 1}, {4, 1}, {3, 3}}, top},
                                  {{{4, 1}, {4, 5}, {3, 3}}, right},
                                  {{{3, 3}, {4, 5}, {2, 5}}, bottom}};
    struct Filled {
        int x, y;
        uint32_t color;
    };
    // The only pixels any triangle may cover; every other pixel of the 8 x 8 viewport must stay
    // black.
    const Filled filled[] = {{2, 1, top},  {3, 1, top},   {2, 2, left}, {3, 2, top},
                             {2, 3, left}, {3, 3, right}, {2, 4, left}, {3, 4, bottom}};
    // A handle of 0 means the shader could not be made; the handle is deleted once all paths are
    // done.
    const uint32_t shader = PassThroughShader();
    ASSERT_NE(shader, 0u);
    for (Path path : kPaths) {
        for (Input input : {Input::Pretransformed, Input::Untransformed, Input::Shader}) {
            UsePath(path);
            // An 8 x 8 viewport at the origin with depth 0..1, set after UsePath so all three
            // inputs land on the same pixels.
            const Viewport viewport{0, 0, 8, 8, 0.0f, 1.0f};
            ASSERT_EQ(device_->SetViewport(&viewport), kOk);
            ClearTo(0xFF000000u);
            for (const Triangle& t : triangles) {
                const uint32_t color = 0xFF000000u | t.color;
                ScreenVertex screen[3];
                ColorVertex world[3];
                ClipVertex clip[3];
                for (int i = 0; i < 3; ++i) {
                    // The viewport maps clip x -1..1 to pixel -0.5..7.5, y 1..-1 likewise down.
                    const float x = t.corners[i].x, y = t.corners[i].y, cx = x / 4 - 1, cy = 1 - y / 4;
                    // Pre-transformed vertices carry the corner's pixel coordinates with rhw 1.
                    screen[i] = {x, y, 0.5f, 1, color, 0, 0};
                    world[i] = {cx, cy, 0.5f, color};
                    clip[i] = {cx * 2, cy * 2, 1, 2, color};  // w 2, so the pixel offset has to scale with w
                }
                if (input == Input::Pretransformed) {
                    device_->SetVertexShader(fvf::kScreenVertex);
                    ASSERT_EQ(device_->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, screen, sizeof(ScreenVertex)),
                              kOk);
                } else if (input == Input::Untransformed) {
                    device_->SetVertexShader(fvf::Xyz | fvf::Diffuse);
                    ASSERT_EQ(device_->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, world, sizeof(ColorVertex)),
                              kOk);
                } else {
                    device_->SetVertexShader(shader);
                    ASSERT_EQ(device_->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, clip, sizeof(ClipVertex)), kOk);
                }
            }
            const std::vector<uint32_t> px = Pixels();
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    // Pixels not in the table expect 0: the cleared black with its alpha masked
                    // off.
                    uint32_t expected = 0;
                    for (const Filled& f : filled)
                        if (f.x == x && f.y == y) expected = f.color;
                    EXPECT_EQ(px[size_t(y) * Width() + x] & 0xFFFFFFu, expected)
                        << Name(path) << ", " << Name(input) << ": pixel (" << x << ", " << y << ")";
                }
        }
    }
    device_->DeleteVertexShader(shader);
}

// Laid out for fvf::XyzRhw | fvf::Diffuse | fvf::Specular.
struct FlatVertex {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
};

TEST_F(GlTargetTest, FlatShadingTakesEachTrianglesFirstVertex) {
    const uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u, blue = 0xFF0000FFu, white = 0xFFFFFFFFu;
    // Two triangles as a list and as a strip; the strip's second triangle starts at vertex 1.
    const FlatVertex list[6] = {{4, 4, 0.5f, 1, red, blue},      {60, 4, 0.5f, 1, green, red},
                                {4, 60, 0.5f, 1, blue, green},   {60, 4, 0.5f, 1, green, red},
                                {60, 60, 0.5f, 1, white, white}, {4, 60, 0.5f, 1, blue, green}};
    // The strip's second triangle is list[1], list[2], list[4]; it starts at list[1], which has
    // the same colours as list[3], the list's second triangle's first vertex, so both cases expect
    // green diffuse and red specular there.
    const FlatVertex strip[4] = {list[0], list[1], list[2], list[4]};
    struct Case {
        const char* name;
        const FlatVertex* vertices;
        PrimitiveType type;
        uint32_t argument;  // what stage 0 shows
        uint32_t upperLeft, lowerRight;
    };
    // Pixel (16, 16) lies in the first triangle (16 + 16 < 64) and (50, 50) in the second.
    const Case cases[] = {
        {"list diffuse", list, PrimitiveType::TriangleList, ta::Diffuse, red, green},
        {"list specular", list, PrimitiveType::TriangleList, ta::Specular, blue, red},
        {"strip diffuse", strip, PrimitiveType::TriangleStrip, ta::Diffuse, red, green},
        {"strip specular", strip, PrimitiveType::TriangleStrip, ta::Specular, blue, red},
    };
    // Flat shading stays on for every case, the shader draw included.
    device_->SetRenderState(RenderState::ShadeMode, shade::Flat);
    device_->SetTextureStageState(0, StageState::ColorOp, top::SelectArg1);
    device_->SetVertexShader(fvf::XyzRhw | fvf::Diffuse | fvf::Specular);
    for (const Case& c : cases) {
        // Chooses whether stage 0 shows the diffuse or the specular colour.
        device_->SetTextureStageState(0, StageState::ColorArg1, c.argument);
        ClearTo(0xFF000000u);
        ASSERT_EQ(device_->DrawPrimitiveUP(c.type, 2, c.vertices, sizeof(FlatVertex)), kOk);
        EXPECT_EQ(Pixel(16, 16) & 0xFFFFFFu, c.upperLeft & 0xFFFFFFu) << c.name;
        EXPECT_EQ(Pixel(50, 50) & 0xFFFFFFu, c.lowerRight & 0xFFFFFFu) << c.name;
    }
    // A vertex shader's colours are flat too.
    const uint32_t handle = PassThroughShader();
    ASSERT_NE(handle, 0u);
    // One triangle over the upper-left half; both probed pixels must read the first vertex's red
    // rather than a blend towards green or blue.
    const ClipVertex clip[3] = {{-1, 1, 0.5f, 1, red}, {1, 1, 0.5f, 1, green}, {-1, -1, 0.5f, 1, blue}};
    // Back to diffuse, as the last case left stage 0 showing specular.
    device_->SetTextureStageState(0, StageState::ColorArg1, ta::Diffuse);
    device_->SetVertexShader(handle);
    ClearTo(0xFF000000u);
    ASSERT_EQ(device_->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, clip, sizeof(ClipVertex)), kOk);
    EXPECT_EQ(Pixel(10, 10) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(Pixel(40, 10) & 0xFFFFFFu, 0xFF0000u);
    device_->DeleteVertexShader(handle);
}

TEST_F(GlTargetTest, PretransformedDepthIsClampedWhileTheDepthTestIsOff) {
    struct Case {
        uint32_t zEnable;
        float z;
        bool drawn;
    };
    // Depths outside 0..1 still draw while the depth test is off and are rejected while it is on;
    // 0.5 draws either way.
    const Case cases[] = {{zbuffer::False, 1.5f, true}, {zbuffer::False, -0.5f, true}, {zbuffer::False, 0.5f, true},
                          {zbuffer::True, 1.5f, false}, {zbuffer::True, -0.5f, false}, {zbuffer::True, 0.5f, true}};
    for (const Case& c : cases) {
        device_->SetRenderState(RenderState::ZEnable, c.zEnable);
        ClearTo(0xFF000000u);
        // The quad spans the whole 64-pixel target, so centre pixel (32, 32) decides the case.
        ASSERT_EQ(Quad(-0.5f, -0.5f, 63.5f, 63.5f, 0xFFFFFFFFu, c.z), kOk);
        EXPECT_EQ(Pixel(32, 32) & 0xFFFFFFu, c.drawn ? 0xFFFFFFu : 0u) << c.zEnable << " z " << c.z;
    }
}

TEST_F(GlTargetTest, ClearsTakeNullRectsAsTheWholeViewportAndNoRectsAsNothing) {
    const Rect corner{0, 0, 8, 8};
    struct Case {
        uint32_t count;
        const Rect* rects;
        bool centreCleared, cornerCleared;
    };
    // A count with null rects clears everything, rects with a count of 0 clear nothing, no count
    // and no rects clear everything, and one corner rect clears only pixel (2, 2) and leaves the
    // centre black.
    const Case cases[] = {{1, nullptr, true, true},
                          {3, nullptr, true, true},
                          {0, &corner, false, false},
                          {0, nullptr, true, true},
                          {1, &corner, false, true}};
    for (const Case& c : cases) {
        ClearTo(0xFF000000u);
        ASSERT_EQ(device_->Clear(c.count, c.rects, clear::Target, 0xFFFFFFFFu, 1.0f, 0), kOk) << c.count;
        EXPECT_EQ(Pixel(32, 32) & 0xFFFFFFu, c.centreCleared ? 0xFFFFFFu : 0u)
            << c.count << " " << (c.rects != nullptr);
        EXPECT_EQ(Pixel(2, 2) & 0xFFFFFFu, c.cornerCleared ? 0xFFFFFFu : 0u) << c.count << " " << (c.rects != nullptr);
    }
}

// A white quad blended as white * destination alpha over black cleared with alpha 0: black where
// the target keeps alpha, white where it has none (destination alpha reads 1).
TEST_F(GlTargetTest, DestinationAlphaFollowsTheSurfaceFormat) {
    struct Case {
        Path path;
        Format format;
        uint32_t expected;
    };
    const Case cases[] = {
        {Path::Window, Format::A8R8G8B8, 0x000000u},    {Path::OffScreen, Format::A8R8G8B8, 0x000000u},
        {Path::Texture, Format::A8R8G8B8, 0x000000u},   {Path::Window, Format::X8R8G8B8, 0xFFFFFFu},
        {Path::OffScreen, Format::X8R8G8B8, 0xFFFFFFu}, {Path::Texture, Format::X8R8G8B8, 0xFFFFFFu},
        {Path::Texture, Format::R5G6B5, 0xFFFFFFu}};
    for (const Case& c : cases) {
        UsePath(c.path, c.format);
        // Clears colour with alpha 0, the destination alpha the blend reads; the result is not
        // checked.
        device_->Clear(0, nullptr, clear::Target | clear::ZBuffer, 0x00000000u, 1.0f, 0);
        device_->SetRenderState(RenderState::AlphaBlendEnable, 1);
        // Output is source times destination alpha plus nothing of the destination, so the black
        // already there never shows.
        device_->SetRenderState(RenderState::SrcBlend, blend::DestAlpha);
        device_->SetRenderState(RenderState::DestBlend, blend::Zero);
        // Covers the whole target by its own width, which is smaller on the OffScreen path.
        ASSERT_EQ(Quad(-0.5f, -0.5f, float(Width()) - 0.5f, float(Width()) - 0.5f, 0xFFFFFFFFu), kOk);
        EXPECT_EQ(At(4, 4), c.expected) << Name(c.path) << " format " << uint32_t(c.format);
    }
}

// Red at depth 0.3, then blue at 0.6 behind it; a depth clear to 0.2 then keeps green at 0.5 out.
TEST_F(GlTargetTest, RenderTargetsDrawWithTheDepthSurfaceSet) {
    for (Path path : kPaths) {
        UsePath(path);
        // Depth 1.0 everywhere, so the first quad at 0.3 always passes.
        ASSERT_EQ(device_->Clear(0, nullptr, clear::Target | clear::ZBuffer, 0xFF000000u, 1.0f, 0), kOk);
        const float edge = float(Width()) - 0.5f;
        Quad(-0.5f, -0.5f, edge, edge, 0xFFFF0000u, 0.3f);
        Quad(-0.5f, -0.5f, edge, edge, 0xFF0000FFu, 0.6f);
        EXPECT_EQ(At(4, 4), 0xFF0000u) << Name(path);
        // Clears depth only; the red colour stays, so red afterwards shows the green quad at 0.5
        // was rejected against 0.2.
        ASSERT_EQ(device_->Clear(0, nullptr, clear::ZBuffer, 0, 0.2f, 0), kOk);
        Quad(-0.5f, -0.5f, edge, edge, 0xFF00FF00u, 0.5f);
        EXPECT_EQ(At(4, 4), 0xFF0000u) << Name(path);
    }
}

TEST_F(GlTargetTest, SavedBackBufferAndDepthRestoreAfterDrawingIntoATexture) {
    Surface* backBuffer = nullptr;
    Surface* depth = nullptr;
    // These getters hand out references, released with the texture's level at the end.
    ASSERT_EQ(device_->GetRenderTarget(&backBuffer), kOk);
    ASSERT_EQ(device_->GetDepthStencilSurface(&depth), kOk);
    Texture* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(16, 16, 1, usage::RenderTarget, Format::X8R8G8B8, Pool::Default, &texture), kOk);
    Surface* level = nullptr;
    texture->GetSurfaceLevel(0, &level);
    // The texture takes the device's depth surface while drawing into it.
    ASSERT_EQ(device_->SetRenderTarget(level, depth), kOk);
    EXPECT_EQ(device_->Clear(0, nullptr, clear::Target | clear::ZBuffer, 0xFF00FF00u, 1.0f, 0), kOk);
    // Setting back the saved back buffer must make it the target again, with the back buffer's
    // full width.
    ASSERT_EQ(device_->SetRenderTarget(backBuffer, depth), kOk);
    EXPECT_TRUE(device_->targetIsBackBuffer());
    EXPECT_EQ(device_->targetWidth(), uint32_t(size_));
    // The back buffer draws with its depth again: the nearer quad wins whatever the order.
    ClearTo(0xFF000000u);
    Quad(-0.5f, -0.5f, 63.5f, 63.5f, 0xFFFF0000u, 0.3f);
    Quad(-0.5f, -0.5f, 63.5f, 63.5f, 0xFF0000FFu, 0.6f);
    EXPECT_EQ(Pixel(32, 32) & 0xFFFFFFu, 0xFF0000u);
    // The back buffer without a depth surface: nothing to clear, nothing to hand out.
    Surface* fromGetBackBuffer = nullptr;
    // Pairing this back buffer with no depth surface leaves the device without one, so a depth
    // clear fails and there is none to hand out.
    ASSERT_EQ(device_->GetBackBuffer(0, 0, &fromGetBackBuffer), kOk);
    ASSERT_EQ(device_->SetRenderTarget(fromGetBackBuffer, nullptr), kOk);
    EXPECT_EQ(device_->Clear(0, nullptr, clear::ZBuffer, 0, 1.0f, 0), kErrInvalidCall);
    Surface* none = nullptr;
    EXPECT_EQ(device_->GetDepthStencilSurface(&none), kErrNotAvailable);
    EXPECT_EQ(device_->SetRenderTarget(depth, depth), kErrInvalidCall);  // a depth surface is no colour target
    ASSERT_EQ(device_->SetRenderTarget(nullptr, nullptr), kOk);          // null: the back buffer and its depth
    EXPECT_NE(device_->depthSurface(), nullptr);
    // Releases every reference taken by the getters and GetSurfaceLevel, then the texture itself.
    for (Surface* s : {backBuffer, depth, level, fromGetBackBuffer}) s->Release();
    texture->Release();
}

}  // namespace
}  // namespace render::test
