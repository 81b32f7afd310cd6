#pragma once
#include <cstdint>

#include "graphics/engine/material.h"

class cTavik_SCENE_OBJECT;

// The drawable scene objects of one frame in buckets by material. Draw orders the buckets so
// that every opaque or masked material comes before every alpha-blended one, applies each
// bucket's material once and empties the queue. Arrays are allocated once at construction.
class cTavik_RENDER_QUEUE {
public:
    struct sENTRY {
        sENTRY* next;  // next entry of its bucket
        cTavik_SCENE_OBJECT* object;
    };
    struct sBUCKET {
        sENTRY* first;
        int32_t material;
        sBUCKET* previous;  // draw order
        sBUCKET* next;
    };

    cTavik_RENDER_QUEUE(uint32_t bucketCapacity, uint32_t entryCapacity);
    ~cTavik_RENDER_QUEUE();
    cTavik_RENDER_QUEUE(const cTavik_RENDER_QUEUE&) = delete;
    cTavik_RENDER_QUEUE& operator=(const cTavik_RENDER_QUEUE&) = delete;

    void Reset();
    sENTRY* NewEntry(cTavik_SCENE_OBJECT* object);  // null when the entries are used up
    // Queues the object under the material; dropped when buckets or entries are used up.
    void Add(int material, cTavik_SCENE_OBJECT* object);
    void Sort();  // builds the draw order
    void Draw();  // applies each bucket's material and renders its objects; then Reset

    uint32_t GetBucketCount() const { return bucketCount; }
    uint32_t GetEntriesUsed() const { return entriesUsed; }
    const sBUCKET* GetDrawOrder() const { return drawOrder; }

private:
    sBUCKET* FindBucket(int material);

    uint32_t bucketCapacity;
    uint32_t bucketCount = 0;
    sBUCKET* buckets;
    sBUCKET* drawOrder = nullptr;
    sENTRY* entries;
    uint32_t entryCapacity;
    uint32_t entriesUsed = 0;
    sENTRY* nextFree;
    // For materials of the engine's table: 1 + the index of the material's bucket, 0 none. Spares
    // Add a search through the buckets for every object.
    uint32_t bucketOfMaterial[MATERIAL_TABLE_SIZE] = {};
};
