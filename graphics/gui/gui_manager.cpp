// The GUI manager: construction, the window tree, the per-frame step, events and focus.
#include "graphics/gui/gui_manager.h"

#include <algorithm>

#include "foundation/app/input.h"
#include "foundation/app/key_map.h"
#include "foundation/app/sound_manager.h"
#include "graphics/gui/control.h"
#include "graphics/gui/font.h"
#include "graphics/gui/window.h"

// Handles the GUI manager's lifetime, its window tree and its frame step. The constructor
// registers the single instance, builds a root window that covers the screen, resets the draw
// order, styles and event queue, and creates a key map. The destructor deletes the root window,
// fonts and key map, and clears the instance only if it still points here. Update runs the focus
// window, then the whole tree with the modal window, then hands queued events to OnCommand and
// moves the cursor. ReleaseControl and ReleaseWindow drop the manager's pointers to objects that
// are going away.
cTavik_GUI_MANAGER* cTavik_GUI_MANAGER::instance = nullptr;
int32_t cTavik_GUI_MANAGER::drawOrder[GUI_DRAW_ORDER_SIZE] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

cTavik_GUI_MANAGER::cTavik_GUI_MANAGER(float width, float height) : screenWidth(width), screenHeight(height) {
    instance = this;
    rootWindow = new cTavik_WINDOW({0.0f, 0.0f, width, height}, WND_FLAG_1 | WND_ROOT_LIKE | WND_ACTIVE, 0);
    // The static draw order is cleared again here, so a second manager starts without the
    // materials of an earlier one.
    std::fill(drawOrder, drawOrder + GUI_DRAW_ORDER_SIZE, -1);
    for (sTavik_GUI_STYLE& style : styles) {
        style.material = -1;
        style.font = nullptr;
    }
    ClearGuiEvents(events, GUI_EVENT_COUNT);
    keyMap = new cLomar_KEY_MAP(cLomar_KEY_MAP::LAYOUT_DEFAULT);
}

cTavik_GUI_MANAGER::~cTavik_GUI_MANAGER() {
    delete rootWindow;
    rootWindow = nullptr;
    focusControl = nullptr;
    focusWindow = modalWindow = nullptr;
    for (cTavik_FONT*& font : fonts) {
        delete font;
        font = nullptr;
    }
    delete keyMap;
    keyMap = nullptr;
    if (instance == this) instance = nullptr;
}

cTavik_GUI_MANAGER* cTavik_GUI_MANAGER::Get() { return instance; }

void cTavik_GUI_MANAGER::OnCommand(int, intptr_t, intptr_t) {}

bool cTavik_GUI_MANAGER::AddControl(cTavik_CONTROL* control) { return rootWindow->AddControl(control); }
bool cTavik_GUI_MANAGER::AddWindow(cTavik_WINDOW* window) { return rootWindow->AddWindow(window); }
void cTavik_GUI_MANAGER::RemoveControl(cTavik_CONTROL* control) { rootWindow->DeleteControl(control); }
bool cTavik_GUI_MANAGER::RemoveWindow(cTavik_WINDOW* window) { return rootWindow->RemoveWindow(window); }

void cTavik_GUI_MANAGER::Reset() {
    rootWindow->DeleteWindows();
    rootWindow->DeleteControls();
    focusControl = nullptr;
    focusWindow = nullptr;
}

bool cTavik_GUI_MANAGER::Update() {
    bool handled = false;
    // The focus window is updated first, and once more within the tree.
    if (focusWindow != nullptr) focusWindow->Update(&handled, nullptr);
    rootWindow->Update(&handled, modalWindow);
    // Events posted during this frame's updates reach OnCommand in the same frame.
    DeliverEvents();
    if (cursorCreated && cursorShown) UpdateCursor();
    return true;
}

void cTavik_GUI_MANAGER::DeliverEvents() {
    DeliverGuiEvents(events, GUI_EVENT_COUNT,
                     [this](int id, intptr_t code, intptr_t param) { OnCommand(id, code, param); });
}

void cTavik_GUI_MANAGER::UpdateCursor() {
    cOrlen_SOUND_MANAGER* sound = cOrlen_SOUND_MANAGER::GetInstance();
    // The sound plays only at state 1, while MoveCursor treats any positive state as held.
    if (clickSound != -1 && sound != nullptr && cOrlen_INPUT::GetState(MOUSE_BUTTON0) == 1)
        sound->Play2D(clickSound, 127, 0);
    MoveCursor(cOrlen_INPUT::GetState(MOUSE_X), cOrlen_INPUT::GetState(MOUSE_Y));
}

void cTavik_GUI_MANAGER::Render() {
    rootWindow->Render();
    if (cursorShown) DrawCursor();
}

bool cTavik_GUI_MANAGER::PostEvent(int id, intptr_t code, intptr_t param) {
    return PostGuiEvent(events, GUI_EVENT_COUNT, id, code, param);
}

void cTavik_GUI_MANAGER::SetFocus(cTavik_CONTROL* control, cTavik_WINDOW* window, bool on) {
    // The current focus is cleared when new focus is set and when the focused control asks to lose
    // it; a request to unfocus some other control leaves the focus unchanged.
    if ((focusControl != nullptr && on) || (control != nullptr && control == focusControl)) {
        cTavik_CONTROL* old = focusControl;
        focusControl = nullptr;
        focusWindow = nullptr;
        if (old != nullptr) {
            old->OnFocus(false);
            old->SetFlags(CTRL_FOCUS, false);
        }
    }
    if (on && control != nullptr) {
        focusControl = control;
        control->OnFocus(true);
        control->SetFlags(CTRL_FOCUS, true);
        focusWindow = window;
    }
}

void cTavik_GUI_MANAGER::ReleaseControl(cTavik_CONTROL* control) {
    // Only the pointer is dropped; the control's focus flag and OnFocus are left untouched.
    if (focusControl == control) focusControl = nullptr;
}

void cTavik_GUI_MANAGER::ReleaseWindow(cTavik_WINDOW* window) {
    if (focusWindow == window) focusWindow = nullptr;
    if (modalWindow == window) modalWindow = nullptr;
}

void cTavik_GUI_MANAGER::SetClickSound(int index, int soundSlot) {
    if (index == 0) clickSound = soundSlot;
}

void cTavik_GUI_MANAGER::SetKeyboardLayout(int layout) { keyMap->SetLayout(layout); }
