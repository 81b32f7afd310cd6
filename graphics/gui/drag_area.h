#pragma once
#include "graphics/gui/control.h"

// An invisible area that reports mouse drags: while the left button is held after a press on it,
// an event every update with code = dx and param = dy since the last one (pixels).
class cTavik_DRAG_AREA : public cTavik_CONTROL {
public:
    cTavik_DRAG_AREA(const cLomar_RECT& rect, int id);
    bool OnMouse(intptr_t& code, intptr_t& param) override;
    void FillEvent(intptr_t& code, intptr_t& param) override;

private:
    int32_t lastX = 0, lastY = 0;
};

// An invisible area that raises an event every update while an enabled button is held over it:
// code = right held << 16 | left held, param = mouse y << 16 | (mouse x & 0xFFFF).
class cTavik_CLICK_AREA : public cTavik_CONTROL {
public:
    cTavik_CLICK_AREA(const cLomar_RECT& rect, int id, bool left, bool right);
    bool OnMouse(intptr_t& code, intptr_t& param) override;
    void FillEvent(intptr_t& code, intptr_t& param) override;

private:
    bool leftEnabled, leftHeld = false, rightEnabled, rightHeld = false;
};
