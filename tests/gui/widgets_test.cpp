// Widget kinds: edit-box typing and drawing, button states, click area, slider arithmetic,
// image colours and the label's text handling.
#include "foundation/app/input.h"
#include "graphics/gui/drag_area.h"
#include "graphics/gui/edit_box.h"
#include "graphics/gui/font.h"
#include "graphics/gui/gui_text.h"
#include "graphics/gui/image.h"
#include "graphics/gui/label.h"
#include "graphics/gui/scrollbar.h"
#include "graphics/gui/text_button.h"
#include "graphics/gui/window.h"
#include "tests/gui/gui_fixture.h"

using namespace gui_test;

namespace {

class WidgetTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        window = new cTavik_WINDOW({100, 100, 300, 200}, WND_ROOT_LIKE, 0);  // no frame list
        gui->AddWindow(window);
    }
    template <class T>
    T* Add(T* control) {
        window->AddControl(control);
        return control;
    }
    // Every vertex of the window's batch in list order.
    std::vector<const sTavik_QUAD_BATCH_NODE*> Lists() const {
        std::vector<const sTavik_QUAD_BATCH_NODE*> lists;
        for (const sTavik_QUAD_BATCH_NODE* n = window->GetBatch().GetHead(); n != nullptr; n = n->next)
            lists.push_back(n);
        return lists;
    }
    std::u16string Text(const cTavik_LABEL* label) const { return label->GetText() ? label->GetText() : u""; }
    cTavik_WINDOW* window = nullptr;
};

// Each case builds a fresh box that holds at most three characters, so filter bits, held shift and
// text never carry over between cases.
TEST_F(WidgetTest, EditBoxTypesThroughTheKeyMapAndFilter) {
    const struct {
        const char* what;
        uint32_t filter;
        std::vector<int> keys;
        int heldShift;
        std::u16string text;
        bool result;
    } cases[] = {
        {"letters and digits", EDIT_LETTERS_DIGITS, {KEY_A, KEY_1}, 0, u"a1", true},
        {"shift held", EDIT_LETTERS_DIGITS, {KEY_B}, KEY_LSHIFT, u"B", true},
        {"always shifted", EDIT_LETTERS_DIGITS | EDIT_ALWAYS_SHIFT, {KEY_C}, 0, u"C", true},
        {"comma needs the other keys", EDIT_LETTERS_DIGITS, {KEY_COMMA}, 0, u"", false},
        {"comma with the other keys", EDIT_LETTERS_DIGITS | EDIT_OTHER_KEYS, {KEY_COMMA}, 0, u",", true},
        {"space", EDIT_LETTERS_DIGITS, {KEY_A, KEY_SPACE, KEY_B}, 0, u"a b", true},
        {"no space", EDIT_LETTERS_DIGITS | EDIT_NO_SPACE, {KEY_SPACE}, 0, u"", false},
        {"backspace", EDIT_LETTERS_DIGITS, {KEY_A, KEY_B, KEY_BACK}, 0, u"a", true},
        {"backspace on nothing", EDIT_LETTERS_DIGITS, {KEY_BACK}, 0, u"", true},
        {"full at three", EDIT_LETTERS_DIGITS, {KEY_A, KEY_B, KEY_C, KEY_D}, 0, u"abc", true},
    };
    for (const auto& c : cases) {
        cTavik_EDIT_BOX box({0, 0, 100, 20}, 110, 0, 16, 3);
        // Clearing the bits in 0xFF before setting the case's filter leaves only that filter's
        // bits within the mask.
        box.SetFilter(0xFF, false);
        box.SetFilter(c.filter, true);
        ResetInput();
        if (c.heldShift != 0) SetState(c.heldShift, 3);
        for (int key : c.keys) PressKey(key);
        intptr_t code = 0, param = 0;
        // In this table OnHotkey returns false only where the sole key was refused (comma without
        // other keys, space with no-space); backspace on an empty box still counts as handled.
        EXPECT_EQ(box.OnHotkey(code, param), c.result) << c.what;
        EXPECT_EQ(Text(&box), c.text) << c.what;
        // Refused keys are consumed as well, so no key is left pending.
        EXPECT_EQ(cOrlen_INPUT::GetPressedKey(), -1) << c.what << ": every key consumed";
    }
}

// The last constructor argument caps the length: with 2 the third append fails and the text stays
// as it was; with 0 even the first append is refused.
TEST_F(WidgetTest, FullEditBoxRefusesAndKeepsItsText) {
    cTavik_EDIT_BOX box({0, 0, 100, 20}, 110, 0, 16, 2);
    EXPECT_TRUE(box.AppendChar(u'x'));
    EXPECT_TRUE(box.AppendChar(u'y'));
    EXPECT_FALSE(box.AppendChar(u'z'));
    EXPECT_EQ(Text(&box), u"xy");
    cTavik_EDIT_BOX none({0, 0, 100, 20}, 110, 0, 16, 0);
    EXPECT_FALSE(none.AppendChar(u'x'));
}

// The numbers worked through: the text starts at 10 + 0.2 * 20 = 14, five 10-pixel stars end at
// 64, and vertices sit half a pixel back, so the caret's first vertex is at x 63.5 and y 10 + 20 -
// 10 - 0.5 = 19.5.
TEST_F(WidgetTest, PasswordIsDrawnAsStarsWithTheCaretAfterThem) {
    // The fixture font has no '*': give it one so the stars have width (0.5 of the size each).
    WriteText("stars.txt",
              "Number 2\nCharRange 42 65\nChar 0 42 0 0 0.25 0.5 0 0.5 0\nChar 0 65 0 0 0.25 0.5 0 0.9 0\n");
    gui->SetStyleFont(0, gui->LoadFont("stars.txt"), 20.0f);
    auto* box = Add(new cTavik_EDIT_BOX({10, 10, 200, 40}, 110, 0, 20, 10));
    box->SetFilter(EDIT_PASSWORD, true);
    box->SetText(u"AAAAA");
    Frame();
    const std::vector<const sTavik_QUAD_BATCH_NODE*> lists = Lists();
    ASSERT_EQ(lists.size(), 3u) << "box, text, caret";
    // Four vertices per quad, so 20 vertices is one star quad for each of the five characters.
    EXPECT_EQ(lists[1]->vertexCount, 20u) << "five stars";
    const float textX = 10.0f + 0.2f * 20.0f;
    EXPECT_FLOAT_EQ(lists[2]->vertices[0].x, textX + 5 * 10.0f - 0.5f) << "caret after five stars of 10 px";
    EXPECT_FLOAT_EQ(lists[2]->vertices[0].y, 10.0f + 20.0f - 10.0f - 0.5f);
    EXPECT_FLOAT_EQ(lists[2]->vertices[3].x - lists[2]->vertices[0].x, 2.0f) << "caret frame width";
}

// Pressed text shrinks to 20 * 0.94 = 18.8 and stays centred in the 50-pixel height less 3 pixels
// on each side, so the top vertex is at 3 + 44 / 2 - 9.4 - 0.5 = 15.1.
TEST_F(WidgetTest, PressedTextButtonShrinksBySixPercent) {
    auto* button = Add(new cTavik_TEXT_BUTTON({0, 0, 100, 50}, u"A", 7, 0, 20));
    button->SetFlags(CTRL_PRESSED, true);
    button->Draw();
    const sTavik_GUI_VERTEX* v = Lists().at(0)->vertices;
    const float size = 20.0f * 0.94f, inset = 3.0f;
    EXPECT_FLOAT_EQ(v[2].y - v[0].y, size);
    EXPECT_FLOAT_EQ(v[0].y, inset + (50.0f - 2 * inset) / 2 - size / 2 - 0.5f);
    EXPECT_EQ(v[0].color, gui->GetStyle(0)->colors[GUI_COLOR_TEXT_PRESSED]);
    const struct {
        uint32_t flags;
        int color;
    } states[] = {{CTRL_HOVERED, GUI_COLOR_TEXT_HOVER}, {CTRL_SELECTED, GUI_COLOR_TEXT_SELECTED}, {0, GUI_COLOR_TEXT}};
    for (const auto& s : states) {
        // All three state flags are cleared before one is set, so each draw shows a single state's
        // colour; with no flag set, the plain text colour is used.
        button->SetFlags(CTRL_PRESSED | CTRL_HOVERED | CTRL_SELECTED, false);
        button->SetFlags(s.flags, true);
        button->Draw();
        EXPECT_EQ(Lists().at(0)->vertices[0].color, gui->GetStyle(0)->colors[s.color]) << s.flags;
    }
}

// After Show(false) the next Frame leaves the batch empty, and showing the label again with null
// text still builds no list.
TEST_F(WidgetTest, HiddenLabelFreesItsQuads) {
    auto* label = Add(new cTavik_LABEL({0, 0, 100, 20}, 0, u"AB", 20, GUI_ALIGN_LEFT));
    Frame();
    EXPECT_EQ(Lists().size(), 1u);
    label->Show(false);
    Frame();
    EXPECT_TRUE(Lists().empty());
    label->SetText(nullptr);
    label->Show(true);
    Frame();
    EXPECT_TRUE(Lists().empty());
}

// The area fills the window, which sits at (100, 100) and is 300 by 200, so the press at (130,
// 150) lands on it; param packs y in the high 16 bits and x in the low bits: (150 << 16) | 130 =
// 9830530.
TEST_F(WidgetTest, ClickAreaReportsButtonsAndPosition) {
    auto* area = Add(new cTavik_CLICK_AREA({0, 0, 300, 200}, 40, true, true));
    (void)area;
    Frame();
    SetMouse(130, 150, 2);
    SetState(MOUSE_BUTTON1, 1);
    Frame();
    ASSERT_EQ(gui->commands.size(), 1u);
    EXPECT_EQ(gui->commands[0].code, 0x00010001);
    EXPECT_EQ(gui->commands[0].param, (150 << 16) | 130);
}

// The bar is 200 pixels long, and SetRange(40, 10) shows a page of 10 out of 40, so the thumb is
// 200 * 10 / 40 = 50 pixels.
TEST_F(WidgetTest, SliderRangesAndTheirLimits) {
    cTavik_SCROLLBAR bar({0, 0, 20, 200}, 5, 0, 20, false);
    bar.SetRange(40, 10);
    EXPECT_FLOAT_EQ(bar.GetThumbRect().height, 50.0f) << "a quarter of the bar";
    const struct {
        int total, page;
        float thumb;
    } limits[] = {{10, 10, 200}, {5, 10, 200}, {10, 0, 200}, {0, 0, 200}, {-3, 4, 200}};
    // In every listed case the total is not above the page or the page is 0, so the thumb fills
    // the bar and a step leaves both offset and value at 0.
    for (const auto& c : limits) {
        bar.SetRange(c.total, c.page);
        EXPECT_FLOAT_EQ(bar.GetThumbRect().height, c.thumb) << c.total << "/" << c.page;
        bar.StepDown();
        bar.UpdateThumb();
        bar.UpdateValue();
        EXPECT_EQ(bar.GetOffset(), 0) << c.total << "/" << c.page;
        EXPECT_EQ(bar.GetValue(), 0) << c.total << "/" << c.page;
    }
    bar.SetRange(40, 10);  // range 30, maximum offset 150
    // The range is 40 - 10 = 30 over 150 free pixels, so each step moves 5 pixels: seven steps
    // give value 7 and offset 35, and one step back gives offset 30.
    for (int i = 0; i < 7; ++i) bar.StepDown();
    EXPECT_EQ(bar.GetValue(), 7);
    EXPECT_EQ(bar.GetOffset(), 35);
    bar.StepUp();
    EXPECT_EQ(bar.GetOffset(), 30);
}

// The bar sits at window-local (10, 10), and SetRange(20, 10) gives a 110 * 10 / 20 = 55-pixel
// thumb, so local (15, 20) hits the thumb while (15, 70), below it, does not.
TEST_F(WidgetTest, SliderDragRaisesOnChangeAndOnlyTheThumbIsHit) {
    auto* bar = Add(new cTavik_SCROLLBAR({10, 10, 20, 110}, 5, 0, 20, false));
    bar->SetRange(20, 10);  // thumb 55, maximum offset 55, range 10
    EXPECT_TRUE(bar->HitTest(15, 20));
    EXPECT_FALSE(bar->HitTest(15, 70));
    SetMouse(115, 120, 0);  // hover the thumb
    Frame();
    SetMouse(115, 120, 1);
    Frame();
    EXPECT_EQ(gui->GetFocusControl(), bar);
    SetMouse(115, 142, 2);  // 22 pixels down: value 22 / 55 * 10 = 4
    Frame();
    EXPECT_EQ(bar->GetValue(), 4);
    SetMouse(115, 500, 3);
    Frame();
    EXPECT_EQ(bar->GetOffset(), 55);
    EXPECT_EQ(bar->GetValue(), 10);
    SetMouse(115, 500, 4);  // no change: no event
    Frame();
    // Exactly two commands arrive, one for each value change (to 4, then to 10); the frame without
    // movement adds none.
    ASSERT_EQ(gui->commands.size(), 2u);
    SetMouse(115, 500, -1);
    Frame();
    EXPECT_EQ(gui->GetFocusControl(), nullptr);
}

// The selected and pressed states move the image in by 4 pixels; the pressed colour keeps alpha
// and halves each channel, so 0xFF808080 becomes 0xFF404040.
TEST_F(WidgetTest, ImageButtonColoursByState) {
    auto* button = Add(new cTavik_IMAGE_BUTTON({0, 0, 40, 40}, 9, 0, 0, 0, 1, 1));
    const sTavik_GUI_STYLE* s = gui->GetStyle(0);
    const struct {
        uint32_t flags;
        uint32_t color;
        float inset;
    } cases[] = {
        {0, s->colors[GUI_COLOR_IMAGE], 0},
        {CTRL_HOVERED, s->colors[GUI_COLOR_IMAGE_HOVER], 0},
        {CTRL_SELECTED, s->colors[GUI_COLOR_TEXT_SELECTED], 4},
        {CTRL_PRESSED,
         (s->colors[GUI_COLOR_IMAGE_PRESSED] & 0xFF000000) | ((s->colors[GUI_COLOR_IMAGE_PRESSED] >> 1) & 0x7F7F7F), 4},
    };
    for (const auto& c : cases) {
        button->SetFlags(CTRL_PRESSED | CTRL_HOVERED | CTRL_SELECTED, false);
        button->SetFlags(c.flags, true);
        button->Draw();
        ASSERT_EQ(Lists().size(), 1u) << "one list, rewritten";
        EXPECT_EQ(Lists()[0]->vertices[0].color, c.color) << c.flags;
        EXPECT_FLOAT_EQ(Lists()[0]->vertices[0].x, c.inset - 0.5f) << c.flags;
    }
    // With no state flag set, the control's own colour replaces the style colour.
    button->SetOwnColor(0xFF123456, true);
    button->SetFlags(CTRL_PRESSED | CTRL_HOVERED | CTRL_SELECTED, false);
    button->Draw();
    EXPECT_EQ(Lists()[0]->vertices[0].color, 0xFF123456u);
    button->SetFlags(CTRL_DRAWABLE, false);
    button->Draw();
    EXPECT_TRUE(Lists().empty());
}

TEST_F(WidgetTest, BarNarrowerThanItsEndsGetsAZeroMiddle) {
    auto* button = Add(new cTavik_FRAMED_BUTTON({0, 0, 6, 20}, u"", 9, 0, 10));  // ends 4 + 4
    button->Draw();
    const sTavik_GUI_VERTEX* v = Lists().at(0)->vertices;
    EXPECT_EQ(v[4].x, -0.5f);
    EXPECT_EQ(v[7].x, -0.5f);
    EXPECT_FLOAT_EQ(v[8].x, 6.0f - 1.0f - 4.0f - 0.5f) << "right end";
}

// Each helper writes at most the given count including the terminator: 8 slots keep seven
// characters and 3 keep two. A character outside Latin-1 becomes '?', and a null string has length
// 0.
TEST_F(WidgetTest, TextHelpers) {
    char16_t wide[8];
    Utf16FromLatin1(wide, 8, "\xe9t\xe9 long text");
    EXPECT_EQ(std::u16string(wide), u"\u00e9t\u00e9 lon");
    char narrow[8];
    Utf16ToLatin1(narrow, 8, u"a\u20acb");
    EXPECT_STREQ(narrow, "a?b");
    Utf16Format(wide, 8, "%d:%02d", 3, 7);
    EXPECT_EQ(std::u16string(wide), u"3:07");
    EXPECT_EQ(Utf16Length(nullptr), 0u);
    Utf16Copy(wide, 3, u"abcdef");
    EXPECT_EQ(std::u16string(wide), u"ab");
}

}  // namespace
