// The GUI drawn by the GL device on llvmpipe: glyph placement, frame colours, draw order across
// materials and windows, and the cursor, with the fixture style and font.
#include <cstdlib>

#include "graphics/gui/label.h"
#include "graphics/gui/window.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/gl_engine_fixture.h"
#include "tests/gui/gui_fixture.h"

using namespace gui_test;

namespace {

// The clear colour; any pixel no GUI quad covers reads exactly this.
constexpr uint32_t kBackground = 0xFF000040;

class GuiPixelTest : public engine_test::GlEngineTest {
protected:
    void SetUp() override {
        GlEngineTest::SetUp();
        WriteFixtureFiles();
        ResetInput();
        gui = new cRecordingGui(float(engine_test::kWidth), float(engine_test::kHeight));
        gui->LoadResources();
    }
    void TearDown() override {
        delete gui;
        ResetInput();
        GlEngineTest::TearDown();
    }
    // Updates the GUI, draws it over the background and reads the back buffer.
    std::vector<uint32_t> Draw() {
        gui->Update();
        engine->SetClearColor(kBackground);
        engine->BeginFrame();
        engine->RenderScene();
        gui->Render();
        // Read before EndFrame, while the back buffer still holds this frame.
        pixels = Pixels();
        engine->EndFrame();
        return pixels;
    }
    // The index is row-major, and the alpha is forced to 0xFF so comparisons depend only on the
    // colour channels.
    uint32_t At(int x, int y) const { return pixels[size_t(y) * engine_test::kWidth + size_t(x)] | 0xFF000000; }
    // Compares the three colour bytes at shifts 0, 8 and 16, each within tolerance; alpha is
    // ignored.
    static bool Near(uint32_t actual, uint32_t expected, int tolerance = 4) {
        for (int shift = 0; shift <= 16; shift += 8)
            if (std::abs(int((actual >> shift) & 255) - int((expected >> shift) & 255)) > tolerance) return false;
        return true;
    }
    // Scales each colour channel by factor/255 with integer truncation; for example, channel 0x40
    // at factor 0x10 gives 64*16/255 = 4. The alpha is always 0xFF.
    static uint32_t Scale(uint32_t color, int factor) {
        uint32_t out = 0xFF000000;
        for (int shift = 0; shift <= 16; shift += 8)
            out |= (((color >> shift) & 255) * uint32_t(factor) / 255) << shift;
        return out;
    }

    cRecordingGui* gui = nullptr;
    std::vector<uint32_t> pixels;
};

// The probes check both corners and the centre of the quad, then one pixel past each edge.
TEST_F(GuiPixelTest, GlyphCoversExactlyItsPixels) {
    // 'A' at size 20: lead 2, width 10, so the quad covers x 12..21 and y 20..39.
    gui->AddControl(new cTavik_LABEL({10, 20, 100, 30}, 0, u"A", 20, GUI_ALIGN_LEFT));
    Draw();
    const struct {
        int x, y;
        bool lit;
    } probes[] = {{12, 20, true},  {21, 39, true},  {16, 30, true}, {11, 30, false},
                  {22, 30, false}, {16, 19, false}, {16, 40, false}};
    for (const auto& p : probes) EXPECT_EQ(At(p.x, p.y), p.lit ? 0xFFFFFFFFu : kBackground) << p.x << ", " << p.y;
    EXPECT_TRUE(boxes.GetBoxes().empty());
}

// While only the first window exists it is active and its caption shows kCaptionTexel. Once a
// second window is added, the caption reads kCaptionTexel scaled by 0xDF.
TEST_F(GuiPixelTest, CaptionRowIsDimmedWhenInactive) {
    auto* first = new cTavik_WINDOW({40, 40, 120, 80}, WND_CAPTION, 0);
    gui->AddWindow(first);
    Draw();
    EXPECT_TRUE(Near(At(100, 44), kCaptionTexel)) << std::hex << At(100, 44);
    // Body rows are drawn at alpha 0xEF over what lies below.
    const uint32_t body = Scale(kFrameTexel, 0xEF) + Scale(kBackground, 0x10) - 0xFF000000;
    EXPECT_TRUE(Near(At(100, 80), body, 6)) << std::hex << At(100, 80);
    gui->AddWindow(new cTavik_WINDOW({200, 150, 100, 60}, WND_CAPTION, 0));
    Draw();
    EXPECT_TRUE(Near(At(100, 44), Scale(kCaptionTexel, 0xDF))) << std::hex << At(100, 44);
}

// The label sits at window x 60, so its glyphs start at 100. The front window covers x 120..239,
// so (130,80) lies under it, while (105,80) lies on the back window only. A press and release on
// the back window makes it the first child, and its text shows through at (130,80).
TEST_F(GuiPixelTest, ActiveWindowIsDrawnOverTheOtherAndTextOverItsFrame) {
    auto* back = new cTavik_WINDOW({40, 40, 120, 80}, WND_CAPTION, 0);
    gui->AddWindow(back);
    back->AddControl(new cTavik_LABEL({60, 30, 50, 20}, 0, u"BBB", 20, GUI_ALIGN_LEFT));  // glyphs x 100..136
    auto* front = new cTavik_WINDOW({120, 60, 120, 80}, WND_CAPTION, 0);
    gui->AddWindow(front);
    Draw();
    EXPECT_TRUE(Near(At(105, 80), 0xFFFFFFFF)) << "text over its own frame";
    EXPECT_FALSE(Near(At(130, 80), 0xFFFFFFFF, 40)) << "the active window covers the text";
    SetMouse(60, 100, 1);  // a press on the back window
    Draw();
    SetMouse(60, 100, 0);
    Draw();
    EXPECT_EQ(gui->GetRootWindow()->GetChildren().front(), back);
    EXPECT_TRUE(Near(At(130, 80), 0xFFFFFFFF)) << std::hex << At(130, 80);
}

// The 24x24 cursor has its tip at the mouse. With button state 3 the tip moves by 24/12 = 2
// pixels, which uncovers (101,101) while the far corner stays. ShowCursor(false) removes it
// entirely.
TEST_F(GuiPixelTest, CursorFollowsTheMouseAndSkewsWhilePressed) {
    engine_test::WriteTga("maps/arrow.tga", 8, 8, 0xFFFF0000);
    engine_test::sNAMES names("arrow");
    gui->CreateCursor(engine->CreateDefaultMaterial(1, names.names), 0, 0, 24, 24);
    SetMouse(100, 100, 0);
    Draw();
    EXPECT_EQ(At(101, 101), 0xFFFF0000u);
    EXPECT_EQ(At(122, 122), 0xFFFF0000u);
    EXPECT_EQ(At(98, 110), kBackground);
    SetMouse(100, 100, 3);
    Draw();
    EXPECT_EQ(At(101, 101), kBackground) << "the tip moves by a twelfth";
    EXPECT_EQ(At(122, 122), 0xFFFF0000u) << "the other corners stay";
    gui->ShowCursor(false);
    Draw();
    EXPECT_EQ(At(110, 110), kBackground);
}

}  // namespace
