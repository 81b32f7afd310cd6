// The software mouse cursor: one quad in an engine vertex buffer, drawn after the GUI.
#include "foundation/app/input.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/vertex_buffer.h"
#include "graphics/gui/gui_manager.h"

// Builds, moves and draws the software cursor. CreateCursor stores the material, offsets and size,
// marks the cursor as created and shown, and replaces any earlier buffer with a new engine buffer
// of four vertices and six indices that is not drawn automatically. It fills in texture
// coordinates set slightly inside the edges and two triangles, then calls MoveCursor to place the
// cursor at its last position. MoveCursor records the position and rewrites the corners at the
// position plus the offset; while mouse button 0 is held, the top-left corner moves inward by a
// twelfth of the size. Without an engine or buffer the cursor stays flagged as created, and
// DrawCursor draws nothing.
void cTavik_GUI_MANAGER::CreateCursor(int material, float offsetX, float offsetY, float width, float height) {
    cursorMaterial = material;
    cursorOffsetX = offsetX;
    cursorOffsetY = offsetY;
    cursorWidth = width;
    cursorHeight = height;
    cursorCreated = true;
    cursorShown = true;
    delete cursorBuffer;
    cursorBuffer = nullptr;
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    if (engine == nullptr) return;
    cursorBuffer = engine->CreateVertexBuffer(4, 6, 1);
    if (cursorBuffer == nullptr) return;
    cursorBuffer->SetAutoDraw(false);
    cursorBuffer->SetMaterial(material);
    void* vertexData = nullptr;
    uint16_t* indices = nullptr;
    if (!cursorBuffer->Lock(&vertexData, &indices)) return;
    auto* vertices = static_cast<sTavik_SCREEN_VERTEX*>(vertexData);
    const float uv[4][2] = {{0.001f, 0.001f}, {0.999f, 0.001f}, {0.001f, 0.999f}, {0.999f, 0.999f}};
    for (int i = 0; i < 4; ++i) vertices[i] = {0.0f, 0.0f, 0.001f, 0.1f, 0xFFFFFFFF, uv[i][0], uv[i][1]};
    const uint16_t quad[6] = {0, 1, 2, 1, 3, 2};
    for (int i = 0; i < 6; ++i) indices[i] = quad[i];
    cursorBuffer->Unlock();
    MoveCursor(int(cursorX), int(cursorY));
}

void cTavik_GUI_MANAGER::MoveCursor(int x, int y) {
    cursorX = float(x);
    cursorY = float(y);
    void* vertexData = nullptr;
    uint16_t* indices = nullptr;
    if (cursorBuffer == nullptr || !cursorBuffer->Lock(&vertexData, &indices)) return;
    auto* vertices = static_cast<sTavik_SCREEN_VERTEX*>(vertexData);
    const float left = cursorX + cursorOffsetX, top = cursorY + cursorOffsetY;
    // While the button is held only the tip moves, which skews the arrow as if pressed.
    const bool held = cOrlen_INPUT::GetState(MOUSE_BUTTON0) > 0;
    vertices[0].x = held ? left + cursorWidth / 12.0f : left;
    vertices[0].y = held ? top + cursorHeight / 12.0f : top;
    vertices[1].x = left + cursorWidth;
    vertices[1].y = top;
    vertices[2].x = left;
    vertices[2].y = top + cursorHeight;
    vertices[3].x = left + cursorWidth;
    vertices[3].y = top + cursorHeight;
    cursorBuffer->Unlock();
}

void cTavik_GUI_MANAGER::DrawCursor() {
    if (cursorCreated && cursorBuffer != nullptr) cursorBuffer->DrawAll();
}
