// How a control turns the mouse and its hotkey into events.
#include "foundation/app/input.h"
#include "graphics/gui/control.h"
#include "graphics/gui/gui_event.h"

// Code is set before FillEvent runs, so an override of FillEvent can replace it or fill param.
// AfterEvent runs once the pair is complete. The result is always true, so callers can return it
// directly.
bool cTavik_CONTROL::RaiseEvent(intptr_t& code, intptr_t& param, intptr_t eventCode) {
    code = eventCode;
    FillEvent(code, param);
    AfterEvent();
    return true;
}

bool cTavik_CONTROL::OnMouse(intptr_t& code, intptr_t& param) {
    bool raised = false;
    // A state of zero or below means the button is up. A pressed control raises its click now
    // unless it acts on press, then drops the pressed flag and asks for a redraw.
    if (cOrlen_INPUT::GetState(MOUSE_BUTTON0) <= 0) {
        if ((flags & CTRL_PRESSED) == 0) return false;
        if ((flags & CTRL_ACT_ON_PRESS) == 0) raised = RaiseEvent(code, param, GUI_EVENT_CLICK);
        flags = (flags & ~CTRL_PRESSED) | CTRL_REDRAW;
        return raised;
    }
    if (cOrlen_INPUT::GetState(MOUSE_DOUBLECLICK) == 1 && (flags & CTRL_DOUBLE_CLICK) != 0) {
        raised = RaiseEvent(code, param, GUI_EVENT_DOUBLE_CLICK);
    } else if ((flags & CTRL_ACT_ON_PRESS) != 0) {
        raised = RaiseEvent(code, param, GUI_EVENT_CLICK);
    }
    if ((flags & CTRL_PRESSED) == 0) flags |= CTRL_PRESSED | CTRL_REDRAW;
    return raised;
}

bool cTavik_CONTROL::OnHotkey(intptr_t& code, intptr_t& param) {
    if (hotkey == -1) return false;
    // Act-on-press controls fire when the key goes down, the others when it is released; the key
    // is consumed only when it fires.
    if ((flags & CTRL_ACT_ON_PRESS) != 0) {
        if (!cOrlen_INPUT::WasKeyPressed(hotkey)) return false;
        cOrlen_INPUT::ConsumePressedKey(hotkey);
    } else {
        if (!cOrlen_INPUT::WasKeyReleased(hotkey)) return false;
        cOrlen_INPUT::ConsumeReleasedKey(hotkey);
    }
    return RaiseEvent(code, param, GUI_EVENT_HOTKEY);
}
