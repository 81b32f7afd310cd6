/*
 * A thumb that slides over a track, vertical unless built horizontal, mapping an integer value to
 * a pixel thumbOffset within minimumOffset..maximumOffset. SetRange sizes the thumb in proportion
 * to page over total and resets the value to 0. StepUp, StepDown and drags move one side, then
 * UpdateThumb or UpdateValue recomputes the other. OnMouse follows a press from grab to release
 * and reports an event only when the value changes. Draw writes the track and the thumb as six
 * quads into one list.
 */
#include "graphics/gui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "foundation/app/input.h"
#include "graphics/gui/quad_writer.h"

namespace {

// Used only when pressed, to narrow the thumb.
constexpr float kPressedInset = 0.06f;  // of the thumb's width, on each side

// Truncation toward zero that never converts a NaN or an out-of-range value.
int32_t Truncate(float v) {
    // NaN and infinities give 0. The bound is the largest float below 2^31, which keeps the int
    // conversion defined.
    if (!std::isfinite(v)) return 0;
    return int32_t(std::clamp(v, -2147483520.0f, 2147483520.0f));
}

}  // namespace

cTavik_SCROLLBAR::cTavik_SCROLLBAR(const cLomar_RECT& area, int commandId, int styleNumber, float thumbSize,
                                   bool isHorizontal)
    : cTavik_CONTROL(area, commandId, styleNumber),
      thumb((area.width - thumbSize) / 2.0f, 0.0f, thumbSize, thumbSize),
      horizontal(isHorizontal) {
    flags |= CTRL_ACT_ON_PRESS;
    maximumOffset = Truncate(horizontal ? area.width - thumb.width : area.height - thumb.height);
}

void cTavik_SCROLLBAR::SetRange(int newTotal, int newPage) {
    total = newTotal;
    page = newPage;
    value = 0;
    // The ratio is total over page, never below 1. For example, 30 items in 6 rows give 5, so a
    // bar 61 high gets a thumb of 12.2 and maximumOffset int(48.8) = 48. A page of 0 makes the
    // thumb fill the bar.
    float ratio = newPage > 0 ? float(newTotal) / float(newPage) : 1.0f;
    ratio = std::max(ratio, 1.0f);
    if (horizontal) {
        thumb.height = rect.height;
        thumb.width = rect.width / ratio;
        maximumOffset = Truncate(rect.width - thumb.width);
    } else {
        thumb.height = rect.height / ratio;
        maximumOffset = Truncate(rect.height - thumb.height);
    }
    minimumOffset = 0;
    flags |= CTRL_REDRAW;
}

void cTavik_SCROLLBAR::UpdateThumb() {
    const int32_t range = total - page;
    // For example, value 12, range 24 and maximumOffset 48 give an offset of 24.
    thumbOffset = range <= 0 ? 0 : Truncate(float(value) / float(range) * float(maximumOffset));
}

void cTavik_SCROLLBAR::UpdateValue() {
    const int32_t range = total - page;
    // The inverse mapping: thumbOffset 30 with maximumOffset 48 and range 24 gives int(15.0) = 15.
    value = range <= 0 || maximumOffset <= 0 ? 0 : Truncate(float(thumbOffset) / float(maximumOffset) * float(range));
}

void cTavik_SCROLLBAR::StepUp() {
    if (value <= 0) return;
    --value;
    UpdateThumb();
    flags |= CTRL_REDRAW;
}

void cTavik_SCROLLBAR::StepDown() {
    // The upper stop is total - 1.
    if (value >= total - 1) return;
    ++value;
    UpdateThumb();
    flags |= CTRL_REDRAW;
}

bool cTavik_SCROLLBAR::HitTest(float x, float y) {
    // Only the thumb's area counts as a hit, not the rest of the track.
    cLomar_RECT area(rect.x, rect.y, thumb.width, thumb.height);
    if (horizontal) {
        area.x += float(thumbOffset);
    } else {
        area.y += float(thumbOffset);
    }
    return area.IsInside(x, y);
}

bool cTavik_SCROLLBAR::OnMouse(intptr_t& code, intptr_t& param) {
    const int32_t mouseX = cOrlen_INPUT::GetState(MOUSE_X), mouseY = cOrlen_INPUT::GetState(MOUSE_Y);
    if (cOrlen_INPUT::GetState(MOUSE_BUTTON0) > 0) {
        if ((flags & CTRL_PRESSED) != 0) {
            // The grab point is the mouse position minus the offset at the press, so the thumb
            // keeps the same spot under the cursor. For example, an offset of 10 grabbed at y 110
            // stores 100, and moving to 130 gives an offset of 30.
            const int32_t along = horizontal ? mouseX - grabX : mouseY - grabY;
            const int32_t previous = value;
            // The max keeps the clamp's bounds ordered when the thumb is longer than the bar and
            // maximumOffset is negative.
            thumbOffset = std::clamp(along, minimumOffset, std::max(minimumOffset, maximumOffset));
            UpdateValue();
            flags |= CTRL_REDRAW;
            // Movement within one step redraws but sends no event.
            if (value == previous) return false;
            FillEvent(code, param);
            return true;
        }
        // A press starts only on a control that is already hovered.
        if ((flags & CTRL_HOVERED) != 0) {
            SetFocus(true);
            grabX = horizontal ? mouseX - thumbOffset : mouseX;
            grabY = horizontal ? mouseY : mouseY - thumbOffset;
            flags |= CTRL_PRESSED | CTRL_REDRAW;
        }
        return false;
    }
    if ((flags & CTRL_PRESSED) != 0) {
        SetFocus(false);
        flags = (flags & ~CTRL_PRESSED) | CTRL_REDRAW;
    }
    return false;
}

void cTavik_SCROLLBAR::Draw() {
    const sTavik_GUI_STYLE* s = GetStyle();
    if (s == nullptr) return;
    // Allocated once: 24 vertices and 36 indices are six quads, three for the track and three for
    // the thumb.
    if (listKey == -1) listKey = AllocQuads(s->material, 24, 36);
    cTavik_QUAD_WRITER* writer = LockQuadList(listKey);
    // Null when another list is locked or the key is unknown; then nothing is drawn.
    if (writer == nullptr) return;
    const cLomar_RECT bar = GetBatchRect();
    DrawTrack(writer, *s, bar);
    DrawThumb(writer, *s, bar);
    UnlockQuads();
}

void cTavik_SCROLLBAR::DrawTrack(cTavik_QUAD_WRITER* writer, const sTavik_GUI_STYLE& s, const cLomar_RECT& bar) {
    // End pieces keep their texture's aspect at the bar's width.
    auto endHeight = [&](int frame) {
        const sTavik_GUI_FRAME& f = s.frames[frame];
        // An end piece's height keeps its frame's texture aspect at the bar's width. For example,
        // a frame 16 wide and 8 high drawn at width 12 gives 6. A frame of zero width gives 0.
        return f.u1 == f.u0 ? 0.0f : (f.v1 - f.v0) / (f.u1 - f.u0) * bar.width;
    };
    const float topHeight = endHeight(GUI_FRAME_TRACK_TOP), bottomHeight = endHeight(GUI_FRAME_TRACK_BOTTOM);
    const float bottomY = bar.y + bar.height - 1.0f - bottomHeight;
    const sTavik_GUI_FRAME& top = s.frames[GUI_FRAME_TRACK_TOP];
    const sTavik_GUI_FRAME& middle = s.frames[GUI_FRAME_TRACK_MIDDLE];
    const sTavik_GUI_FRAME& bottom = s.frames[GUI_FRAME_TRACK_BOTTOM];
    writer->AddQuad(bar.x, bar.y, bar.width, topHeight, top.u0, top.v0, top.u1, top.v1, color);
    writer->AddQuad(bar.x, bar.y + topHeight, bar.width, bottomY - bar.y - topHeight, middle.u0, middle.v0, middle.u1,
                    middle.v1, color);
    writer->AddQuad(bar.x, bottomY, bar.width, bottomHeight, bottom.u0, bottom.v0, bottom.u1, bottom.v1, color);
}

void cTavik_SCROLLBAR::DrawThumb(cTavik_QUAD_WRITER* writer, const sTavik_GUI_STYLE& s, const cLomar_RECT& bar) {
    cLomar_RECT area(bar.x + thumb.x, bar.y + float(thumbOffset), thumb.width, thumb.height);
    uint32_t thumbColor = s.colors[GUI_COLOR_IMAGE];
    if ((flags & CTRL_PRESSED) != 0) {
        // Pressed, the thumb loses 6 % of its width on each side.
        area.Deflate(kPressedInset * area.width, 0.0f);
        thumbColor = s.colors[GUI_COLOR_IMAGE_PRESSED];
    } else if ((flags & CTRL_HOVERED) != 0) {
        thumbColor = s.colors[GUI_COLOR_IMAGE_HOVER];
    }
    const float topHeight = s.FrameHeight(GUI_FRAME_THUMB_TOP), bottomHeight = s.FrameHeight(GUI_FRAME_THUMB_BOTTOM);
    const float bottomY = area.y + area.height - 1.0f - bottomHeight;
    const float middleHeight = bottomY - area.y - topHeight;
    const float piece = s.FrameHeight(GUI_FRAME_THUMB_MIDDLE);
    // When the middle is shorter than its frame, v1 is scaled by their ratio; for example, a
    // middle of 10 against a piece of 20 halves v1. A longer middle leaves v1 as it is.
    const float vScale = piece > 0.0f ? std::min(1.0f, middleHeight / piece) : 1.0f;
    const sTavik_GUI_FRAME& top = s.frames[GUI_FRAME_THUMB_TOP];
    const sTavik_GUI_FRAME& middle = s.frames[GUI_FRAME_THUMB_MIDDLE];
    const sTavik_GUI_FRAME& bottom = s.frames[GUI_FRAME_THUMB_BOTTOM];
    writer->AddQuad(area.x, area.y, area.width, topHeight, top.u0, top.v0, top.u1, top.v1, thumbColor);
    writer->AddQuad(area.x, area.y + topHeight, area.width, middleHeight, middle.u0, middle.v0, middle.u1,
                    middle.v1 * vScale, thumbColor);
    writer->AddQuad(area.x, bottomY, area.width, bottomHeight, bottom.u0, bottom.v0, bottom.u1, bottom.v1, thumbColor);
}
