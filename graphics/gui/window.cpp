// Windows: construction, their controls, child windows and popups, batch access and events.
#include "graphics/gui/window.h"

#include <algorithm>

#include "graphics/engine/engine.h"
#include "graphics/engine/vertex_buffer.h"
#include "graphics/gui/control.h"

cTavik_WINDOW::cTavik_WINDOW(const cLomar_RECT& area, uint32_t windowFlags, int styleNumber)
    : flags(windowFlags | WND_REBUILD_FRAME), style(styleNumber), rect(area) {
    // The constructor adds WND_REBUILD_FRAME, so the first Update builds the frame.
    ClearGuiEvents(events, WINDOW_EVENT_COUNT);
}

cTavik_WINDOW::~cTavik_WINDOW() {
    // Controls and windows go first, and the cached vertex buffers last.
    DeleteControls();
    DeleteWindows();
    // Without an engine its own shutdown has already deleted every buffer.
    if (cTavik_ENGINE::Get() != nullptr)
        for (cTavik_VERTEX_BUFFER* buffer : buffers) delete buffer;
}

void cTavik_WINDOW::SetFlags(uint32_t bits, bool on) {
    if (on) {
        flags |= bits;
    } else {
        flags &= ~bits;
    }
}

bool cTavik_WINDOW::AddControl(cTavik_CONTROL* control) {
    if (control == nullptr) return false;
    // New controls go to the head, so UpdateControls visits the newest first, and FindControl
    // returns the newest control when several share an id.
    controls.insert(controls.begin(), control);
    control->SetOwner(this);
    return true;
}

cTavik_CONTROL* cTavik_WINDOW::FindControl(int id) const {
    for (cTavik_CONTROL* control : controls)
        if (control->GetId() == id) return control;
    return nullptr;
}

void cTavik_WINDOW::DeleteControl(cTavik_CONTROL* control) {
    // A pointer not held by this window is neither erased nor deleted.
    auto found = std::find(controls.begin(), controls.end(), control);
    if (found == controls.end()) return;
    controls.erase(found);
    // The manager is told while the pointer still refers to a live control.
    if (cTavik_GUI_MANAGER* manager = cTavik_GUI_MANAGER::Get()) manager->ReleaseControl(control);
    delete control;
}

// Each DeleteControl call erases the front entry, so the loop ends once every control is deleted.
void cTavik_WINDOW::DeleteControls() {
    while (!controls.empty()) DeleteControl(controls.front());
}

bool cTavik_WINDOW::AddWindow(cTavik_WINDOW* child) {
    if (child == nullptr) return false;
    children.push_back(child);
    child->parent = this;
    // Child windows are never embedded: each keeps its own batch and is drawn by the child loop in
    // Render.
    child->flags &= ~WND_EMBEDDED;
    child->CreateDecorations();
    // The new child is moved to the head and made active. It is registered as the modal window
    // only when it carries WND_MODAL and a manager exists.
    ActivateChild(child);
    cTavik_GUI_MANAGER* manager = cTavik_GUI_MANAGER::Get();
    if ((child->flags & WND_MODAL) != 0 && manager != nullptr) manager->SetModalWindow(child);
    return true;
}

bool cTavik_WINDOW::AddPopup(cTavik_WINDOW* window) {
    if (window == nullptr) return false;
    popups.push_back(window);
    window->parent = this;
    // Popups are embedded, so their quads go into the batch of the nearest non-embedded ancestor.
    window->flags |= WND_EMBEDDED;
    window->CreateDecorations();
    // A popup added to an inactive window is not raised.
    if ((flags & WND_ACTIVE) != 0) window->BringToFront();
    return true;
}

void cTavik_WINDOW::DeleteWindow(cTavik_WINDOW* window) {
    if (cTavik_GUI_MANAGER* manager = cTavik_GUI_MANAGER::Get()) manager->ReleaseWindow(window);
    delete window;
}

bool cTavik_WINDOW::RemoveWindow(cTavik_WINDOW* window) {
    // Children are searched before popups. A window found in neither list is not deleted, and the
    // call returns false.
    for (std::vector<cTavik_WINDOW*>* list : {&children, &popups}) {
        auto found = std::find(list->begin(), list->end(), window);
        if (found == list->end()) continue;
        list->erase(found);
        DeleteWindow(window);
        return true;
    }
    return false;
}

void cTavik_WINDOW::DeleteWindows() {
    // Each window is removed from its list before it is deleted.
    for (std::vector<cTavik_WINDOW*>* list : {&children, &popups}) {
        while (!list->empty()) {
            cTavik_WINDOW* window = list->back();
            list->pop_back();
            DeleteWindow(window);
        }
    }
}

sTavik_GUI_STYLE* cTavik_WINDOW::GetStyle() const {
    cTavik_GUI_MANAGER* manager = cTavik_GUI_MANAGER::Get();
    return manager != nullptr ? manager->GetStyle(style) : nullptr;
}

// Offsets add up through every ancestor. Example: a child at (10, 20) in a parent at screen (100,
// 50) lies at (110, 70).
cLomar_RECT cTavik_WINDOW::GetScreenRect() const {
    cLomar_RECT screen = rect;
    if (parent != nullptr) {
        cLomar_RECT parentRect = parent->GetScreenRect();
        screen.Offset(parentRect.x, parentRect.y);
    }
    return screen;
}

// Example: width 200, height 100, caption 20 and borders of 2 give (0, 20, 200, 80), then (2, 22,
// 196, 76).
cLomar_RECT cTavik_WINDOW::GetClientRect() const {
    cLomar_RECT client(0.0f, 0.0f, rect.width, rect.height);
    const sTavik_GUI_STYLE* s = GetStyle();
    if (s == nullptr) return client;
    if ((flags & WND_CAPTION) != 0) client.Set(0.0f, s->captionHeight, rect.width, rect.height - s->captionHeight);
    client.x += s->borderLeft;
    client.y += s->borderTop;
    client.width -= s->borderLeft + s->borderRight;
    client.height -= s->borderTop + s->borderBottom;
    return client;
}

// The walk stops at the first non-embedded window, or at an embedded window with no parent, which
// then owns the batch itself.
cTavik_WINDOW* cTavik_WINDOW::GetBatchOwner() {
    cTavik_WINDOW* window = this;
    while ((window->flags & WND_EMBEDDED) != 0 && window->parent != nullptr) window = window->parent;
    return window;
}

int32_t cTavik_WINDOW::AddQuads(int material, uint32_t vertices, uint32_t indices) {
    return GetBatchOwner()->batch.Add(material, vertices, indices);
}

void cTavik_WINDOW::RemoveQuads(int32_t key) { GetBatchOwner()->batch.Remove(key); }

cTavik_QUAD_WRITER* cTavik_WINDOW::LockQuads(int32_t key) { return GetBatchOwner()->batch.Lock(key); }

void cTavik_WINDOW::UnlockQuads() { GetBatchOwner()->batch.Unlock(); }

bool cTavik_WINDOW::ResizeQuads(int32_t key, uint32_t vertices, uint32_t indices) {
    return GetBatchOwner()->batch.Resize(key, vertices, indices);
}

void cTavik_WINDOW::AllocFrameQuads(uint32_t vertices, uint32_t indices) {
    // The first call adds quads with the style's material (-1 without a style). Later calls resize
    // under the same key.
    if (frameKey == -1) {
        const sTavik_GUI_STYLE* s = GetStyle();
        frameKey = AddQuads(s != nullptr ? s->material : -1, vertices, indices);
    } else {
        ResizeQuads(frameKey, vertices, indices);
    }
}

// This is null until AllocFrameQuads has created the frame quads.
cTavik_QUAD_WRITER* cTavik_WINDOW::LockFrameQuads() { return frameKey == -1 ? nullptr : LockQuads(frameKey); }

bool cTavik_WINDOW::HasFocus() const {
    cTavik_GUI_MANAGER* manager = cTavik_GUI_MANAGER::Get();
    return manager != nullptr && manager->GetFocusWindow() == this;
}

bool cTavik_WINDOW::PostEvent(int id, intptr_t code, intptr_t param) {
    return PostGuiEvent(events, WINDOW_EVENT_COUNT, id, code, param);
}

bool cTavik_WINDOW::OnEvent(int id, intptr_t code, intptr_t param) {
    // Code and param are pixel deltas truncated to int. The top edge is clamped at 0.
    if (id == GUI_ID_MOVE) {
        rect.x += float(int(code));
        rect.y += float(int(param));
        if (rect.y < 0.0f) rect.y = 0.0f;
        return true;
    }
    if (id == GUI_ID_CLOSE) {
        Close();
        return true;
    }
    // Any other event goes into the parent's queue and is delivered on the parent's DeliverEvents.
    // A root window passes it to the manager, and the call returns false when there is none.
    if (parent != nullptr) return parent->PostEvent(id, code, param);
    cTavik_GUI_MANAGER* manager = cTavik_GUI_MANAGER::Get();
    return manager != nullptr && manager->PostEvent(id, code, param);
}

void cTavik_WINDOW::DeliverEvents() {
    DeliverGuiEvents(events, WINDOW_EVENT_COUNT,
                     [this](int id, intptr_t code, intptr_t param) { OnEvent(id, code, param); });
}

void cTavik_WINDOW::BringToFront() {
    // An embedded window marks itself and raises its parent. A non-embedded window marks itself
    // and its popups.
    if ((flags & WND_EMBEDDED) != 0 && parent != nullptr) {
        flags |= WND_FRONT;
        parent->BringToFront();
        return;
    }
    flags |= WND_FRONT;
    for (cTavik_WINDOW* popup : popups) popup->flags |= WND_FRONT;
}

void cTavik_WINDOW::ActivateChild(cTavik_WINDOW* child) {
    // Every other child loses WND_FRONT. If it was active, it also loses activity for itself and
    // its popups and rebuilds its frame with the inactive caption colour.
    for (cTavik_WINDOW* other : children) {
        if (other == child) continue;
        other->flags &= ~WND_FRONT;
        if ((other->flags & WND_ACTIVE) == 0) continue;
        other->flags &= ~WND_ACTIVE;
        other->SetActiveRecursive(false);
        other->InvalidateFrame();
    }
    auto found = std::find(children.begin(), children.end(), child);
    // rotate moves the child to the head and keeps the others in order: activating C in [A, B, C]
    // gives [C, A, B].
    if (found != children.end()) std::rotate(children.begin(), found, found + 1);
    child->SetActiveRecursive(true);
    // Clearing WND_FRONT here ends the front request that CloseChildren answered.
    child->flags = (child->flags | WND_ACTIVE) & ~WND_FRONT;
    child->InvalidateFrame();
}

// This recurses through popups of popups, rebuilding each one's frame.
void cTavik_WINDOW::SetActiveRecursive(bool on) {
    for (cTavik_WINDOW* popup : popups) {
        popup->SetFlags(WND_ACTIVE, on);
        popup->InvalidateFrame();
        popup->SetActiveRecursive(on);
    }
}
