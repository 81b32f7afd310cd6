// The engine object: creation, frame clock, clear rule, device modes and loss, names, statistics.
#include <cstring>
#include <string>

#include "foundation/app/engine_service.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/engine_service.h"
#include "graphics/engine/light.h"
#include "tests/engine/engine_fixture.h"

using namespace engine_test;
using render::DisplayMode;
using render::Format;

namespace {

TEST(EngineCreate, OneEngineAtATime) {
    // Null rendering lets the engine be created with no real window or device.
    render::SetNullRendering(true);
    cTavik_ENGINE* engine = cTavik_ENGINE::Create(nullptr, nullptr, false, 320, 200, 0, false);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(cTavik_ENGINE::Get(), engine);
    // While one engine exists a second Create returns null and leaves the first in place.
    EXPECT_EQ(cTavik_ENGINE::Create(nullptr, nullptr, false, 320, 200, 0, false), nullptr);
    EXPECT_EQ(cTavik_ENGINE::Get(), engine);
    EXPECT_NE(engine->GetCamera(), nullptr);  // a camera is active from the start
    delete engine;
    // Deleting the engine clears the instance Get returns.
    EXPECT_EQ(cTavik_ENGINE::Get(), nullptr);
}

TEST(EngineCreate, FrameworkDrivesTheEngineThroughItsService) {
    render::SetNullRendering(true);
    RegisterGraphicsEngine();
    cOrlen_ENGINE_SERVICE* service = GetEngineService();
    ASSERT_NE(service, nullptr);
    ASSERT_TRUE(service->Create(nullptr, nullptr, false, 320, 200, 0, false));
    // The service forwards Create, so its second call fails just as the engine's does.
    EXPECT_FALSE(service->Create(nullptr, nullptr, false, 320, 200, 0, false));
    service->EnableFog(false);
    EXPECT_FALSE(cTavik_ENGINE::Get()->IsFogEnabled());
    service->BeginFrame();
    service->RenderScene();
    service->EndFrame();
    // The first frame's time is 1.0, as with the engine itself, since a frame is never taken as
    // longer than one second.
    EXPECT_EQ(service->GetFrameTime(), 1.0f);
    service->Pause();
    EXPECT_TRUE(service->IsPaused());
    service->Resume();
    EXPECT_FALSE(service->IsPaused());
    // Release destroys the engine; unregistering the service afterwards keeps it from reaching
    // later tests.
    service->Release();
    EXPECT_EQ(cTavik_ENGINE::Get(), nullptr);
    RegisterEngineService(nullptr);
}

TEST(EngineModes, NearestRefreshTo85WinsLaterOnTie) {
    // Each case lists the offered modes, the requested size and bits, and the index
    // ChooseDisplayMode must return, -1 for none.
    struct Case {
        const char* what;
        std::vector<DisplayMode> modes;
        int width, height, bits, expected;
    };
    const Case cases[] = {
        {"85 among 60/75/85/100",
         {{640, 480, 60, Format::R5G6B5},
          {640, 480, 75, Format::R5G6B5},
          {640, 480, 85, Format::R5G6B5},
          {640, 480, 100, Format::R5G6B5}},
         640,
         480,
         16,
         2},
        {"tie 75/95: the later", {{640, 480, 95, Format::R5G6B5}, {640, 480, 75, Format::R5G6B5}}, 640, 480, 16, 1},
        {"32-bit mode never for 16 bits", {{640, 480, 85, Format::X8R8G8B8}}, 640, 480, 16, -1},
        {"32 bits takes X8R8G8B8", {{640, 480, 85, Format::R5G6B5}, {640, 480, 60, Format::X8R8G8B8}}, 640, 480, 32, 1},
        {"24 bits chooses nothing", {{640, 480, 85, Format::X8R8G8B8}}, 640, 480, 24, -1},
        {"size not listed", {{800, 600, 85, Format::R5G6B5}}, 640, 480, 16, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseDisplayMode(c.modes.data(), int(c.modes.size()), c.width, c.height, c.bits), c.expected)
            << c.what;
}

TEST(EngineModes, FullScreenWithoutMatchingModeFallsBackToWindowed) {
    render::SetNullRendering(true);
    // No mode suits 24 bits, so the full-screen request ends up windowed in the desktop format.
    cTavik_ENGINE* engine = cTavik_ENGINE::Create(nullptr, nullptr, true, 640, 480, 24, false);
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->presentParameters.windowed);
    EXPECT_EQ(engine->displayFormat, Format::X8R8G8B8);  // the desktop's
    delete engine;
    // 16 bits finds an R5G6B5 mode, so the request stays full screen at the asked size.
    engine = cTavik_ENGINE::Create(nullptr, nullptr, true, 640, 480, 16, false);
    ASSERT_NE(engine, nullptr);
    EXPECT_FALSE(engine->presentParameters.windowed);
    EXPECT_EQ(engine->displayFormat, Format::R5G6B5);
    EXPECT_EQ(engine->presentParameters.backBufferWidth, 640u);
    delete engine;
}

using EngineFrameTest = NullEngineTest;

TEST_F(EngineFrameTest, FrameClock) {
    Frame();
    EXPECT_FLOAT_EQ(engine->GetFrameTime(), 1.0f);  // the first frame measures from stamp 0
    g_now += 0.25;
    Frame();
    EXPECT_FLOAT_EQ(engine->GetFrameTime(), 0.25f);
    EXPECT_FLOAT_EQ(engine->GetAnimationStep(), 0.25f);
    g_now += 3.0;
    Frame();
    // Three seconds since the last frame is capped to 1.0 for both the frame time and the
    // animation step.
    EXPECT_FLOAT_EQ(engine->GetFrameTime(), 1.0f);
    EXPECT_FLOAT_EQ(engine->GetAnimationStep(), 1.0f);
    engine->Pause();
    g_now += 0.5;
    Frame();
    EXPECT_FLOAT_EQ(engine->GetFrameTime(), 0.5f);
    // While paused the frame time is still measured, but the animation step is zero.
    EXPECT_FLOAT_EQ(engine->GetAnimationStep(), 0.0f);
}

TEST_F(EngineFrameTest, FrameTimesStayExactAfterDaysOfUptime) {
    // Near 432000 seconds a float only resolves steps of 1/32 second, so the 1/60 frame below
    // comes out exact only if the difference is taken before narrowing to float.
    g_now = 5.0 * 24 * 3600;  // five days
    Frame();
    g_now += 1.0 / 60.0;
    Frame();
    EXPECT_FLOAT_EQ(engine->GetFrameTime(), float(1.0 / 60.0));
}

TEST_F(EngineFrameTest, ResumeMeasuresFromTheMomentOfResuming) {
    Frame();
    engine->Pause();
    g_now += 30.0;  // away from the window
    engine->Resume();
    g_now += 0.02;
    Frame();
    // Only the 0.02 seconds since Resume count, not the 30 seconds spent paused, which would
    // otherwise be capped to 1.0.
    EXPECT_NEAR(engine->GetFrameTime(), 0.02f, 1e-6);
    EXPECT_NEAR(engine->GetAnimationStep(), 0.02f, 1e-6);
}

TEST_F(EngineFrameTest, ResumeWhileRunningKeepsTheFrameItsRealLength) {
    Frame();
    g_now += 0.01;
    engine->Resume();  // not paused
    g_now += 0.02;
    Frame();
    // Resume without a pause leaves the frame start alone, so the frame spans 0.01 + 0.02 = 0.03.
    EXPECT_NEAR(engine->GetFrameTime(), 0.03f, 1e-6);
    EXPECT_NEAR(engine->GetAnimationStep(), 0.03f, 1e-6);
}

TEST_F(EngineFrameTest, LostDeviceDrawsNothingKeepsTheClockAndResets) {
    Frame();
    g_now += 0.1;
    Frame();
    uint32_t presents = device()->presentCount();
    device()->SetMinimized(true);
    g_now += 0.3;
    // While minimized the device is lost: nothing is presented, and the frame time and step keep
    // the previous 0.1 instead of the 0.3 that passed.
    Frame();
    EXPECT_TRUE(engine->deviceLost);
    EXPECT_EQ(device()->presentCount(), presents);
    EXPECT_NEAR(engine->GetFrameTime(), 0.1f, 1e-6);
    EXPECT_NEAR(engine->GetAnimationStep(), 0.1f, 1e-6);
    // Restored: the reset brings back the default states, and the frame measures from the last one.
    device()->SetMinimized(false);
    engine->GetDevice()->SetRenderState(render::RenderState::Lighting, 1);
    g_now += 2.0;
    // Two seconds have passed since the last drawn frame, so the frame time after the reset is
    // capped to 1.0.
    Frame();
    EXPECT_FALSE(engine->deviceLost);
    EXPECT_EQ(StateOf(render::RenderState::Lighting), 0u);
    EXPECT_EQ(StateOf(render::RenderState::SpecularEnable), 1u);
    EXPECT_EQ(StateOf(render::RenderState::SrcBlend), uint32_t(render::blend::SrcAlpha));
    EXPECT_EQ(StateOf(render::RenderState::FogVertexMode), uint32_t(render::fog::Linear));
    // The reset also forgets the current material, so the next material set is never skipped as
    // unchanged.
    EXPECT_EQ(engine->currentMaterial, -1);
    EXPECT_FLOAT_EQ(engine->GetFrameTime(), 1.0f);
    EXPECT_EQ(device()->presentCount(), presents + 1);
}

TEST_F(EngineFrameTest, ClearsTheColourOnlyWithAlpha) {
    struct Case {
        uint32_t color;
        bool clearsTarget;
    };
    // The target is cleared only when the alpha byte is non-zero: 0x00FFFFFF is not cleared,
    // 0x01FF0000 is.
    for (Case c : {Case{0x00FFFFFF, false}, Case{0x00000000, false}, Case{0xFF000000, true}, Case{0x01FF0000, true}}) {
        engine->SetClearColor(c.color);
        Frame();
        ASSERT_FALSE(device()->clears().empty());
        const auto& clear = device()->clears().back();
        EXPECT_EQ((clear.flags & render::clear::Target) != 0, c.clearsTarget) << std::hex << c.color;
        // Depth is cleared to 1.0 every frame, whatever the colour.
        EXPECT_NE(clear.flags & render::clear::ZBuffer, 0u);
        EXPECT_FLOAT_EQ(clear.z, 1.0f);
        if (c.clearsTarget) {
            EXPECT_EQ(clear.color, c.color);
        }
    }
}

TEST_F(EngineFrameTest, PresentSwitch) {
    Frame();
    uint32_t presents = device()->presentCount();
    // With presenting off a frame still runs but Present is not called.
    engine->EnablePresent(false);
    Frame();
    EXPECT_EQ(device()->presentCount(), presents);
    engine->EnablePresent(true);
    Frame();
    EXPECT_EQ(device()->presentCount(), presents + 1);
}

TEST_F(EngineFrameTest, SceneRenderTimeIsStatisticOne) {
    Frame();
    float current = -1, maximum = -1;
    engine->GetStatistic(1, &current, &maximum);
    EXPECT_GE(current, 0.0f);
    EXPECT_GE(maximum, current);
    for (int n : {0, 2}) {
        // Statistics 0 and 2 report zero current and maximum values.
        engine->GetStatistic(n, &current, &maximum);
        EXPECT_EQ(current, 0.0f);
        EXPECT_EQ(maximum, 0.0f);
    }
    engine->SetStatistic(1, 5.0f);
    // The maximum keeps the largest value set: after 5 then 2 the current is 2 and the maximum 5.
    engine->SetStatistic(1, 2.0f);
    engine->GetStatistic(1, &current, &maximum);
    EXPECT_EQ(current, 2.0f);
    EXPECT_EQ(maximum, 5.0f);
}

TEST_F(EngineFrameTest, FogIsSetOnTheDeviceAndGovernsPassZero) {
    // SetFog writes the device states at once; start and end are stored as the bit patterns of
    // their floats.
    engine->SetFog(0xFF102030, 10.0f, 200.0f);
    EXPECT_EQ(StateOf(render::RenderState::FogColor), 0xFF102030u);
    EXPECT_EQ(StateOf(render::RenderState::FogStart), render::FloatBits(10.0f));
    EXPECT_EQ(StateOf(render::RenderState::FogEnd), render::FloatBits(200.0f));
    engine->EnableFog(false);
    engine->BeginFrame();
    // With fog disabled BeginFrame turns FogEnable off on the device.
    EXPECT_EQ(StateOf(render::RenderState::FogEnable), 0u);
    engine->RenderScene();
    engine->EndFrame();
    EXPECT_FALSE(engine->IsFogEnabled());
}

TEST_F(EngineFrameTest, TextureDirectory) {
    struct Case {
        std::string given, stored;
    };
    const Case cases[] = {
        {"maps", "maps\\"}, {"maps\\", "maps\\"}, {"", "\\"}, {std::string(200, 'a'), std::string(126, 'a') + "\\"}};
    for (const Case& c : cases) {
        engine->SetTextureDirectory(c.given.c_str());
        EXPECT_EQ(std::string(engine->textureDirectory), c.stored) << c.given;
    }
}

TEST(EngineNames, StripAndReplaceExtension) {
    struct Case {
        const char* name;
        const char* stripped;
        const char* replaced;  // with extension "X"
    };
    // Only a dot after the last backslash starts an extension, so dir.v2\tree has none to strip.
    const Case cases[] = {
        {"tree.png", "tree", "tree.X"},
        {"maps\\tree.png", "maps\\tree", "maps\\tree.X"},
        {"dir.v2\\tree", "dir.v2\\tree", "dir.v2\\tree.X"},
        {".png", "", ".png.X"},
        {"tree.", "tree", "tree.X"},
        {"tree", "tree", "tree.X"},
    };
    for (const Case& c : cases) {
        char name[64];
        std::snprintf(name, sizeof(name), "%s", c.name);
        cTavik_ENGINE::StripExtension(name);
        EXPECT_STREQ(name, c.stripped) << c.name;
        std::snprintf(name, sizeof(name), "%s", c.name);
        cTavik_ENGINE::ReplaceExtension(name, ".X", sizeof(name));
        EXPECT_STREQ(name, c.replaced) << c.name;
    }
}

TEST(EngineNames, ReplaceExtensionStaysInsideTheBuffer) {
    char name[8] = "abcdef";
    cTavik_ENGINE::ReplaceExtension(name, "LONGEXT", sizeof(name));
    // The name plus a dot plus LONGEXT would need 15 characters; the 8-byte buffer keeps 7 of them
    // and the terminator.
    EXPECT_STREQ(name, "abcdef.");  // cut at the buffer's end
    char other[8] = "ab.c";
    cTavik_ENGINE::ReplaceExtension(other, "LONGEXT", sizeof(other));
    // The existing extension c is replaced, and LONGEXT is cut to LONG to fit ab. within 7
    // characters.
    EXPECT_STREQ(other, "ab.LONG");
    char empty[4] = "";
    cTavik_ENGINE::ReplaceExtension(empty, "X", sizeof(empty));
    // An empty name stays empty rather than gaining an extension.
    EXPECT_STREQ(empty, "");
}

TEST_F(EngineFrameTest, ReservedSlots) {
    // Both reserved queries return 0 for any argument tried here.
    EXPECT_EQ(engine->ReservedQueryA(5), 0);
    EXPECT_EQ(engine->ReservedQueryB(5), 0);
    EXPECT_GT(engine->GetAvailableTextureMemory(), 0u);
}

}  // namespace
