/*
 * Keeps a singly linked chain of quad lists. Each list has its own zeroed vertex and index arrays,
 * a material and a key from a wrapping counter. Controls add or resize a list by key and write it
 * through the one shared writer between Lock and Unlock. At render time GroupByMaterial gives each
 * material's total sizes, and Emit copies that material's lists, in chain order, into the caller's
 * arrays.
 */
#include "graphics/gui/quad_batch.h"

#include <new>

int32_t NextQuadBatchKey(int32_t key) {
    // Adding as unsigned keeps the step defined at INT32_MAX, which wraps to INT32_MIN. -1 is
    // skipped, so -2 is followed by 0.
    int32_t next = int32_t(uint32_t(key) + 1u);
    return next == -1 ? 0 : next;
}

cTavik_QUAD_BATCH::~cTavik_QUAD_BATCH() { DeleteAll(); }

bool cTavik_QUAD_BATCH::Allocate(sTavik_QUAD_BATCH_NODE* node, uint32_t vertexCount, uint32_t indexCount) {
    // The trailing () zeroes the arrays. The nothrow form yields null instead of throwing. The
    // counts are recorded even when an array failed.
    node->vertices = new (std::nothrow) sTavik_GUI_VERTEX[vertexCount]();
    node->indices = new (std::nothrow) uint16_t[indexCount]();
    node->vertexCount = vertexCount;
    node->indexCount = indexCount;
    return node->vertices != nullptr && node->indices != nullptr;
}

void cTavik_QUAD_BATCH::FreeNode(sTavik_QUAD_BATCH_NODE* node) {
    delete[] node->vertices;
    delete[] node->indices;
    delete node;
}

int32_t cTavik_QUAD_BATCH::Add(int material, uint32_t vertexCount, uint32_t indexCount) {
    // The node takes the current key; nextKey advances only once allocation has succeeded.
    auto* node = new (std::nothrow) sTavik_QUAD_BATCH_NODE{material, 0, 0, nullptr, nullptr, nextKey, nullptr};
    if (node == nullptr) return -1;
    if (!Allocate(node, vertexCount, indexCount)) {
        // FreeNode deletes whichever arrays were allocated; delete[] of null does nothing.
        FreeNode(node);
        return -1;
    }
    // Appending at the tail keeps allocation order, which Emit follows.
    sTavik_QUAD_BATCH_NODE** tail = &head;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = node;
    nextKey = NextQuadBatchKey(nextKey);
    return node->key;
}

sTavik_QUAD_BATCH_NODE* cTavik_QUAD_BATCH::Find(int32_t key) const {
    for (sTavik_QUAD_BATCH_NODE* node = head; node != nullptr; node = node->next)
        if (node->key == key) return node;
    return nullptr;
}

void cTavik_QUAD_BATCH::Remove(int32_t key) {
    // Walking the links themselves lets the head be removed without a special case.
    for (sTavik_QUAD_BATCH_NODE** link = &head; *link != nullptr; link = &(*link)->next) {
        if ((*link)->key != key) continue;
        sTavik_QUAD_BATCH_NODE* node = *link;
        *link = node->next;
        FreeNode(node);
        return;
    }
}

bool cTavik_QUAD_BATCH::Resize(int32_t key, uint32_t vertexCount, uint32_t indexCount) {
    sTavik_QUAD_BATCH_NODE* node = Find(key);
    if (node == nullptr) return false;
    // Unchanged sizes keep the existing contents.
    if (node->vertexCount == vertexCount && node->indexCount == indexCount) return true;
    delete[] node->vertices;
    delete[] node->indices;
    // On failure, one array may still have been allocated, so both are freed and the list is left
    // empty. The call still returns true.
    if (!Allocate(node, vertexCount, indexCount)) {
        // Without memory the list keeps no geometry rather than counts it cannot back.
        delete[] node->vertices;
        delete[] node->indices;
        node->vertices = nullptr;
        node->indices = nullptr;
        node->vertexCount = node->indexCount = 0;
    }
    return true;
}

cTavik_QUAD_WRITER* cTavik_QUAD_BATCH::Lock(int32_t key) {
    // There is one shared writer, so each Lock needs an Unlock before the next Lock can succeed.
    if (locked) return nullptr;
    sTavik_QUAD_BATCH_NODE* node = Find(key);
    if (node == nullptr) return nullptr;
    writer.Attach(node->vertices, node->indices, node->vertexCount, node->indexCount);
    locked = true;
    return &writer;
}

void cTavik_QUAD_BATCH::DeleteAll() {
    while (head != nullptr) {
        sTavik_QUAD_BATCH_NODE* next = head->next;
        FreeNode(head);
        head = next;
    }
}

int cTavik_QUAD_BATCH::GroupByMaterial(int* materials, uint32_t* vertexSums, uint32_t* indexSums, int n) const {
    for (int i = 0; i < n; ++i) {
        materials[i] = -1;
        vertexSums[i] = indexSums[i] = 0;
    }
    int groups = 0;
    for (const sTavik_QUAD_BATCH_NODE* node = head; node != nullptr; node = node->next) {
        // -1 also marks an empty slot, so lists of material -1 could not be grouped.
        if (node->material == -1) continue;
        int entry = 0;
        while (entry < n && materials[entry] != node->material && materials[entry] != -1) ++entry;
        if (entry == n) continue;  // no room for another material
        if (materials[entry] == -1) {
            materials[entry] = node->material;
            ++groups;
        }
        vertexSums[entry] += node->vertexCount;
        indexSums[entry] += node->indexCount;
    }
    return groups;
}

void cTavik_QUAD_BATCH::Emit(sTavik_SCREEN_VERTEX* vertices, uint16_t* indices, int material, float offsetX,
                             float offsetY) const {
    // base counts the vertices already emitted for this material, because each list's indices
    // start from its own first vertex. For example, after a list of 8 vertices, the next list's
    // index 0 becomes 8.
    uint16_t base = 0;
    for (const sTavik_QUAD_BATCH_NODE* node = head; node != nullptr; node = node->next) {
        if (node->material != material) continue;
        for (uint32_t i = 0; i < node->vertexCount; ++i) {
            const sTavik_GUI_VERTEX& v = node->vertices[i];
            *vertices++ = {v.x + offsetX, v.y + offsetY, 0.0f, 0.1f, v.color, v.u, v.v};
        }
        for (uint32_t i = 0; i < node->indexCount; ++i) *indices++ = uint16_t(node->indices[i] + base);
        // base and the indices are 16-bit, so one material's lists can address at most 65536
        // vertices.
        base = uint16_t(base + node->vertexCount);
    }
}
