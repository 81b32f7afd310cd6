#pragma once
#include <cstdint>

// One GUI event: the command id of the control or window that raised it, and its code and param.
// Code and param are pointer-sized: the file selector passes the address of its path and event 111
// the window that closed.
struct sTavik_GUI_EVENT {
    int32_t id;
    intptr_t code;  // 0 click, 2 double click, 3 hotkey, or a value of the raising control
    intptr_t param;
    bool pending;  // true while the entry holds an event
};

// Event codes of the controls' base behaviour.
constexpr intptr_t GUI_EVENT_CLICK = 0;
constexpr intptr_t GUI_EVENT_DOUBLE_CLICK = 2;
constexpr intptr_t GUI_EVENT_HOTKEY = 3;

// Window event ids: 0 move (code dx, param dy), 1 close, 111 a child window has closed.
constexpr int GUI_ID_MOVE = 0;
constexpr int GUI_ID_CLOSE = 1;
constexpr int GUI_ID_CAPTION = 2;  // id of the caption label (no event)
constexpr int GUI_ID_CHILD_CLOSED = 111;

// Puts the event into the first free of `count` entries; false (dropped) when all are pending.
bool PostGuiEvent(sTavik_GUI_EVENT* events, int count, int id, intptr_t code, intptr_t param);
// Frees every entry.
void ClearGuiEvents(sTavik_GUI_EVENT* events, int count);

// Hands each pending entry, in index order, to handle(id, code, param) and only then frees it, so
// that an event the handler posts lands in another entry: in one not yet visited it arrives in
// this same pass, in one already visited it waits for the next.
template <typename Handler>
void DeliverGuiEvents(sTavik_GUI_EVENT* events, int count, Handler handle) {
    for (int i = 0; i < count; ++i) {
        if (!events[i].pending) continue;
        handle(events[i].id, events[i].code, events[i].param);
        events[i].pending = false;
    }
}
