// Fonts, style settings and the draw order of the GUI manager.
#include <algorithm>

#include "foundation/base/errors.h"
#include "graphics/gui/font.h"
#include "graphics/gui/gui_manager.h"

namespace {

// Manages font slots, style settings and the shared draw order. Each style setter checks the style
// index and its own sub-index and silently ignores bad ones. SetStyleFrame also needs the style's
// material size to be set first, because it divides texel values by it. A font takes the first
// empty slot of ten and adds each of its page materials to the foreground end of the draw order.
// The draw order is a static array of ten materials, where -1 marks a free entry and no material
// appears twice.
bool ValidStyle(int style) { return style >= 0 && style < GUI_STYLE_COUNT; }

}  // namespace

int cTavik_GUI_MANAGER::LoadFont(const char* fileName) {
    for (int slot = 0; slot < GUI_FONT_COUNT; ++slot) {
        if (fonts[slot] != nullptr) continue;
        fonts[slot] = new cTavik_FONT(fileName);
        // Every page whose material exists joins, also behind a page that failed.
        for (int page = 0; page < FONT_PAGE_COUNT; ++page) {
            int material = fonts[slot]->GetPageMaterial(page);
            if (material != -1) AddToDrawOrder(material, true);
        }
        return slot;
    }
    return -1;
}

cTavik_FONT* cTavik_GUI_MANAGER::GetFont(int slot) const {
    return slot >= 0 && slot < GUI_FONT_COUNT ? fonts[slot] : nullptr;
}

sTavik_GUI_STYLE* cTavik_GUI_MANAGER::GetStyle(int n) { return ValidStyle(n) ? &styles[n] : nullptr; }

void cTavik_GUI_MANAGER::SetStyleFont(int style, int fontSlot, float size) {
    if (!ValidStyle(style) || fontSlot < 0 || fontSlot >= GUI_FONT_COUNT) return;
    // The style keeps the font pointer, not the slot number.
    styles[style].font = fonts[fontSlot];
    styles[style].textSize = size;
}

void cTavik_GUI_MANAGER::SetStyleColor(int style, int colorId, int r, int g, int b, int a) {
    if (!ValidStyle(style) || colorId < 0 || colorId >= GUI_COLOR_COUNT) return;
    // r 255, g 128, b 0 and a 300 give 0x2CFF8000, since 300 & 255 is 44.
    styles[style].colors[colorId] =
        uint32_t(a & 255) << 24 | uint32_t(r & 255) << 16 | uint32_t(g & 255) << 8 | uint32_t(b & 255);
}

void cTavik_GUI_MANAGER::SetStyleFrame(int style, int frameId, float u, float v, float w, float h) {
    if (!ValidStyle(style) || frameId < 0 || frameId >= GUI_FRAME_COUNT) return;
    const float s = styles[style].materialSize;
    if (!(s > 0.0f)) return;  // no material size yet: texels cannot become texture coordinates
    // A material size of 256 with u 64, v 0, w 32 and h 16 gives 0.25, 0, 0.375 and 0.0625.
    styles[style].frames[frameId] = {u / s, v / s, (u + w) / s, (v + h) / s};
}

void cTavik_GUI_MANAGER::SetStyleCaption(int style, float barHeight, float textSize, float closeRightMargin,
                                         float closeTop) {
    if (!ValidStyle(style)) return;
    sTavik_GUI_STYLE& s = styles[style];
    s.captionHeight = barHeight;
    s.captionTextSize = textSize;
    s.closeRightMargin = closeRightMargin;
    s.closeTop = closeTop;
}

void cTavik_GUI_MANAGER::SetStyleClientBorder(int style, float left, float right, float top, float bottom) {
    if (!ValidStyle(style)) return;
    sTavik_GUI_STYLE& s = styles[style];
    s.borderLeft = left;
    s.borderRight = right;
    s.borderTop = top;
    s.borderBottom = bottom;
}

void cTavik_GUI_MANAGER::SetStyleMaterial(int style, int material, float size, bool foreground) {
    if (!ValidStyle(style)) return;
    styles[style].material = material;
    styles[style].materialSize = size;
    // A material of -1 is not added to the draw order.
    AddToDrawOrder(material, foreground);
}

void cTavik_GUI_MANAGER::AddToDrawOrder(int material, bool foreground) {
    int32_t* end = drawOrder + GUI_DRAW_ORDER_SIZE;
    if (material == -1 || std::find(drawOrder, end, material) != end) return;
    // A foreground material takes the first free entry, so it draws after every material before
    // it.
    if (foreground) {
        int32_t* slot = std::find(drawOrder, end, -1);
        if (slot == end) {
            LogToFile("GUI draw order full: material %d is not drawn", material);
            return;
        }
        *slot = material;
        return;
    }
    if (drawOrder[GUI_DRAW_ORDER_SIZE - 1] != -1)
        LogToFile("GUI draw order full: material %d is no longer drawn", int(drawOrder[GUI_DRAW_ORDER_SIZE - 1]));
    // A background material goes to the front and shifts the rest back one place; when the array
    // is full, the last entry falls off.
    std::copy_backward(drawOrder, end - 1, end);
    drawOrder[0] = material;
}
