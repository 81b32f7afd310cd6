#pragma once
#include <cstdint>

#include "foundation/base/rect.h"
#include "graphics/gui/gui_event.h"
#include "graphics/gui/gui_style.h"

class cLomar_KEY_MAP;
class cTavik_CONTROL;
class cTavik_FONT;
class cTavik_VERTEX_BUFFER;
class cTavik_WINDOW;

constexpr int GUI_FONT_COUNT = 10;
constexpr int GUI_EVENT_COUNT = 50;
constexpr int GUI_DRAW_ORDER_SIZE = 10;

// The root of the GUI toolkit, one per program: the root window over the screen, the fonts and
// styles, the event queue handed to OnCommand once per frame, the keyboard focus and the modal
// window, a click sound, a software cursor and the draw order of the GUI materials.
// Delete it before the engine: the engine objects it made (materials, textures, the cursor's
// buffer) stay with the engine.
class cTavik_GUI_MANAGER {
public:
    cTavik_GUI_MANAGER(float screenWidth, float screenHeight);
    virtual ~cTavik_GUI_MANAGER();
    cTavik_GUI_MANAGER(const cTavik_GUI_MANAGER&) = delete;
    cTavik_GUI_MANAGER& operator=(const cTavik_GUI_MANAGER&) = delete;

    virtual void OnCommand(int id, intptr_t code, intptr_t param);
    virtual void LoadResources() = 0;

    static cTavik_GUI_MANAGER* Get();  // null while no manager exists

    // Style file into style n; shows an error box per bad line and goes on.
    void LoadStyle(int style, const char* fileName);
    // A new font in the first free slot, its pages joining the draw order; -1 when all are taken.
    int LoadFont(const char* fileName);
    cTavik_FONT* GetFont(int slot) const;  // null for a free or invalid slot
    // Style setters; each ignores an index out of its range.
    void SetStyleFont(int style, int fontSlot, float size);
    void SetStyleColor(int style, int colorId, int r, int g, int b, int a);          // channels masked to 8 bits
    void SetStyleFrame(int style, int frameId, float u, float v, float w, float h);  // texels
    void SetStyleCaption(int style, float barHeight, float textSize, float closeRightMargin, float closeTop);
    void SetStyleClientBorder(int style, float left, float right, float top, float bottom);
    void SetStyleMaterial(int style, int material, float size, bool foreground);
    sTavik_GUI_STYLE* GetStyle(int n);  // null out of range

    bool AddControl(cTavik_CONTROL* control);
    bool AddWindow(cTavik_WINDOW* window);
    void RemoveControl(cTavik_CONTROL* control);
    bool RemoveWindow(cTavik_WINDOW* window);
    // Deletes every window, popup and control of the root window; no focus afterwards.
    void Reset();

    bool Update();  // the per-frame step; always true
    void Render();  // the root window, then the cursor when shown
    // Into the first free entry; false (dropped) when all 50 are pending.
    bool PostEvent(int id, intptr_t code, intptr_t param);

    void SetFocus(cTavik_CONTROL* control, cTavik_WINDOW* window, bool on);
    bool HasFocus() const { return focusControl != nullptr; }
    cTavik_CONTROL* GetFocusControl() const { return focusControl; }
    cTavik_WINDOW* GetFocusWindow() const { return focusWindow; }
    void ReleaseControl(cTavik_CONTROL* control);
    void ReleaseWindow(cTavik_WINDOW* window);
    void SetModalWindow(cTavik_WINDOW* window) { modalWindow = window; }
    cTavik_WINDOW* GetModalWindow() const { return modalWindow; }

    // Materials in the order windows draw their groups; -1 entries are free.
    static void AddToDrawOrder(int material, bool foreground);
    static const int32_t* GetDrawOrder() { return drawOrder; }

    void CreateCursor(int material, float offsetX, float offsetY, float width, float height);
    void ShowCursor(bool on) { cursorShown = on; }
    bool IsCursorShown() const { return cursorShown; }
    void MoveCursor(int x, int y);
    void DrawCursor();

    void SetClickSound(int index, int soundSlot);  // only index 0 exists
    cLomar_RECT GetScreenRect() const { return {0.0f, 0.0f, screenWidth, screenHeight}; }
    void SetKeyboardLayout(int layout);
    cLomar_KEY_MAP* GetKeyMap() const { return keyMap; }
    cTavik_WINDOW* GetRootWindow() const { return rootWindow; }

private:
    void DeliverEvents();
    void UpdateCursor();

    static cTavik_GUI_MANAGER* instance;
    static int32_t drawOrder[GUI_DRAW_ORDER_SIZE];

    cTavik_FONT* fonts[GUI_FONT_COUNT] = {};
    sTavik_GUI_STYLE styles[GUI_STYLE_COUNT] = {};
    cLomar_KEY_MAP* keyMap = nullptr;
    cTavik_WINDOW* rootWindow = nullptr;
    sTavik_GUI_EVENT events[GUI_EVENT_COUNT] = {};
    int32_t clickSound = -1;
    float screenWidth = 0.0f, screenHeight = 0.0f;  // pixels
    cTavik_CONTROL* focusControl = nullptr;
    cTavik_WINDOW* focusWindow = nullptr;
    cTavik_WINDOW* modalWindow = nullptr;
    int32_t cursorMaterial = -1;
    bool cursorShown = false;
    bool cursorCreated = false;
    float cursorWidth = 0.0f, cursorHeight = 0.0f, cursorOffsetX = 0.0f, cursorOffsetY = 0.0f;
    cTavik_VERTEX_BUFFER* cursorBuffer = nullptr;  // owned by the engine
    float cursorX = 0.0f, cursorY = 0.0f;
};
