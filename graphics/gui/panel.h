#pragma once
#include "graphics/gui/control.h"

// A passive nine-piece box (frames 20-28) over the control's rectangle.
class cTavik_PANEL : public cTavik_CONTROL {
public:
    cTavik_PANEL(const cLomar_RECT& rect, int style) : cTavik_CONTROL(rect, style) {}
    void Draw() override { boxKey = BuildBox(GetBatchRect(), 0xFFFFFFFF, boxKey); }

private:
    int32_t boxKey = -1;
};
