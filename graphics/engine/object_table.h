#pragma once
#include <cstdint>

// Compacted engine tables of owned objects: an object is stored at index = count and knows its
// index; removing it moves every later entry down and renumbers it.

// A new object of index `count` stored at the table's end; null when the table is full.
template <typename T>
T* NewTableEntry(T** table, uint32_t count, uint32_t capacity) {
    if (count >= capacity) {
        return nullptr;
    }
    table[count] = new T(int(count));
    return table[count];
}

// Keeps the new entry (the count grows) when it was built; otherwise deletes it (its destructor
// clears its slot). The kept object or null.
template <typename T>
T* AdmitTableEntry(uint32_t* count, T* object, bool built) {
    if (!built) {
        delete object;
        return nullptr;
    }
    ++*count;
    return object;
}

// The removal routine the objects' destructors call.
template <typename T>
void RemoveTableEntry(T** table, uint32_t* count, uint32_t capacity, int index) {
    if (index < 0 || uint32_t(index) >= capacity) {
        return;
    }
    if (uint32_t(index) >= *count) {
        table[index] = nullptr;  // an object that never joined the table
        return;
    }
    for (uint32_t i = uint32_t(index); i + 1 < *count; ++i) {
        table[i] = table[i + 1];
        table[i]->SetIndex(int(i));
    }
    --*count;
    table[*count] = nullptr;
}
