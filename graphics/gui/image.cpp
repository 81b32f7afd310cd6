/*
 * Draws one textured quad for an image control and for its button variant. cTavik_IMAGE keeps a
 * one-quad list in its style's material, allocated on the first draw and freed whenever the
 * control is not drawable. A selected or pressed image shrinks by a tenth on each side, and a
 * pressed one also has its RGB halved. cTavik_IMAGE_BUTTON picks its colour from the style by
 * state, pressed before hover before selected, and otherwise uses its own colour or the style's
 * normal image colour. It then draws as an image.
 */
#include "graphics/gui/image.h"

#include "graphics/gui/quad_writer.h"

namespace {
constexpr float kShrink = 0.1f;  // of width and height, on each side
}  // namespace

cTavik_IMAGE::cTavik_IMAGE(const cLomar_RECT& area, int styleNumber, float u, float v, float du, float dv)
    : cTavik_CONTROL(area, styleNumber), u0(u), v0(v), u1(u + du), v1(v + dv) {}

void cTavik_IMAGE::SetColor(uint32_t argb) {
    color = argb;
    flags |= CTRL_REDRAW;
}

void cTavik_IMAGE::SetColorBytes(int r, int g, int b, int a) {
    SetColor(uint32_t(a & 255) << 24 | uint32_t(r & 255) << 16 | uint32_t(g & 255) << 8 | uint32_t(b & 255));
}

void cTavik_IMAGE::Draw() {
    if ((flags & CTRL_DRAWABLE) == 0) {
        FreeQuadList(listKey);
        listKey = -1;
        return;
    }
    const sTavik_GUI_STYLE* s = GetStyle();
    if (listKey == -1) listKey = AllocQuads(s != nullptr ? s->material : -1, 4, 6);
    cTavik_QUAD_WRITER* writer = LockQuadList(listKey);
    if (writer == nullptr) return;
    cLomar_RECT area = GetBatchRect();
    // A 100 by 50 area loses 10 and 5 on each side, leaving 80 by 40.
    if ((flags & (CTRL_SELECTED | CTRL_PRESSED)) != 0) area.Deflate(kShrink * area.width, kShrink * area.height);
    uint32_t drawColor = color;
    // 0xFF804020 becomes 0xFF402010; the mask stops bits crossing channels, and alpha is kept.
    if ((flags & CTRL_PRESSED) != 0) drawColor = (color & 0xFF000000) | ((color >> 1) & 0x007F7F7F);
    writer->AddPackedQuad(area, u0, v0, u1, v1, drawColor);
    UnlockQuads();
}

cTavik_IMAGE_BUTTON::cTavik_IMAGE_BUTTON(const cLomar_RECT& area, int commandId, int styleNumber, float u, float v,
                                         float du, float dv)
    : cTavik_IMAGE(area, styleNumber, u, v, du, dv) {
    id = commandId;
    flags &= ~CTRL_PASSIVE;
}

void cTavik_IMAGE_BUTTON::SetOwnColor(uint32_t argb, bool on) {
    ownColor = argb;
    useOwnColor = on;
    flags |= CTRL_REDRAW;
}

void cTavik_IMAGE_BUTTON::Draw() {
    if (const sTavik_GUI_STYLE* s = GetStyle()) {
        if ((flags & CTRL_PRESSED) != 0) {
            color = s->colors[GUI_COLOR_IMAGE_PRESSED];
        } else if ((flags & CTRL_HOVERED) != 0) {
            color = s->colors[GUI_COLOR_IMAGE_HOVER];
        } else if ((flags & CTRL_SELECTED) != 0) {
            color = s->colors[GUI_COLOR_TEXT_SELECTED];
        } else {
            color = useOwnColor ? ownColor : s->colors[GUI_COLOR_IMAGE];
        }
    }
    cTavik_IMAGE::Draw();
}
