// The framed-button bar and the nine-piece box, built from the style's frames.
#include "graphics/gui/control.h"
#include "graphics/gui/quad_writer.h"

namespace {

// A piece stretched over (x, y, w, h) with its frame's whole texture rectangle.
void Piece(cTavik_QUAD_WRITER* writer, const sTavik_GUI_STYLE& style, int frame, float x, float y, float w, float h,
           uint32_t color) {
    const sTavik_GUI_FRAME& f = style.frames[frame];
    writer->AddQuad(x, y, w, h, f.u0, f.v0, f.u1, f.v1, color);
}

// A row of three pieces: left at x, right ending at x + width - 1, the middle from middleStart to
// the right piece, or a zero quad at x = 0 when the ends do not fit.
void Row(cTavik_QUAD_WRITER* writer, const sTavik_GUI_STYLE& style, const int frames[3], const cLomar_RECT& area,
         float y, float height, float middleStart, bool fits, uint32_t color) {
    const float leftWidth = style.FrameWidth(frames[0]), rightWidth = style.FrameWidth(frames[2]);
    const float rightX = area.x + area.width - 1.0f - rightWidth;
    Piece(writer, style, frames[0], area.x, y, leftWidth, height, color);
    if (fits) {
        Piece(writer, style, frames[1], middleStart, y, rightX - middleStart, height, color);
    } else {
        writer->AddQuad(0.0f, y, 0.0f, height, 0.0f, 0.0f, 0.0f, 0.0f, color);
    }
    Piece(writer, style, frames[2], rightX, y, rightWidth, height, color);
}

}  // namespace

int32_t cTavik_CONTROL::BuildBar(const cLomar_RECT& area, uint32_t color) {
    const sTavik_GUI_STYLE* s = GetStyle();
    if (s == nullptr) return -1;
    int32_t key = AllocQuads(s->material, 12, 18);
    cTavik_QUAD_WRITER* writer = LockQuadList(key);
    if (writer == nullptr) return key;
    static const int kBar[3] = {GUI_FRAME_BAR_LEFT, GUI_FRAME_BAR_MIDDLE, GUI_FRAME_BAR_RIGHT};
    const float leftWidth = s->FrameWidth(kBar[0]);
    Row(writer, *s, kBar, area, area.y, area.height, area.x + leftWidth,
        leftWidth + s->FrameWidth(kBar[2]) <= area.width, color);
    UnlockQuads();
    return key;
}

int32_t cTavik_CONTROL::BuildBox(const cLomar_RECT& area, uint32_t color, int32_t key) {
    const sTavik_GUI_STYLE* s = GetStyle();
    if (s == nullptr) return key;
    if (key == -1) key = AllocQuads(s->material, 36, 54);
    cTavik_QUAD_WRITER* writer = LockQuadList(key);
    if (writer == nullptr) return key;
    static const int kTop[3] = {GUI_FRAME_BOX_TOP_LEFT, GUI_FRAME_BOX_TOP, GUI_FRAME_BOX_TOP_RIGHT};
    static const int kBottom[3] = {GUI_FRAME_BOX_BOTTOM_LEFT, GUI_FRAME_BOX_BOTTOM, GUI_FRAME_BOX_BOTTOM_RIGHT};
    static const int kMiddle[3] = {GUI_FRAME_BOX_LEFT, GUI_FRAME_BOX_CENTRE, GUI_FRAME_BOX_RIGHT};
    const float topHeight = s->FrameHeight(GUI_FRAME_BOX_TOP_LEFT);
    const float bottomHeight = s->FrameHeight(GUI_FRAME_BOX_BOTTOM_LEFT);
    // The bottom and middle rows start their middle pieces where the top row's does.
    const float middleStart = area.x + s->FrameWidth(GUI_FRAME_BOX_TOP_LEFT);
    auto fits = [&](const int frames[3]) { return s->FrameWidth(frames[0]) + s->FrameWidth(frames[2]) <= area.width; };
    Row(writer, *s, kTop, area, area.y, topHeight, middleStart, fits(kTop), color);
    Row(writer, *s, kBottom, area, area.y + area.height - 1.0f - bottomHeight, bottomHeight, middleStart, fits(kBottom),
        color);
    Row(writer, *s, kMiddle, area, area.y + topHeight, area.height - topHeight - bottomHeight, middleStart,
        fits(kMiddle), color);
    UnlockQuads();
    return key;
}
