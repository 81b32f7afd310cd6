#pragma once
#include <cstdint>
#include <vector>

#include "foundation/base/rect.h"
#include "graphics/gui/gui_style.h"

class cTavik_QUAD_WRITER;
class cTavik_WINDOW;

// Control flags.
constexpr uint32_t CTRL_DRAWABLE = 0x001;      // Draw() runs when CTRL_REDRAW is set
constexpr uint32_t CTRL_PASSIVE = 0x002;       // offered no mouse and no keys
constexpr uint32_t CTRL_REDRAW = 0x004;        // drawn in the owner's next update
constexpr uint32_t CTRL_PRESSED = 0x008;       // the left button went down on it and is held
constexpr uint32_t CTRL_ACT_ON_PRESS = 0x010;  // click while pressed, hotkey on key down
constexpr uint32_t CTRL_HOVERED = 0x020;
constexpr uint32_t CTRL_FOCUS = 0x040;
constexpr uint32_t CTRL_SHOWN = 0x100;
constexpr uint32_t CTRL_SELECTED = 0x200;
constexpr uint32_t CTRL_HOTKEY = 0x400;        // the window asks OnHotkey
constexpr uint32_t CTRL_DOUBLE_CLICK = 0x800;  // a double click raises code 2

// Base of every GUI widget: a rectangle in its owner window (relative to the window's top-left
// corner, pixels), a command id, a style, state flags, an optional hotkey and the keys of the quad
// lists that hold its geometry in the batch of its nearest non-embedded window.
class cTavik_CONTROL {
public:
    cTavik_CONTROL(const cLomar_RECT& rect, int style);          // passive, no id
    cTavik_CONTROL(const cLomar_RECT& rect, int id, int style);  // takes input
    virtual ~cTavik_CONTROL();
    cTavik_CONTROL(const cTavik_CONTROL&) = delete;
    cTavik_CONTROL& operator=(const cTavik_CONTROL&) = delete;

    virtual void SetOwner(cTavik_WINDOW* window) { owner = window; }
    virtual void Draw() {}
    virtual void OnFocus(bool) {}
    // x, y relative to the owner window.
    virtual bool HitTest(float x, float y);
    // Each returns whether an event was raised; code and param are then the event's.
    virtual bool OnMouse(intptr_t& code, intptr_t& param);
    virtual bool OnHotkey(intptr_t& code, intptr_t& param);
    virtual void FillEvent(intptr_t&, intptr_t&) {}
    virtual void AfterEvent() {}

    void SetFlags(uint32_t bits, bool on);
    uint32_t GetFlags() const { return flags; }
    bool HasFlags(uint32_t bits) const { return (flags & bits) == bits; }
    void Show(bool on);
    bool IsShown() const { return (flags & CTRL_SHOWN) != 0; }
    void SetHotkey(int inputCode, bool on);
    int GetHotkey() const { return hotkey; }
    void SetFocus(bool on);
    int GetId() const { return id; }
    void SetId(int value) { id = value; }
    int GetStyleNumber() const { return style; }
    cTavik_WINDOW* GetOwner() const { return owner; }

    sTavik_GUI_STYLE* GetStyle() const;  // null without manager or for a style of 20 or more
    const cLomar_RECT& GetRect() const { return rect; }
    void SetRect(const cLomar_RECT& value) { rect = value; }
    cLomar_RECT GetScreenRect() const;
    // The rectangle in the coordinates of the window whose batch holds the control's quads.
    cLomar_RECT GetBatchRect() const;

    // Quad lists in the batch: key, or -1 without owner or memory.
    int32_t AllocQuads(int material, uint32_t vertices, uint32_t indices);
    cTavik_QUAD_WRITER* LockQuadList(int32_t key);  // null: no owner, batch locked, key absent
    void UnlockQuads();
    void FreeQuadList(int32_t key);
    void FreeQuads();
    // Keys of the quad lists the control holds, in allocation order.
    const std::vector<int32_t>& GetQuadKeys() const { return quadKeys; }

    // The three-piece bar (frames 13-15) and the nine-piece box (frames 20-28) of the style;
    // BuildBox rewrites the list of `key` unless it is -1. The list's key, or -1.
    int32_t BuildBar(const cLomar_RECT& area, uint32_t color);
    int32_t BuildBox(const cLomar_RECT& area, uint32_t color, int32_t key);

protected:
    uint32_t flags;
    int32_t hotkey = -1;
    int32_t style;
    int32_t id;
    cTavik_WINDOW* owner = nullptr;
    cLomar_RECT rect;

private:
    bool RaiseEvent(intptr_t& code, intptr_t& param, intptr_t eventCode);

    std::vector<int32_t> quadKeys;
};
