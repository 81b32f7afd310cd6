// A window's nine-piece frame, its decorations (caption drag area, caption label, close button)
// and its caption text.
#include "graphics/gui/drag_area.h"
#include "graphics/gui/image.h"
#include "graphics/gui/label.h"
#include "graphics/gui/quad_writer.h"
#include "graphics/gui/window.h"

namespace {

// Caption colours depend on WND_ACTIVE; the frame pieces carry alpha 0xEF.
constexpr uint32_t kActiveCaptionColor = 0xFFFFFFFF;
constexpr uint32_t kInactiveCaptionColor = 0xFFDFDFDF;
constexpr uint32_t kFrameColor = 0xEFFFFFFF;
// Example: a caption text size of 20 deflates the label's rectangle by 6 horizontally.
constexpr float kCaptionInset = 0.3f;  // of the caption text size, on each side

// Rows of the frame: left, middle and right frame numbers.
const int kRows[4][3] = {
    {GUI_FRAME_CAPTION_LEFT, GUI_FRAME_CAPTION_MIDDLE, GUI_FRAME_CAPTION_RIGHT},
    {GUI_FRAME_TOP_LEFT, GUI_FRAME_TOP, GUI_FRAME_TOP_RIGHT},
    {GUI_FRAME_LEFT, GUI_FRAME_BODY, GUI_FRAME_RIGHT},
    {GUI_FRAME_BOTTOM_LEFT, GUI_FRAME_BOTTOM, GUI_FRAME_BOTTOM_RIGHT},
};

}  // namespace

void cTavik_WINDOW::BuildFrame() {
    // Root-like and embedded windows have no frame of their own.
    if ((flags & (WND_ROOT_LIKE | WND_EMBEDDED)) != 0) return;
    const sTavik_GUI_STYLE* s = GetStyle();
    if (s == nullptr) return;
    // 36 vertices and 54 indices hold nine quads of 4 vertices and 6 indices each: three rows of
    // three pieces.
    AllocFrameQuads(36, 54);
    cTavik_QUAD_WRITER* writer = LockFrameQuads();
    if (writer == nullptr) return;
    const bool caption = (flags & WND_CAPTION) != 0;
    float y = 0.0f;
    for (int row = 0; row < 4; ++row) {
        // With a caption, row 0 replaces the top row (row 1); without one, row 0 is skipped.
        if ((row == 0 && !caption) || (row == 1 && caption)) continue;
        const int* frame = kRows[row];
        const uint32_t color =
            row == 0 ? ((flags & WND_ACTIVE) != 0 ? kActiveCaptionColor : kInactiveCaptionColor) : kFrameColor;
        const float leftWidth = s->FrameWidth(frame[0]), rightWidth = s->FrameWidth(frame[2]);
        // The middle row stretches down to the bottom row. Example: height 300, a 24-pixel caption
        // row and an 8-pixel bottom row give 268.
        const float height =
            row == 2 ? rect.height - y - s->FrameHeight(GUI_FRAME_BOTTOM_LEFT) : s->FrameHeight(frame[0]);
        const sTavik_GUI_FRAME& l = s->frames[frame[0]];
        const sTavik_GUI_FRAME& m = s->frames[frame[1]];
        const sTavik_GUI_FRAME& r = s->frames[frame[2]];
        writer->AddQuad(0.0f, y, leftWidth, height, l.u0, l.v0, l.u1, l.v1, color);
        writer->AddQuad(rect.width - rightWidth, y, rightWidth, height, r.u0, r.v0, r.u1, r.v1, color);
        const float space = rect.width - leftWidth - rightWidth;
        if (space < 0.0f) {
            // A zero-sized quad keeps the count at nine, matching what AllocFrameQuads reserved.
            writer->AddQuad(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, color);
        } else {
            const float piece = s->FrameWidth(frame[1]);
            // When the space is narrower than the piece, u1 is scaled by space / piece. Example:
            // space 32 and piece 64 halve u1.
            const float u1 = space < piece ? m.u1 * space / piece : m.u1;
            writer->AddQuad(leftWidth, y, space, height, m.u0, m.v0, u1, m.v1, color);
        }
        y += height;
    }
    UnlockFrameQuads();
}

void cTavik_WINDOW::CreateDecorations() {
    // Without any of these flags, no decoration controls are added.
    if ((flags & (WND_CAPTION | WND_CAPTION_TEXT | WND_CLOSE_BUTTON)) == 0) return;
    const sTavik_GUI_STYLE* s = GetStyle();
    if (s == nullptr) return;
    cLomar_RECT caption(0.0f, 0.0f, rect.width, s->captionHeight);
    if ((flags & WND_CLOSE_BUTTON) != 0) {
        const float c = s->FrameWidth(GUI_FRAME_CLOSE);
        const sTavik_GUI_FRAME& f = s->frames[GUI_FRAME_CLOSE];
        // The close button is a square c wide, placed at the top right inside closeRightMargin.
        AddControl(new cTavik_IMAGE_BUTTON({rect.width - c - s->closeRightMargin, s->closeTop, c, c}, GUI_ID_CLOSE,
                                           style, f.u0, f.v0, f.u1 - f.u0, f.v1 - f.v0));
        // The caption is shortened so the drag area and label stop before the close button.
        caption.width = rect.width - c - s->closeRightMargin;
    }
    // Events raised with GUI_ID_MOVE reach OnEvent, which moves the window.
    if ((flags & WND_CAPTION) != 0) AddControl(new cTavik_DRAG_AREA(caption, GUI_ID_MOVE));
    if ((flags & WND_CAPTION_TEXT) != 0) {
        caption.Deflate(kCaptionInset * s->captionTextSize, 0.0f);
        auto* label = new cTavik_LABEL(caption, GUI_ID_CAPTION, style, s->captionTextSize);
        label->SetAlignment(GUI_ALIGN_CENTRE, true);
        label->SetColor(s->colors[GUI_COLOR_CAPTION]);
        AddControl(label);
    }
}

void cTavik_WINDOW::SetCaption(const char16_t* text, int alignment) {
    // The cast returns null when no control with GUI_ID_CAPTION exists or it is not a label, so
    // the call then does nothing.
    auto* label = dynamic_cast<cTavik_LABEL*>(FindControl(GUI_ID_CAPTION));
    if (label == nullptr) return;
    label->SetText(text);
    label->SetAlignment(alignment, true);
}
