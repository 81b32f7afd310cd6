/*
 * Text buttons are labels that take clicks and draw their text in a colour and size chosen from
 * the control's state flags. Both Draw methods free the previous quads, ask StateLayout for the
 * rectangle, text size and colour, and hand these to the style's font. The framed variant draws a
 * bar under the text and ignores the selected state.
 */
#include "graphics/gui/text_button.h"

#include "graphics/gui/font.h"

namespace {
// Example: a pressed button 50 pixels high gets an inset of 0.06 × 50 = 3, passed to Deflate for
// both axes.
constexpr float kPressedInset = 0.06f;  // of the height, on every side
constexpr float kPressedScale = 0.94f;  // of the text size
}  // namespace

cTavik_TEXT_BUTTON::cTavik_TEXT_BUTTON(const cLomar_RECT& area, const char16_t* initial, int commandId, int styleNumber,
                                       float size)
    : cTavik_LABEL(area, commandId, styleNumber, size) {
    // UpdateControls offers input only to controls without CTRL_PASSIVE, so clearing it is what
    // lets the button be hovered and clicked.
    flags &= ~CTRL_PASSIVE;
    SetText(initial);
    SetAlignment(GUI_ALIGN_CENTRE, false);
}

bool cTavik_TEXT_BUTTON::StateLayout(cLomar_RECT& area, float& size, uint32_t& stateColor, bool withSelected) const {
    const sTavik_GUI_STYLE* s = GetStyle();
    // On false, Draw returns after FreeQuads, so a hidden button or one without a style leaves no
    // geometry behind.
    if (!IsShown() || s == nullptr) return false;
    area = GetBatchRect();
    size = textSize;
    // The branches set the precedence: pressed, then hovered, then selected (only when
    // withSelected), then normal.
    if ((flags & CTRL_PRESSED) != 0) {
        float inset = kPressedInset * area.height;
        area.Deflate(inset, inset);
        size *= kPressedScale;
        stateColor = s->colors[GUI_COLOR_TEXT_PRESSED];
    } else if ((flags & CTRL_HOVERED) != 0) {
        stateColor = s->colors[GUI_COLOR_TEXT_HOVER];
    } else if (withSelected && (flags & CTRL_SELECTED) != 0) {
        stateColor = s->colors[GUI_COLOR_TEXT_SELECTED];
    } else {
        stateColor = s->colors[GUI_COLOR_TEXT];
    }
    return true;
}

void cTavik_TEXT_BUTTON::Draw() {
    FreeQuads();
    cLomar_RECT area;
    float size = 0.0f;
    uint32_t stateColor = 0;
    if (!StateLayout(area, size, stateColor, true)) return;
    const sTavik_GUI_STYLE* s = GetStyle();
    if (s->font != nullptr) s->font->DrawText(this, area, text, size, stateColor, alignment, true);
}

cTavik_FRAMED_BUTTON::cTavik_FRAMED_BUTTON(const cLomar_RECT& area, const char16_t* initial, int commandId,
                                           int styleNumber, float size)
    : cTavik_TEXT_BUTTON(area, initial, commandId, styleNumber, size) {}

void cTavik_FRAMED_BUTTON::Draw() {
    FreeQuads();
    cLomar_RECT area;
    float size = 0.0f;
    uint32_t stateColor = 0;
    if (!StateLayout(area, size, stateColor, false)) return;
    // The bar is written before the text so the text quads come after it in the batch.
    BuildBar(area, 0xFFFFFFFF);
    const sTavik_GUI_STYLE* s = GetStyle();
    if (s->font != nullptr) s->font->DrawText(this, area, text, size, stateColor, alignment, true);
}
