// Control basics: flags, focus, rectangles and quad lists.
#include "graphics/gui/control.h"

#include <algorithm>

#include "graphics/gui/gui_manager.h"
#include "graphics/gui/window.h"

// Both constructors start drawable, shown and due for a redraw; this one also adds CTRL_PASSIVE
// and sets id 0.
cTavik_CONTROL::cTavik_CONTROL(const cLomar_RECT& area, int styleNumber)
    : flags(CTRL_DRAWABLE | CTRL_PASSIVE | CTRL_REDRAW | CTRL_SHOWN), style(styleNumber), id(0), rect(area) {}

cTavik_CONTROL::cTavik_CONTROL(const cLomar_RECT& area, int commandId, int styleNumber)
    : flags(CTRL_DRAWABLE | CTRL_REDRAW | CTRL_SHOWN), style(styleNumber), id(commandId), rect(area) {}

cTavik_CONTROL::~cTavik_CONTROL() { FreeQuads(); }

bool cTavik_CONTROL::HitTest(float x, float y) { return rect.IsInside(x, y); }

void cTavik_CONTROL::SetFlags(uint32_t bits, bool on) {
    if (on) {
        flags |= bits;
    } else {
        flags &= ~bits;
    }
}

void cTavik_CONTROL::Show(bool on) {
    SetFlags(CTRL_SHOWN, on);
    // Hiding requests a redraw just as showing does.
    flags |= CTRL_REDRAW;
}

void cTavik_CONTROL::SetHotkey(int inputCode, bool on) {
    SetFlags(CTRL_HOTKEY, on);
    // Turning the hotkey off keeps the stored code.
    if (on) hotkey = inputCode;
}

void cTavik_CONTROL::SetFocus(bool on) {
    // Without a manager nothing happens; the manager gets the owner along with the control.
    if (cTavik_GUI_MANAGER* manager = cTavik_GUI_MANAGER::Get()) manager->SetFocus(this, owner, on);
}

sTavik_GUI_STYLE* cTavik_CONTROL::GetStyle() const {
    cTavik_GUI_MANAGER* manager = cTavik_GUI_MANAGER::Get();
    return manager != nullptr ? manager->GetStyle(style) : nullptr;
}

cLomar_RECT cTavik_CONTROL::GetScreenRect() const {
    cLomar_RECT screen = rect;
    if (owner != nullptr) {
        cLomar_RECT ownerRect = owner->GetScreenRect();
        // Offset by the origin of the owner's screen rectangle, so the result is in screen pixels.
        screen.Offset(ownerRect.x, ownerRect.y);
    }
    return screen;
}

cLomar_RECT cTavik_CONTROL::GetBatchRect() const {
    cLomar_RECT batchRect = rect;
    // Adds the origin of each embedded window that has a parent and stops at the first one that is
    // not embedded. For example, a control at (5,5) in an embedded window at (10,20) whose parent
    // is not embedded ends at (15,25).
    for (cTavik_WINDOW* w = owner; w != nullptr && (w->GetFlags() & WND_EMBEDDED) != 0 && w->GetParent() != nullptr;
         w = w->GetParent())
        batchRect.Offset(w->GetRect().x, w->GetRect().y);
    return batchRect;
}

int32_t cTavik_CONTROL::AllocQuads(int material, uint32_t vertices, uint32_t indices) {
    if (owner == nullptr) return -1;
    int32_t key = owner->AddQuads(material, vertices, indices);
    // Only keys the owner accepted are recorded, so FreeQuads removes exactly those.
    if (key != -1) quadKeys.push_back(key);
    return key;
}

cTavik_QUAD_WRITER* cTavik_CONTROL::LockQuadList(int32_t key) {
    if (owner == nullptr || key == -1) return nullptr;
    return owner->LockQuads(key);
}

void cTavik_CONTROL::UnlockQuads() {
    if (owner != nullptr) owner->UnlockQuads();
}

void cTavik_CONTROL::FreeQuadList(int32_t key) {
    auto found = std::find(quadKeys.begin(), quadKeys.end(), key);
    // A key the control does not hold is ignored; the control's own list is updated before the
    // owner removes the quads.
    if (found == quadKeys.end()) return;
    quadKeys.erase(found);
    if (owner != nullptr) owner->RemoveQuads(key);
}

void cTavik_CONTROL::FreeQuads() {
    // Without an owner the keys are only forgotten.
    if (owner != nullptr)
        for (int32_t key : quadKeys) owner->RemoveQuads(key);
    quadKeys.clear();
}
