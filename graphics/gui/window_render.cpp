// Drawing a window: its batch grouped by material in the manager's draw order, one cached
// screen-space vertex buffer per group, then the child windows.
#include "foundation/base/errors.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/vertex_buffer.h"
#include "graphics/gui/window.h"

// Up to ten material groups are drawn in the manager's order. Entries of -1 are skipped, and a
// group whose material is absent from the order is not drawn.
void cTavik_WINDOW::Render() {
    int materials[WINDOW_BUFFER_COUNT];
    uint32_t vertexSums[WINDOW_BUFFER_COUNT], indexSums[WINDOW_BUFFER_COUNT];
    batch.GroupByMaterial(materials, vertexSums, indexSums, WINDOW_BUFFER_COUNT);
    const int32_t* order = cTavik_GUI_MANAGER::GetDrawOrder();
    for (int entry = 0; entry < GUI_DRAW_ORDER_SIZE; ++entry) {
        if (order[entry] == -1) continue;
        for (int group = 0; group < WINDOW_BUFFER_COUNT; ++group)
            if (materials[group] == order[entry])
                DrawGroup(group, materials[group], vertexSums[group], indexSums[group]);
    }
    // Tail to head: the active child, at the head, is drawn last and on top.
    for (size_t i = children.size(); i-- > 0;)
        if ((children[i]->flags & WND_EMBEDDED) == 0) children[i]->Render();
}

void cTavik_WINDOW::DrawGroup(int group, int material, uint32_t vertexSum, uint32_t indexSum) {
    // With 16-bit indices, at most 65536 vertices can be addressed.
    if (vertexSum > WINDOW_GROUP_VERTEX_LIMIT) {
        LogToFile("GUI material %d: %u vertices exceed 16-bit indices, not drawn", material, vertexSum);
        return;
    }
    // An empty group draws nothing and creates no buffer.
    if (vertexSum == 0 || indexSum == 0) return;
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    cTavik_VERTEX_BUFFER*& buffer = buffers[group];
    // The buffer is reused until a group outgrows its recorded capacity, so capacities only grow.
    if (buffer == nullptr || bufferVertexCapacity[group] < vertexSum || bufferIndexCapacity[group] < indexSum) {
        // Without an engine, the old buffer is not deleted here and the slot becomes null.
        if (engine != nullptr) delete buffer;
        buffer = engine != nullptr ? engine->CreateVertexBuffer(vertexSum, indexSum, VBFLAG_WRITEONLY) : nullptr;
        if (buffer == nullptr) return;
        bufferVertexCapacity[group] = vertexSum;
        bufferIndexCapacity[group] = indexSum;
        buffer->SetAutoDraw(false);
    }
    buffer->SetMaterial(material);
    buffer->SetFactorColor(0xFFFFFFFF);
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    if (!buffer->Lock(&vertices, &indices)) return;
    // The batch vertices are written offset by the window's rect origin.
    batch.Emit(static_cast<sTavik_SCREEN_VERTEX*>(vertices), indices, material, rect.x, rect.y);
    buffer->Unlock();
    // Each triangle takes three indices, so 54 indices draw 18 triangles.
    buffer->Draw(indexSum / 3);
}
