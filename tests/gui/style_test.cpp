// The style reader and the GUI manager's style settings and draw order.
#include <gmock/gmock.h>

#include "graphics/gui/font.h"
#include "tests/gui/gui_fixture.h"

using namespace gui_test;

namespace {

// Style 0 is already loaded from the fixture style by GuiTest::SetUp.
class StyleTest : public GuiTest {};

// Each expected value traces back to a line of style.txt, and the style loads without raising any
// message box.
TEST_F(StyleTest, FixtureStyleReadsEveryKeyword) {
    EXPECT_TRUE(messages.GetBoxes().empty());
    const sTavik_GUI_STYLE* s = gui->GetStyle(0);
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s->material, -1);
    EXPECT_EQ(s->materialSize, 64.0f);
    EXPECT_EQ(s->font, gui->GetFont(0));
    EXPECT_EQ(s->textSize, 20.0f);
    EXPECT_EQ(s->colors[GUI_COLOR_TEXT_HOVER], 0xFFFFC800u);
    EXPECT_FLOAT_EQ(s->frames[GUI_FRAME_CARET].u0, 48.0f / 64.0f);
    EXPECT_FLOAT_EQ(s->frames[GUI_FRAME_CARET].v1, 36.0f / 64.0f);
    EXPECT_EQ(s->captionHeight, 8.0f);
    EXPECT_EQ(s->closeRightMargin, 2.0f);
    EXPECT_EQ(s->borderBottom, 8.0f);
    // Style material first, the font page over it.
    EXPECT_EQ(cTavik_GUI_MANAGER::GetDrawOrder()[0], s->material);
    EXPECT_EQ(cTavik_GUI_MANAGER::GetDrawOrder()[1], gui->GetFont(0)->GetPageMaterial(0));
}

// Each bad line raises exactly one box, which names the error and the lexer's line, and style 3
// keeps material -1, colour 5 at zero and box-centre u1 at zero.
TEST_F(StyleTest, BadLinesShowTheirBoxAndChangeNothing) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"Color NO_SUCH 1 2 3 4", "Error solving define value string: 'NO_SUCH' [Line:1]"},
        // A value missing at the end of a line is looked for past its end: the lexer is on line 2.
        {"Color", "Error reading color name [Line:2]"},
        {"Frame \"x\"", "Error reading frame uv coordinates [Line:1]"},
        {"Material skin 64", "Error reading material filename [Line:1]"},
        {"Material \"skin\" big", "Error reading material filename [Line:1]"},
        {"Font \"fix.txt\"", "Error reading font filename [Line:2]"},
        {"Caption 1 2 x 4", "Error reading caption size [Line:1]"},
        {"ClientBorder 1 2 3", "Error reading client border values [Line:2]"},
        {"Frame BOX_C 1 2 3 4", "Error reading frame uv coordinates [Line:1]"},  // before any material
    };
    for (const auto& c : cases) {
        WriteText("bad.txt", std::string(c.line) + "\n");
        // Clearing the boxes for each case means only this line's box is counted.
        messages.Clear();
        gui->LoadStyle(3, "bad.txt");
        ASSERT_EQ(messages.GetBoxes().size(), 1u) << c.line;
        EXPECT_THAT(messages.GetBoxes()[0].text, testing::HasSubstr(c.message));
        const sTavik_GUI_STYLE* s = gui->GetStyle(3);
        EXPECT_EQ(s->material, -1) << c.line;
        EXPECT_EQ(s->colors[5], 0u) << c.line;
        EXPECT_EQ(s->frames[GUI_FRAME_BOX_CENTRE].u1, 0.0f) << c.line;
    }
}

// Unreadable numbers in Color and Frame lines drop the line without a box, and a line starting
// with // is skipped. "9 8 7 6" packs as alpha 6, red 9, green 8, blue 7, giving 0x06090807.
TEST_F(StyleTest, UnreadableColourOrFrameNumbersDropTheLineSilently) {
    WriteText("quiet.txt",
              "Material \"skin\" 64\nColor COLOR_TEXT 1 2 x 4\nFrame BOX_C 1 y 3 4\n// Color COLOR_IMAGE 1 1 1 1\n"
              "Color COLOR_CAPTION 9 8 7 6\n");
    gui->LoadStyle(2, "quiet.txt");
    EXPECT_TRUE(messages.GetBoxes().empty());
    EXPECT_EQ(gui->GetStyle(2)->colors[GUI_COLOR_TEXT], 0u);
    EXPECT_EQ(gui->GetStyle(2)->colors[GUI_COLOR_IMAGE], 0u) << "comment";
    EXPECT_EQ(gui->GetStyle(2)->colors[GUI_COLOR_CAPTION], 0x06090807u);
    EXPECT_EQ(gui->GetStyle(2)->frames[GUI_FRAME_BOX_CENTRE].u1, 0.0f);
}

// Each channel is masked to 8 bits: 0x1FF and -1 both become 0xFF and 0x100 becomes 0, giving
// 0x00FFFF00. Out-of-range style, colour, frame and font indices are all ignored.
TEST_F(StyleTest, SettersCheckEveryIndexAndMaskChannels) {
    gui->SetStyleColor(4, 3, 255, 0, 0, 128);
    EXPECT_EQ(gui->GetStyle(4)->colors[3], 0x80FF0000u);
    gui->SetStyleColor(4, 3, 0x1FF, -1, 0, 0x100);
    EXPECT_EQ(gui->GetStyle(4)->colors[3], 0x00FFFF00u);
    cTavik_FONT* before = gui->GetStyle(4)->font;
    for (int slot : {-1, 10, 99}) gui->SetStyleFont(4, slot, 12.0f);
    EXPECT_EQ(gui->GetStyle(4)->font, before);
    EXPECT_EQ(gui->GetFont(-1), nullptr);
    EXPECT_EQ(gui->GetStyle(20), nullptr);
    EXPECT_EQ(gui->GetStyle(-1), nullptr);
    gui->SetStyleColor(-1, 0, 1, 1, 1, 1);
    gui->SetStyleColor(4, 15, 1, 1, 1, 1);
    gui->SetStyleFrame(4, 38, 0, 0, 1, 1);
    gui->SetStyleFrame(4, 0, 0, 0, 1, 1);  // no material size yet
    // Frame 0 set before the style has a material size leaves u1 at 0.
    EXPECT_EQ(gui->GetStyle(4)->frames[0].u1, 0.0f);
}

// A background add goes in front and shifts the rest back, and a foreground add takes the first -1
// entry. A material already present, or -1, is ignored. Ten background adds push the older entries
// past index 9, after which a foreground add finds no free entry.
TEST_F(StyleTest, DrawOrderBackgroundInFrontForegroundAtTheFirstFreeEntry) {
    const int32_t* order = cTavik_GUI_MANAGER::GetDrawOrder();
    const int styleMaterial = order[0], fontPage = order[1];
    cTavik_GUI_MANAGER::AddToDrawOrder(100, false);
    cTavik_GUI_MANAGER::AddToDrawOrder(101, true);
    cTavik_GUI_MANAGER::AddToDrawOrder(100, true);  // present: nothing
    cTavik_GUI_MANAGER::AddToDrawOrder(-1, true);
    const int32_t expected[4] = {100, styleMaterial, fontPage, 101};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(order[i], expected[i]) << i;
    EXPECT_EQ(order[4], -1);
    for (int m = 200; m < 210; ++m) cTavik_GUI_MANAGER::AddToDrawOrder(m, false);
    EXPECT_EQ(order[0], 209);
    EXPECT_EQ(order[9], 200) << "older entries pushed out the back";
    cTavik_GUI_MANAGER::AddToDrawOrder(300, true);
    for (int i = 0; i < 10; ++i) EXPECT_NE(order[i], 300) << "no free entry";
}

// Of the two materials, the later one (fix00, size 16) becomes the style's material. Without
// SetForegroundMaterial it goes to entry 0, in front of the skin; after that keyword it takes
// entry 1.
TEST_F(StyleTest, ForegroundFlagDecidesWhereALaterMaterialGoes) {
    WriteText("back.txt", "Material \"skin\" 64\nMaterial \"fix00\" 16\n");
    WriteText("fore.txt", "Material \"skin\" 64\nSetForegroundMaterial\nMaterial \"fix00\" 16\n");
    for (const char* file : {"back.txt", "fore.txt"}) {
        delete gui;
        gui = new cRecordingGui(640.0f, 480.0f);
        gui->LoadStyle(0, file);
        const int32_t* order = cTavik_GUI_MANAGER::GetDrawOrder();
        const int second = gui->GetStyle(0)->material;
        EXPECT_EQ(gui->GetStyle(0)->materialSize, 16.0f);
        EXPECT_EQ(order[file[0] == 'b' ? 0 : 1], second) << file;
        EXPECT_NE(order[file[0] == 'b' ? 1 : 0], -1) << file;
    }
}

}  // namespace
