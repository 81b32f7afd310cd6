#pragma once
#include <cstdint>

#include "graphics/engine/vertex_buffer.h"
#include "graphics/gui/quad_writer.h"

// One quad list of a batch. The counts are the list's fixed sizes: whoever allocates a list
// writes all of it, and the emitter copies the whole list.
struct sTavik_QUAD_BATCH_NODE {
    int32_t material;
    uint32_t vertexCount;
    uint32_t indexCount;
    sTavik_GUI_VERTEX* vertices;  // owned, zeroed when allocated
    uint16_t* indices;            // owned, zeroed when allocated
    int32_t key;
    sTavik_QUAD_BATCH_NODE* next;
};

// The key that follows `key`: keys wrap without overflow and skip -1 (the "no list" key).
int32_t NextQuadBatchKey(int32_t key);

// The quad lists of one window, in allocation order, each keyed uniquely. One list at a time is
// written through the batch's writer (Lock / Unlock).
class cTavik_QUAD_BATCH {
public:
    cTavik_QUAD_BATCH() = default;
    ~cTavik_QUAD_BATCH();
    cTavik_QUAD_BATCH(const cTavik_QUAD_BATCH&) = delete;
    cTavik_QUAD_BATCH& operator=(const cTavik_QUAD_BATCH&) = delete;

    // A new list at the tail; its key, or -1 when no memory can be had.
    int32_t Add(int material, uint32_t vertexCount, uint32_t indexCount);
    void Remove(int32_t key);  // a key that no list has does nothing
    // False for an unknown key; arrays of another size are reallocated (contents lost, zeroed).
    bool Resize(int32_t key, uint32_t vertexCount, uint32_t indexCount);
    // The writer attached to the list; null while locked or for an unknown key.
    cTavik_QUAD_WRITER* Lock(int32_t key);
    void Unlock() { locked = false; }
    void DeleteAll();

    // Fills the first n entries with the distinct materials of the lists (in first-use order) and
    // their vertex and index sums; lists of material -1, or of an (n+1)-th material, are left out.
    // The number of groups.
    int GroupByMaterial(int* materials, uint32_t* vertexSums, uint32_t* indexSums, int n) const;
    // Copies every list of the material, in order, as screen vertices moved by the offset, with
    // indices rebased onto the vertices already written. Room for the group's sums is the caller's.
    void Emit(sTavik_SCREEN_VERTEX* vertices, uint16_t* indices, int material, float offsetX, float offsetY) const;

    const sTavik_QUAD_BATCH_NODE* GetHead() const { return head; }
    bool IsLocked() const { return locked; }

private:
    sTavik_QUAD_BATCH_NODE* Find(int32_t key) const;
    static bool Allocate(sTavik_QUAD_BATCH_NODE* node, uint32_t vertexCount, uint32_t indexCount);
    static void FreeNode(sTavik_QUAD_BATCH_NODE* node);

    sTavik_QUAD_BATCH_NODE* head = nullptr;
    int32_t nextKey = 0;
    cTavik_QUAD_WRITER writer;
    bool locked = false;
};
