/*
 * Posts an event into the first free entry of a fixed array, dropping it when every entry is
 * pending, and frees all entries on clearing.
 */
#include "graphics/gui/gui_event.h"

bool PostGuiEvent(sTavik_GUI_EVENT* events, int count, int id, intptr_t code, intptr_t param) {
    for (int i = 0; i < count; ++i) {
        if (events[i].pending) continue;
        events[i] = {id, code, param, true};
        return true;
    }
    return false;
}

void ClearGuiEvents(sTavik_GUI_EVENT* events, int count) {
    for (int i = 0; i < count; ++i) events[i] = {0, 0, 0, false};
}
