#pragma once
#include "graphics/gui/control.h"

// A slider: a track and a thumb that is dragged along it. Its value runs 0..total - page with the
// thumb offset 0..maximum offset (pixels along the bar); all arithmetic is float, truncated.
class cTavik_SCROLLBAR : public cTavik_CONTROL {
public:
    cTavik_SCROLLBAR(const cLomar_RECT& rect, int id, int style, float thumbSize, bool horizontal);

    void Draw() override;
    bool HitTest(float x, float y) override;  // the thumb only
    bool OnMouse(intptr_t& code, intptr_t& param) override;

    // Value 0 and a thumb sized to page / total of the bar (at most the whole bar).
    void SetRange(int total, int page);
    void StepUp();
    void StepDown();
    void UpdateThumb();  // offset from value
    void UpdateValue();  // value from offset
    int GetValue() const { return value; }
    int GetOffset() const { return thumbOffset; }
    const cLomar_RECT& GetThumbRect() const { return thumb; }
    void SetColor(uint32_t argb) {
        color = argb;
        flags |= CTRL_REDRAW;
    }

private:
    void DrawTrack(class cTavik_QUAD_WRITER* writer, const sTavik_GUI_STYLE& s, const cLomar_RECT& bar);
    void DrawThumb(class cTavik_QUAD_WRITER* writer, const sTavik_GUI_STYLE& s, const cLomar_RECT& bar);

    cLomar_RECT thumb;  // relative to the bar
    bool horizontal;
    int32_t thumbOffset = 0, minimumOffset = 0, maximumOffset = 0;
    int32_t grabX = 0, grabY = 0;
    int32_t listKey = -1;
    int32_t page = 0, value = 0, total = 0;
    uint32_t color = 0xFFFFFFFF;
};
