// The per-frame update of a window: input to controls, hover and press, drawing flagged
// controls, children, closing and activation, and the window's own event queue.
#include "foundation/app/input.h"
#include "graphics/gui/control.h"
#include "graphics/gui/window.h"

namespace {

// The window passes the modal gate: no modal window, the modal window itself, or a popup
// embedded in it (a modal dialog's list box takes input like the dialog).
// Clears a set state bit and marks the control for redrawing.
void ClearState(cTavik_CONTROL* control, uint32_t bit) {
    // Testing first avoids requesting a redraw when the state bit was already clear.
    if (!control->HasFlags(bit)) return;
    control->SetFlags(bit, false);
    control->SetFlags(CTRL_REDRAW, true);
}

// Example: a list box embedded in a modal dialog reaches the dialog and passes. Any non-modal,
// non-embedded window on the way fails.
bool PassesModalGate(const cTavik_WINDOW* window, const cTavik_WINDOW* modal) {
    if (modal == nullptr) return true;
    for (const cTavik_WINDOW* w = window; w != nullptr; w = w->GetParent()) {
        if (w == modal) return true;
        if ((w->GetFlags() & WND_EMBEDDED) == 0) return false;
    }
    return false;
}

}  // namespace

bool cTavik_WINDOW::Update(bool* handled, cTavik_WINDOW* modal) {
    cTavik_GUI_MANAGER* manager = cTavik_GUI_MANAGER::Get();
    const float mouseX = float(cOrlen_INPUT::GetState(MOUSE_X)), mouseY = float(cOrlen_INPUT::GetState(MOUSE_Y));
    const cLomar_RECT screen = GetScreenRect();
    const bool leftHeld = cOrlen_INPUT::GetState(MOUSE_BUTTON0) > 0;
    bool inside = screen.IsInside(mouseX, mouseY);
    bool eventFlag = false;

    // An active root-like window updates its children first, and a child that claims the input
    // makes the root treat the mouse as outside its own controls.
    if ((flags & WND_ROOT_LIKE) != 0 && (flags & WND_ACTIVE) != 0) {
        eventFlag = UpdateChildren(handled, modal);
        if (*handled) inside = false;
    }
    // Children are updated head first, so the active window claims the input before inactive
    // siblings can bring themselves to the front.
    if ((flags & WND_ACTIVE) != 0 && (flags & WND_ROOT_LIKE) == 0 && (HasFocus() || inside)) *handled = true;
    const cTavik_WINDOW* modalNow = manager != nullptr ? manager->GetModalWindow() : nullptr;
    // A left press on an unclaimed, inactive top-level window raises it. The parent's
    // CloseChildren activates it on a later update.
    if ((flags & (WND_EMBEDDED | WND_ROOT_LIKE | WND_ACTIVE)) == 0 && !*handled && leftHeld && inside &&
        PassesModalGate(this, modalNow)) {
        BringToFront();
        *handled = true;
    }
    // This is read before controls are updated, and it stays set until ActivateChild clears it.
    const bool frontRequested = (flags & WND_FRONT) != 0;
    if ((flags & WND_REBUILD_FRAME) != 0) {
        BuildFrame();
        flags &= ~WND_REBUILD_FRAME;
    }
    // Mouse input also needs the pointer inside the window; keys need only activity or the front
    // flag and the modal gate.
    const bool takesInput = (flags & (WND_ACTIVE | WND_FRONT)) != 0 && PassesModalGate(this, modal);
    UpdateControls(mouseX - screen.x, mouseY - screen.y, takesInput && inside, takesInput, frontRequested, eventFlag);
    if ((flags & WND_ROOT_LIKE) == 0) eventFlag = UpdateChildren(handled, modal);
    DeliverEvents();
    return eventFlag;
}

void cTavik_WINDOW::UpdateControls(float localX, float localY, bool takesMouse, bool takesKeys, bool frontRequested,
                                   bool& eventFlag) {
    bool posted = false;
    for (size_t i = 0; i < controls.size(); ++i) {
        cTavik_CONTROL* control = controls[i];
        if (control->HasFlags(CTRL_SHOWN) && !control->HasFlags(CTRL_PASSIVE))
            OfferInput(control, localX, localY, takesMouse, takesKeys, frontRequested, posted);
        // After drawing, only CTRL_REDRAW is cleared.
        if (control->HasFlags(CTRL_REDRAW | CTRL_DRAWABLE)) {
            control->Draw();
            control->SetFlags(CTRL_REDRAW, false);
        }
    }
    if (posted) eventFlag = true;
}

void cTavik_WINDOW::OfferInput(cTavik_CONTROL* control, float localX, float localY, bool takesMouse, bool takesKeys,
                               bool frontRequested, bool& posted) {
    cTavik_GUI_MANAGER* manager = cTavik_GUI_MANAGER::Get();
    intptr_t code = 0, param = 0;
    // While the manager reports focus, only a focus control in an active window gets OnMouse.
    // Every other control loses CTRL_PRESSED and sees no hover or hotkeys.
    if (manager != nullptr && manager->HasFocus()) {
        if ((flags & WND_ACTIVE) != 0 && control->HasFlags(CTRL_FOCUS)) {
            if (control->OnMouse(code, param)) posted = Raise(control, code, param);
        } else {
            ClearState(control, CTRL_PRESSED);
        }
        return;
    }
    const bool hit = control->HitTest(localX, localY);
    if (takesMouse) {
        const bool leftHeld = cOrlen_INPUT::GetState(MOUSE_BUTTON0) > 0;
        // A held button blocks hovering unless the window was just brought to the front, so
        // dragging over a control does not light it.
        if (!control->HasFlags(CTRL_HOVERED) && hit && (!leftHeld || frontRequested))
            control->SetFlags(CTRL_HOVERED | CTRL_REDRAW, true);
        if (hit && control->OnMouse(code, param)) posted = Raise(control, code, param);
    }
    // A hotkey is tried only when the mouse raised nothing.
    if (takesKeys && !posted && control->HasFlags(CTRL_HOTKEY) && control->OnHotkey(code, param))
        posted = Raise(control, code, param);
    // A control loses its press and hover once the mouse is off it or the window stops taking the
    // mouse.
    if (!(takesMouse && hit)) {
        ClearState(control, CTRL_PRESSED);
        ClearState(control, CTRL_HOVERED);
    }
}

// The control's event into this window's queue (dropped when full); the event counts as raised.
bool cTavik_WINDOW::Raise(cTavik_CONTROL* control, intptr_t code, intptr_t param) {
    // PostEvent's result is ignored, so a full queue still counts as raised.
    PostEvent(control->GetId(), code, param);
    return true;
}

bool cTavik_WINDOW::CloseChildren(bool* handled) {
    cTavik_GUI_MANAGER* manager = cTavik_GUI_MANAGER::Get();
    for (size_t i = 0; i < children.size();) {
        cTavik_WINDOW* child = children[i];
        // A child whose CanClose returns false keeps WND_CLOSING and is tried again on every
        // update.
        if ((child->flags & WND_CLOSING) != 0 && child->CanClose()) {
            if (manager != nullptr) manager->ReleaseWindow(child);
            PostEvent(GUI_ID_CHILD_CLOSED, reinterpret_cast<intptr_t>(child), 0);
            // After erasing, i stays the same so the next child is not skipped.
            children.erase(children.begin() + long(i));
            delete child;
            continue;
        }
        // The first child found with WND_FRONT is activated and the scan stops, so children after
        // it are checked for closing on a later update.
        if ((child->flags & WND_FRONT) != 0) {
            ActivateChild(child);
            *handled = true;
            return true;
        }
        ++i;
    }
    return false;
}

bool cTavik_WINDOW::UpdateChildren(bool* handled, cTavik_WINDOW* modal) {
    CloseChildren(handled);
    bool result = false;
    // Update runs before the OR, so every child is updated even once result is true.
    for (size_t i = 0; i < children.size(); ++i) result = children[i]->Update(handled, modal) || result;
    for (size_t i = 0; i < popups.size(); ++i) {
        result = popups[i]->Update(handled, modal) || result;
        // A popup's front flag is cleared after its update, so a front request lasts one update.
        popups[i]->flags &= ~WND_FRONT;
    }
    return result;
}
