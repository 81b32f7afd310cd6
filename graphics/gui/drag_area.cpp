// The drag area and the click area: invisible controls that report the mouse.
#include "graphics/gui/drag_area.h"

#include "foundation/app/input.h"

cTavik_DRAG_AREA::cTavik_DRAG_AREA(const cLomar_RECT& area, int commandId) : cTavik_CONTROL(area, commandId, 0) {
    flags = (flags & ~CTRL_DRAWABLE) | CTRL_ACT_ON_PRESS;
}

// A press starts a drag only over a hovered area. It takes focus and records the mouse as the
// baseline, so the first delta is measured from the press point. Later calls with the button held
// report deltas and return true. Releasing drops focus and the pressed flag.
bool cTavik_DRAG_AREA::OnMouse(intptr_t& code, intptr_t& param) {
    if (cOrlen_INPUT::GetState(MOUSE_BUTTON0) > 0) {
        if ((flags & CTRL_PRESSED) != 0) {
            FillEvent(code, param);
            return true;
        }
        if ((flags & CTRL_HOVERED) != 0) {
            SetFocus(true);
            lastX = cOrlen_INPUT::GetState(MOUSE_X);
            lastY = cOrlen_INPUT::GetState(MOUSE_Y);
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

void cTavik_DRAG_AREA::FillEvent(intptr_t& code, intptr_t& param) {
    const int32_t x = cOrlen_INPUT::GetState(MOUSE_X), y = cOrlen_INPUT::GetState(MOUSE_Y);
    // These are deltas since the previous report, after which the baseline moves: last (100, 50)
    // with the mouse at (104, 47) gives code 4 and param -3.
    code = x - lastX;
    param = y - lastY;
    lastX = x;
    lastY = y;
}

cTavik_CLICK_AREA::cTavik_CLICK_AREA(const cLomar_RECT& area, int commandId, bool left, bool right)
    : cTavik_CONTROL(area, commandId, 0), leftEnabled(left), rightEnabled(right) {
    flags = (flags & ~(CTRL_DRAWABLE | CTRL_PASSIVE)) | CTRL_ACT_ON_PRESS;
}

bool cTavik_CLICK_AREA::OnMouse(intptr_t& code, intptr_t& param) {
    leftHeld = cOrlen_INPUT::GetState(MOUSE_BUTTON0) > 0;
    rightHeld = cOrlen_INPUT::GetState(MOUSE_BUTTON1) > 0;
    if (!((leftEnabled && leftHeld) || (rightEnabled && rightHeld))) return false;
    FillEvent(code, param);
    return true;
}

void cTavik_CLICK_AREA::FillEvent(intptr_t& code, intptr_t& param) {
    // Left only gives 1, right only gives 0x10000, and both give 0x10001.
    code = intptr_t(rightHeld) << 16 | intptr_t(leftHeld);
    const int32_t x = cOrlen_INPUT::GetState(MOUSE_X), y = cOrlen_INPUT::GetState(MOUSE_Y);
    // x = 300 and y = 200 give 0x00C8012C; x keeps only its low 16 bits.
    param = intptr_t(int32_t(uint32_t(y) << 16 | (uint32_t(x) & 0xFFFFu)));
}
