// The font reader with bad lines, text widths and text layout.
#include <gmock/gmock.h>

#include "graphics/gui/control.h"
#include "graphics/gui/font.h"
#include "graphics/gui/quad_batch.h"
#include "graphics/gui/window.h"
#include "tests/engine/engine_fixture.h"
#include "tests/gui/gui_fixture.h"

using namespace gui_test;

namespace {

// Font() is the fixture's font 0. The width and layout tests below rely on that font's glyph
// metrics for A and B and on it having no glyph for space, C or z.
class FontTest : public GuiTest {
protected:
    cTavik_FONT* Font() { return gui->GetFont(0); }
    // The quads the font lays out for a text in a fresh control of a fresh window.
    std::vector<sTavik_GUI_VERTEX> Layout(const char16_t* text, cLomar_RECT rect, int alignment, bool centre) {
        cTavik_WINDOW window({0, 0, 300, 200}, 0x004, 0);
        auto* control = new cTavik_CONTROL({0, 0, 10, 10}, 0);
        window.AddControl(control);
        Font()->DrawText(control, rect, text, 20.0f, 0xFFFFFFFF, alignment, centre);
        std::vector<sTavik_GUI_VERTEX> vertices;
        for (const sTavik_QUAD_BATCH_NODE* n = window.GetBatch().GetHead(); n != nullptr; n = n->next)
            vertices.insert(vertices.end(), n->vertices, n->vertices + n->vertexCount);
        return vertices;
    }
};

// Each case writes case.txt and builds a font from it. Glyph lines the reader cannot store are
// dropped silently: no case may raise a message box, and the page count stays 1. For example,
// "more glyphs than declared" keeps A and loses B.
TEST_F(FontTest, DescriptionDropsLinesItCannotStore) {
    const struct {
        const char* what;
        const char* text;
        bool hasA, hasB;
    } cases[] = {
        {"good", "Number 2\nCharRange 65 66\nChar 0 65 0 0 1 1 0 1 0\nChar 0 66 0 0 1 1 0 1 0\n", true, true},
        {"char outside the range", "Number 2\nCharRange 65 65\nChar 0 66 0 0 1 1 0 1 0\n", false, false},
        {"char before the range", "Number 2\nChar 0 65 0 0 1 1 0 1 0\nCharRange 65 66\n", false, false},
        {"unreadable numbers", "Number 2\nCharRange 65 66\nChar 0 65 0 zero 1 1 0 1 0\nChar 0 66 0 0 1 1 0 1 0\n",
         false, true},
        {"last below first", "Number 2\nCharRange 66 65\nChar 0 65 0 0 1 1 0 1 0\n", false, false},
        {"more glyphs than declared", "Number 1\nCharRange 65 66\nChar 0 65 0 0 1 1 0 1 0\nChar 0 66 0 0 1 1 0 1 0\n",
         true, false},
        {"count beyond 16 bits", "Number 65536\nCharRange 65 66\nChar 0 65 0 0 1 1 0 1 0\n", false, false},
        {"stray characters", "\"Number 2\n$CharRange 65 66\n\"Char 0 65 0 0 1 1 0 1 0\n", true, false},
    };
    // Written once before the loop; every case's glyphs name only page 0.
    engine_test::WriteTga("maps/case00.tga", 4, 4, 0xFFFFFFFF);
    for (const auto& c : cases) {
        WriteText("case.txt", c.text);
        cTavik_FONT font("case.txt");
        EXPECT_EQ(font.FindGlyph(u'A') != nullptr, c.hasA) << c.what;
        EXPECT_EQ(font.FindGlyph(u'B') != nullptr, c.hasB) << c.what;
        EXPECT_EQ(font.GetPageCount(), 1) << c.what;
    }
    EXPECT_TRUE(messages.GetBoxes().empty());
}

// Pages 20 and -1 each end the program with exactly one message box. Clearing the messages first
// makes the count apply to each page separately.
TEST_F(FontTest, PagesOutsideTheTableAreFatal) {
    for (const char* page : {"20", "-1"}) {
        WriteText("case.txt", std::string("Number 1\nCharRange 65 65\nChar ") + page + " 65 0 0 1 1 0 1 0\n");
        messages.Clear();
        EXPECT_THROW(cTavik_FONT font("case.txt"), platform::sProgramExit) << page;
        ASSERT_EQ(messages.GetBoxes().size(), 1u);
        EXPECT_THAT(messages.GetBoxes()[0].text, testing::HasSubstr("Too many textures in font: case.txt"));
    }
}

// GetPageMaterial answers -1 for any page outside the table, on either side.
TEST_F(FontTest, PageMaterialsAndTheirNames) {
    ASSERT_NE(Font(), nullptr);
    EXPECT_EQ(Font()->GetPageCount(), 1);
    EXPECT_NE(Font()->GetPageMaterial(0), -1);
    EXPECT_EQ(Font()->GetPageMaterial(20), -1);
    EXPECT_EQ(Font()->GetPageMaterial(-1), -1);
}

TEST_F(FontTest, WidthMeasuresTheFirstLine) {
    // A: 0.1 + 0.5 + 0.1 = 0.7 of the size; B: 0.6; space 0.3 (no glyph for 32); C has no glyph.
    const struct {
        const char16_t* text;
        float width;
    } cases[] = {{u"A", 14.0f}, {u"AB", 26.0f}, {u"A B", 32.0f}, {u"AC", 14.0f}, {u"A|BBB", 14.0f}, {u"z", 0.0f}};
    // At size 20: A is 0.7 × 20 = 14; AB is 14 + 12 = 26; "A B" adds the space's 6 to get 32. C
    // adds nothing, "|" ends the measured line so "A|BBB" is 14, and a lone z gives 0.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Font()->GetTextWidth(c.text, 20.0f), c.width);
    EXPECT_EQ(Font()->GetTextWidth(nullptr, 20.0f), 0.0f);
}

TEST_F(FontTest, LayoutPlacesGlyphsLinesAndAlignments) {
    // Left: A's quad starts after its lead of 2 pixels; B follows A's trail.
    std::vector<sTavik_GUI_VERTEX> v = Layout(u"AB", {10, 20, 100, 30}, 0, false);
    ASSERT_EQ(v.size(), 8u);
    // Rect x 10, plus A's lead 2, minus the half-pixel shift, gives 11.5. The right edge at 21.5
    // makes the quad 10 wide, and B starts at 10 + 14 − 0.5 = 23.5 because it has no lead.
    EXPECT_FLOAT_EQ(v[0].x, 11.5f);
    EXPECT_FLOAT_EQ(v[1].x, 21.5f);
    EXPECT_FLOAT_EQ(v[4].x, 23.5f);
    EXPECT_FLOAT_EQ(v[0].y, 19.5f);
    EXPECT_FLOAT_EQ(v[2].y, 39.5f) << "quad height is the text size";
    EXPECT_FLOAT_EQ(v[1].u, 0.25f);
    // Right: an advance equal to the width starts at x - 1. Two lines: the advance of both counts.
    v = Layout(u"AB", {10, 20, 26, 30}, 1, false);
    // With right alignment and a rect width of 26, which equals AB's advance, the text starts at
    // 10 + 26 − 26 − 1 = 9. A's quad is then at 9 + 2 − 0.5.
    EXPECT_FLOAT_EQ(v[0].x, 9.0f + 2.0f - 0.5f);
    v = Layout(u"A|B", {10, 20, 100, 30}, 2, true);
    ASSERT_EQ(v.size(), 8u);
    // Centred on the combined advance 26: 10 + 74 / 2 = 47, so A's quad is at 48.5 and B's at
    // 46.5.
    const float start = 10.0f + (100.0f - 26.0f) / 2.0f;
    EXPECT_FLOAT_EQ(v[0].x, start + 2.0f - 0.5f);
    EXPECT_FLOAT_EQ(v[4].x, start - 0.5f) << "second line at the start x";
    // Vertical centring uses one line's height: 20 + 30/2 − 20/2 − 0.5 = 24.5. The second line
    // sits one text size lower, at 44.5.
    EXPECT_FLOAT_EQ(v[0].y, 20.0f + 15.0f - 10.0f - 0.5f);
    EXPECT_FLOAT_EQ(v[4].y, v[0].y + 20.0f);
    // Space, C and z all lack glyphs, so nothing is written.
    EXPECT_TRUE(Layout(u"C z", {0, 0, 50, 20}, 0, false).empty()) << "no glyph, no quad";
}

}  // namespace
