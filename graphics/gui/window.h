#pragma once
#include <cstdint>
#include <vector>

#include "foundation/base/rect.h"
#include "graphics/gui/gui_event.h"
#include "graphics/gui/gui_manager.h"
#include "graphics/gui/quad_batch.h"

class cTavik_CONTROL;
class cTavik_VERTEX_BUFFER;

// Window flags.
constexpr uint32_t WND_FLAG_1 = 0x001;     // set by root, list boxes, file selectors; no behaviour
constexpr uint32_t WND_EMBEDDED = 0x002;   // geometry in the nearest non-embedded ancestor's batch
constexpr uint32_t WND_ROOT_LIKE = 0x004;  // no frame, children first, never takes the mouse itself
constexpr uint32_t WND_CAPTION = 0x008;    // caption bar (dragging it moves the window)
constexpr uint32_t WND_CAPTION_TEXT = 0x010;
constexpr uint32_t WND_CLOSE_BUTTON = 0x040;
constexpr uint32_t WND_REBUILD_FRAME = 0x080;
constexpr uint32_t WND_CLOSING = 0x100;
constexpr uint32_t WND_ACTIVE = 0x200;
constexpr uint32_t WND_FRONT = 0x400;  // brought to the front: takes input until activated
constexpr uint32_t WND_MODAL = 0x800;

constexpr int WINDOW_EVENT_COUNT = 10;
constexpr int WINDOW_BUFFER_COUNT = 10;
constexpr uint32_t WINDOW_GROUP_VERTEX_LIMIT = 65536;  // 16-bit indices reach no further

// Container of the GUI: controls (head first), child windows (the active one first) and embedded
// popups, a quad batch for its own geometry, and a 10-entry event queue whose events pass up the
// tree to the manager. The rectangle is relative to the parent's top-left corner, in pixels.
class cTavik_WINDOW {
public:
    cTavik_WINDOW(const cLomar_RECT& rect, uint32_t flags, int style);
    virtual ~cTavik_WINDOW();
    cTavik_WINDOW(const cTavik_WINDOW&) = delete;
    cTavik_WINDOW& operator=(const cTavik_WINDOW&) = delete;

    virtual void Render();
    virtual bool Update(bool* handled, cTavik_WINDOW* modal);
    virtual bool OnEvent(int id, intptr_t code, intptr_t param);
    virtual void BuildFrame();
    virtual void CreateDecorations();
    virtual bool CanClose() { return true; }

    bool AddControl(cTavik_CONTROL* control);  // owned from now on
    cTavik_CONTROL* FindControl(int id) const;
    void DeleteControl(cTavik_CONTROL* control);
    void DeleteControls();
    bool AddWindow(cTavik_WINDOW* child);
    bool AddPopup(cTavik_WINDOW* window);
    bool RemoveWindow(cTavik_WINDOW* window);
    void DeleteWindows();

    void SetParent(cTavik_WINDOW* window) { parent = window; }
    cTavik_WINDOW* GetParent() const { return parent; }
    const cLomar_RECT& GetRect() const { return rect; }
    void SetRect(const cLomar_RECT& value) { rect = value; }
    sTavik_GUI_STYLE* GetStyle() const;
    int GetStyleNumber() const { return style; }
    cLomar_RECT GetScreenRect() const;
    cLomar_RECT GetClientRect() const;
    uint32_t GetFlags() const { return flags; }
    void SetFlags(uint32_t bits, bool on);
    const std::vector<cTavik_CONTROL*>& GetControls() const { return controls; }
    const std::vector<cTavik_WINDOW*>& GetChildren() const { return children; }
    const std::vector<cTavik_WINDOW*>& GetPopups() const { return popups; }

    // Batch operations on the batch of the nearest non-embedded window (this one or an ancestor).
    int32_t AddQuads(int material, uint32_t vertices, uint32_t indices);
    void RemoveQuads(int32_t key);
    cTavik_QUAD_WRITER* LockQuads(int32_t key);
    void UnlockQuads();
    bool ResizeQuads(int32_t key, uint32_t vertices, uint32_t indices);
    cTavik_WINDOW* GetBatchOwner();
    const cTavik_QUAD_BATCH& GetBatch() const { return batch; }

    void AllocFrameQuads(uint32_t vertices, uint32_t indices);
    cTavik_QUAD_WRITER* LockFrameQuads();
    void UnlockFrameQuads() { UnlockQuads(); }

    void InvalidateFrame() { flags |= WND_REBUILD_FRAME; }
    void Close() { flags |= WND_CLOSING; }
    void SetCaption(const char16_t* text, int alignment);

    void BringToFront();
    void ActivateChild(cTavik_WINDOW* child);
    void SetActiveRecursive(bool on);
    bool HasFocus() const;
    bool UpdateChildren(bool* handled, cTavik_WINDOW* modal);
    bool PostEvent(int id, intptr_t code, intptr_t param);

protected:
    uint32_t flags;
    int32_t style;
    cLomar_RECT rect;

private:
    void UpdateControls(float localX, float localY, bool takesMouse, bool takesKeys, bool frontRequested,
                        bool& eventFlag);
    void OfferInput(cTavik_CONTROL* control, float localX, float localY, bool takesMouse, bool takesKeys,
                    bool frontRequested, bool& eventFlag);
    bool Raise(cTavik_CONTROL* control, intptr_t code, intptr_t param);
    void DeliverEvents();
    bool CloseChildren(bool* handled);
    void DrawGroup(int group, int material, uint32_t vertexSum, uint32_t indexSum);
    void DeleteWindow(cTavik_WINDOW* window);

    std::vector<cTavik_CONTROL*> controls;
    std::vector<cTavik_WINDOW*> children;
    std::vector<cTavik_WINDOW*> popups;
    cTavik_QUAD_BATCH batch;
    cTavik_WINDOW* parent = nullptr;
    int32_t frameKey = -1;
    sTavik_GUI_EVENT events[WINDOW_EVENT_COUNT] = {};
    cTavik_VERTEX_BUFFER* buffers[WINDOW_BUFFER_COUNT] = {};
    uint32_t bufferVertexCapacity[WINDOW_BUFFER_COUNT] = {};
    uint32_t bufferIndexCapacity[WINDOW_BUFFER_COUNT] = {};
};
