/*
 * Draws the game's widgets by filling toolkit quad batches: the button lays out text with the
 * style's font, the slider builds one quad per segment from a style frame, and the label only sets
 * toolkit properties. The slider allocates its quad list on its first Draw and refills it under a
 * lock on later ones; its value changes on a mouse release that follows a press it saw.
 */
#include "game/app/game_widgets.h"

#include "foundation/app/input.h"
#include "foundation/base/color.h"
#include "graphics/gui/font.h"
#include "graphics/gui/quad_writer.h"

namespace {

// Packs bytes as 0xAARRGGBB, so Argb(255, 128, 128, 255) is 0xFFFF8080.
uint32_t Argb(int r, int g, int b, int a) {
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b);
}

constexpr float PRESSED_INSET = 0.06f;

}  // namespace

cGAME_BUTTON::cGAME_BUTTON(const cLomar_RECT& rect, const char16_t* text, int id, int alignment)
    : cTavik_LABEL(rect, id, 0, TEXT_SIZE) {
    // Clearing CTRL_PASSIVE lets the button take input, unlike the passive label it derives from.
    SetFlags(CTRL_PASSIVE, false);
    SetText(text);
    SetAlignment(alignment, false);
}

void cGAME_BUTTON::Draw() {
    // Old quads are freed first, so a missing style or font leaves nothing drawn rather than stale
    // text.
    FreeQuads();
    const sTavik_GUI_STYLE* style = GetStyle();
    if (style == nullptr || style->font == nullptr) {
        return;
    }
    cLomar_RECT area = GetBatchRect();
    float size = textSize;
    uint32_t colour = Argb(255, 255, 255, 255);
    if (HasFlags(CTRL_PRESSED)) {
        // Pressed: the area is deflated by 6% of its height and the text shrinks by 6%, so 48
        // becomes 45.12.
        area.Deflate(PRESSED_INSET * area.height, PRESSED_INSET * area.height);
        size -= PRESSED_INSET * size;
        colour = Argb(224, 224, 224, 255);
    } else if (HasFlags(CTRL_HOVERED)) {
        colour = Argb(255, 128, 128, 255);
    }
    // A control that is not shown overrides any state colour with translucent grey.
    if (!IsShown()) {
        colour = Argb(143, 143, 143, 223);
    }
    style->font->DrawText(this, area, text, size, colour, alignment, true);
}

cGAME_LABEL::cGAME_LABEL(const cLomar_RECT& rect, const char16_t* text, float size, int alignment)
    : cTavik_LABEL(rect, 0, text, size, 0) {
    SetAlignment(alignment, true);
    SetColorBytes(80, 175, 255, 223);
}

cGAME_SLIDER::cGAME_SLIDER(const cLomar_RECT& rect, int id, int segmentCount)
    : cTavik_CONTROL(rect, id, 0), segments(segmentCount < 1 ? 1 : segmentCount) {}

void cGAME_SLIDER::SetValue(int newValue) {
    // A value of 7 on a 5-segment bar becomes 5, and -2 becomes 0.
    value = newValue < 0 ? 0 : (newValue > segments ? segments : newValue);
    SetFlags(CTRL_REDRAW, true);
}

void cGAME_SLIDER::Draw() {
    const sTavik_GUI_STYLE* style = GetStyle();
    if (style == nullptr) {
        return;
    }
    // Four vertices and six indices per segment, allocated once; segments is only set in the
    // constructor, so the size stays right.
    if (quadList == -1) {
        quadList =
            AllocQuads(style->material, 4u * static_cast<uint32_t>(segments), 6u * static_cast<uint32_t>(segments));
    }
    cTavik_QUAD_WRITER* writer = LockQuadList(quadList);
    if (writer == nullptr) {
        return;
    }
    const cLomar_RECT area = GetBatchRect();
    const float width = area.width / static_cast<float>(segments);
    const sTavik_GUI_FRAME& frame = style->frames[SEGMENT_FRAME];
    for (int i = 0; i < segments; ++i) {
        // Segments below value are white; the rest are dim and translucent.
        const uint32_t colour = i < value ? Argb(255, 255, 255, 255) : Argb(160, 160, 160, 160);
        writer->AddQuad(area.x + static_cast<float>(i) * width, area.y, width, area.height, frame.u0, frame.v0,
                        frame.u1, frame.v1, colour);
    }
    UnlockQuads();
}

bool cGAME_SLIDER::OnMouse(intptr_t&, intptr_t&) {
    // While button 0 is held the slider only marks itself pressed; the value is set on release,
    // and only if that press was seen here.
    if (cOrlen_INPUT::IsHeld(MOUSE_BUTTON0)) {
        if (!HasFlags(CTRL_PRESSED)) {
            SetFlags(CTRL_PRESSED | CTRL_REDRAW, true);
        }
        return false;
    }
    if (!HasFlags(CTRL_PRESSED)) {
        return false;
    }
    SetValue(ValueAt(static_cast<float>(cOrlen_INPUT::GetState(MOUSE_X))));
    SetFlags(CTRL_PRESSED, false);
    return true;
}

int cGAME_SLIDER::ValueAt(float screenX) const {
    const cLomar_RECT area = GetScreenRect();
    // On a 100-pixel bar of 4 segments starting at 0, x=30 gives 30/25=1.2, truncated to 1, plus 1
    // is 2; x=-10 truncates -0.4 to 0 and still gives 1.
    const int segment = static_cast<int>((screenX - area.x) / (area.width / static_cast<float>(segments))) + 1;
    return segment < 0 ? 0 : (segment > segments ? segments : segment);
}

cGAME_FRAME::cGAME_FRAME(const cLomar_RECT& rect) : cTavik_WINDOW(rect, FRAME_FLAGS, 0) {}
