#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class cLomar_FILE;

#pragma pack(push, 1)
struct sTavik_PLACED_OBJECT {
    int16_t prototype;
    uint8_t zero;
    uint8_t x, z;  // cell within the block, 0..31
    uint8_t spare;
};
#pragma pack(pop)
static_assert(sizeof(sTavik_PLACED_OBJECT) == 6);

// The objects placed on one block (a terrain module), in the order they were added.
class cTavik_OBJECT_LIST {
public:
    int Add(int prototype, int x, int z);  // entry index; an entry at the same x, z is replaced
    void Remove(int x, int z);
    void Resize(int count);  // count entries of zero, the old ones dropped
    bool Write(cLomar_FILE& file) const;
    // False on a short read (the list is then empty). Entries outside the block or naming a
    // prototype outside 0..prototypes - 1 are dropped.
    bool Read(cLomar_FILE& file, int prototypes);

    int GetCount() const { return int(entries.size()); }
    const sTavik_PLACED_OBJECT& Get(int n) const { return entries[size_t(n)]; }

private:
    std::vector<sTavik_PLACED_OBJECT> entries;
};
