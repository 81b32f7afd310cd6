// The render queue: scene objects in buckets by material, opaque buckets before alpha ones.
#include "graphics/engine/render_queue.h"

#include "graphics/engine/engine.h"
#include "graphics/engine/render_pattern.h"
#include "graphics/engine/scene_object.h"

// Entries come from one array handed out in order from its start. bucketOfMaterial begins all
// zero, so no material has a bucket yet.
cTavik_RENDER_QUEUE::cTavik_RENDER_QUEUE(uint32_t buckets_, uint32_t entries_)
    : bucketCapacity(buckets_),
      buckets(new sBUCKET[buckets_]),
      entries(new sENTRY[entries_]),
      entryCapacity(entries_),
      nextFree(entries) {}

cTavik_RENDER_QUEUE::~cTavik_RENDER_QUEUE() {
    delete[] buckets;
    delete[] entries;
}

// Clears only the map slots of the buckets in use, not the whole table, which leaves
// bucketOfMaterial all zero again. Both arrays are reused without being freed.
void cTavik_RENDER_QUEUE::Reset() {
    for (uint32_t i = 0; i < bucketCount; ++i)
        if (buckets[i].material >= 0 && buckets[i].material < MATERIAL_TABLE_SIZE)
            bucketOfMaterial[buckets[i].material] = 0;
    entriesUsed = 0;
    nextFree = entries;
    bucketCount = 0;
    drawOrder = nullptr;
}

// A bump allocator over the entry array. Entries are given back only all at once, by Reset.
cTavik_RENDER_QUEUE::sENTRY* cTavik_RENDER_QUEUE::NewEntry(cTavik_SCENE_OBJECT* object) {
    if (entriesUsed == entryCapacity) return nullptr;
    sENTRY* entry = nextFree++;
    entry->object = object;
    entry->next = nullptr;
    ++entriesUsed;
    return entry;
}

// Materials inside the engine's table are found through the map. Any other number, such as a
// negative one, is found by a linear search through the buckets.
cTavik_RENDER_QUEUE::sBUCKET* cTavik_RENDER_QUEUE::FindBucket(int material) {
    if (material >= 0 && material < MATERIAL_TABLE_SIZE)
        return bucketOfMaterial[material] != 0 ? &buckets[bucketOfMaterial[material] - 1] : nullptr;
    for (uint32_t i = 0; i < bucketCount; ++i)
        if (buckets[i].material == material) return &buckets[i];
    return nullptr;
}

void cTavik_RENDER_QUEUE::Add(int material, cTavik_SCENE_OBJECT* object) {
    if (sBUCKET* bucket = FindBucket(material); bucket != nullptr) {
        sENTRY* entry = NewEntry(object);
        if (entry == nullptr) return;
        // New entries go to the front of the list, so a bucket's objects render in the reverse
        // order of their Adds.
        entry->next = bucket->first;
        bucket->first = entry;
        return;
    }
    if (bucketCount == bucketCapacity) return;
    sENTRY* entry = NewEntry(object);
    if (entry == nullptr) return;
    sBUCKET& bucket = buckets[bucketCount++];
    bucket.first = entry;
    bucket.material = material;
    bucket.previous = bucket.next = nullptr;
    // Stores the index plus 1 so that 0 keeps meaning no bucket. The first bucket stores 1.
    if (material >= 0 && material < MATERIAL_TABLE_SIZE) bucketOfMaterial[material] = bucketCount;
}

void cTavik_RENDER_QUEUE::Sort() {
    drawOrder = nullptr;
    if (bucketCount == 0) return;
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    sBUCKET* head = &buckets[0];
    sBUCKET* tail = head;
    head->previous = head->next = nullptr;
    // Bucket 0 starts the list. Opaque buckets are pushed before the head and alpha ones after the
    // tail, so every opaque bucket comes before every alpha one. Buckets A opaque, B alpha, C
    // opaque and D alpha give the order C, A, B, D. A material outside the table, or one without a
    // pattern, counts as opaque.
    for (uint32_t i = 1; i < bucketCount; ++i) {
        sBUCKET* bucket = &buckets[i];
        int material = bucket->material;
        bool alpha = material >= 0 && uint32_t(material) < engine->materialCount &&
                     engine->materials[material].pattern != nullptr &&
                     (engine->materials[material].pattern->GetBlendMode() & PATTERN_ALPHA) != 0;
        if (alpha) {
            bucket->previous = tail;
            bucket->next = nullptr;
            tail->next = bucket;
            tail = bucket;
        } else {
            bucket->previous = nullptr;
            bucket->next = head;
            head->previous = bucket;
            head = bucket;
        }
    }
    drawOrder = head;
}

void cTavik_RENDER_QUEUE::Draw() {
    Sort();
    cTavik_ENGINE* engine = cTavik_ENGINE::Get();
    render::Device* device = engine->GetDevice();
    for (sBUCKET* bucket = drawOrder; bucket != nullptr; bucket = bucket->next) {
        cTavik_RENDER_PATTERN* pattern = engine->ApplyMaterial(bucket->material);
        // Objects are asked for factor colours only when a stage of the pattern takes one.
        cTavik_RENDER_PATTERN* factors = pattern != nullptr && pattern->UsesTextureFactors() ? pattern : nullptr;
        for (sENTRY* entry = bucket->first; entry != nullptr; entry = entry->next) {
            if (factors != nullptr) factors->ApplyTextureFactors(device, entry->object);
            entry->object->Render(bucket->material);
        }
    }
    // Empties the queue so the next frame's Adds start with no buckets and all entries free.
    Reset();
}
