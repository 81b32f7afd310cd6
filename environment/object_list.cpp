/*
 * Keeps the objects placed on one block as a vector of packed 6-byte records. Add keeps one entry
 * per cell by replacing the prototype of a matching cell or appending a new entry; Remove erases
 * the first match. Write stores a 16-bit count followed by the raw records, and Read loads that
 * same layout before filtering out entries whose cell or prototype is out of range.
 */
#include "environment/object_list.h"

#include <algorithm>

#include "foundation/base/file.h"

int cTavik_OBJECT_LIST::Add(int prototype, int x, int z) {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].x == x && entries[i].z == z) {
            entries[i].prototype = int16_t(prototype);
            entries[i].zero = 0;
            return int(i);
        }
    }
    // x and z are cut to 8 bits here; on loading, Read drops any cell above 31.
    entries.push_back(sTavik_PLACED_OBJECT{int16_t(prototype), 0, uint8_t(x), uint8_t(z), 0});
    return int(entries.size() - 1);
}

void cTavik_OBJECT_LIST::Remove(int x, int z) {
    auto found = std::find_if(entries.begin(), entries.end(),
                              [&](const sTavik_PLACED_OBJECT& e) { return e.x == x && e.z == z; });
    if (found != entries.end()) entries.erase(found);
}

void cTavik_OBJECT_LIST::Resize(int count) { entries.assign(size_t(std::max(count, 0)), sTavik_PLACED_OBJECT{}); }

bool cTavik_OBJECT_LIST::Write(cLomar_FILE& file) const {
    bool ok = file.WriteInt16(int(entries.size()));
    if (!entries.empty()) ok = file.WriteData(entries.data(), int(entries.size() * sizeof(sTavik_PLACED_OBJECT))) && ok;
    return ok;
}

bool cTavik_OBJECT_LIST::Read(cLomar_FILE& file, int prototypes) {
    int16_t count = 0;
    if (!file.ReadInt16(count)) return false;
    // The count passes through uint16_t, so a stored negative int16 becomes a large count rather
    // than a negative size: -1 gives 65535 entries.
    Resize(uint16_t(count));
    if (entries.empty()) return true;
    if (!file.ReadData(entries.data(), int(entries.size() * sizeof(sTavik_PLACED_OBJECT)))) {
        entries.clear();
        return false;
    }
    std::erase_if(entries, [&](const sTavik_PLACED_OBJECT& e) {
        return e.x > 31 || e.z > 31 || e.prototype < 0 || e.prototype >= prototypes;
    });
    return true;
}
