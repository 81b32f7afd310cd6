/*
 * Holds a passive, owned UTF-16 string and draws it through the style's font. Every setter except
 * SetAlignment marks the control for redraw.
 */
#include "graphics/gui/label.h"

#include "graphics/gui/font.h"
#include "graphics/gui/gui_text.h"

cTavik_LABEL::cTavik_LABEL(const cLomar_RECT& area, int commandId, int styleNumber, float size)
    : cTavik_CONTROL(area, commandId, styleNumber), textSize(size) {
    flags |= CTRL_PASSIVE;
}

cTavik_LABEL::cTavik_LABEL(const cLomar_RECT& area, int styleNumber, const char16_t* initial, float size, int align)
    : cTavik_CONTROL(area, 0, styleNumber), alignment(align), textSize(size) {
    flags |= CTRL_PASSIVE;
    SetText(initial);
}

cTavik_LABEL::~cTavik_LABEL() { delete[] text; }

void cTavik_LABEL::SetText(const char16_t* value) {
    flags |= CTRL_REDRAW;
    if (value == nullptr) {
        delete[] text;
        text = nullptr;
        textCapacity = 0;
        return;
    }
    const size_t length = Utf16Length(value);
    // The buffer only grows. For example, with capacity 10, "abc" needs 4 characters and reuses
    // the 10-character buffer.
    if (size_t(textCapacity) < length + 1) {
        // The new buffer is allocated before the old one is freed, so the old text is still in
        // place if new throws.
        char16_t* larger = new char16_t[length + 1];
        delete[] text;
        text = larger;
        textCapacity = int32_t(length + 1);
    }
    Utf16Copy(text, size_t(textCapacity), value);
}

void cTavik_LABEL::SetTextSize(float size) {
    textSize = size;
    flags |= CTRL_REDRAW;
}

void cTavik_LABEL::SetColor(uint32_t argb) {
    color = argb;
    flags |= CTRL_REDRAW;
}

void cTavik_LABEL::SetColorBytes(int r, int g, int b, int a) {
    // Packs the low byte of each argument as A, R, G, B. For example, (255, 0, 0, 128) gives
    // 0x80FF0000.
    SetColor(uint32_t(a & 255) << 24 | uint32_t(r & 255) << 16 | uint32_t(g & 255) << 8 | uint32_t(b & 255));
}

void cTavik_LABEL::SetAlignment(int value, bool centreVertically) {
    alignment = value;
    verticalCentre = centreVertically;
}

void cTavik_LABEL::Draw() {
    // A hidden label frees its quads first, then draws nothing.
    FreeQuads();
    const sTavik_GUI_STYLE* s = GetStyle();
    // A missing style, font or text leaves the label with no quads, because they were freed just
    // above.
    if (!IsShown() || s == nullptr || s->font == nullptr || text == nullptr) return;
    s->font->DrawText(this, GetBatchRect(), text, textSize, color, alignment, verticalCentre);
}
