// Waypoint paths of path-following enemies.
#include "game/world/path.h"

#include <cstring>

#include "foundation/base/file.h"
#include "game/world/byte_reader.h"

// Drops all points, which leaves an empty path.
void sPATH::Clear() {
    count = 0;
    points.reset();
}

void sPATH::Free() { Clear(); }

bool sPATH::Read(cBYTE_READER& reader) {
    Clear();
    uint16_t stored = 0;
    if (!reader.ReadUint16(stored)) return false;
    // Each point is three 4-byte floats, or 12 bytes. The size is checked before allocating, and
    // the old points were already cleared, so a short read leaves the path empty.
    if (size_t(stored) * 12 > reader.Remaining()) return false;
    auto read = std::make_unique<cLomar_VECTOR3[]>(stored);
    for (uint16_t i = 0; i < stored; ++i) {
        reader.ReadFloat(read[i].x);
        reader.ReadFloat(read[i].y);
        reader.ReadFloat(read[i].z);
    }
    // The points are installed only after every point has been read.
    points = std::move(read);
    count = stored;
    return true;
}

bool sPATH::Write(cLomar_FILE& file) const {
    if (!file.WriteInt16(count)) return false;
    for (uint16_t i = 0; i < count; ++i) {
        // Each point is written as 12 bytes in x, y, z order, the same layout Read expects.
        const float xyz[3] = {points[i].x, points[i].y, points[i].z};
        if (!file.WriteData(xyz, sizeof xyz)) return false;
    }
    return true;
}

bool sPATH::GetPoint(int i, cLomar_VECTOR3& out) const {
    // Returns false and leaves out untouched when i is outside 0 to count - 1.
    if (i < 0 || i >= count) return false;
    out = points[i];
    return true;
}

void sPATH::GetNextPoint(const cLomar_VECTOR3& point, cLomar_VECTOR3& next) const {
    if (count == 0) {
        next = cLomar_VECTOR3();
        return;
    }
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i) {
        if (!(points[i] != point)) found = i;
    }
    // When no point matches, found is -1 and (found + 1) % count gives 0. With count 3 and a match
    // at index 2, the next point is index 0.
    next = points[(found + 1) % count];
}

int sPATH::AddPoint(const cLomar_VECTOR3& point) {
    if (count == UINT16_MAX) return -1;
    auto grown = std::make_unique<cLomar_VECTOR3[]>(count + 1);
    for (int i = 0; i < count; ++i) grown[i] = points[i];
    cLomar_VECTOR3 added = point;
    for (int i = 0; i < count; ++i) {
        // GetNextPoint stops at the first equal point, so the raise makes the appended point
        // differ from each point equal to the argument.
        if (!(points[i] != point)) added.y += 0.0001f;
    }
    grown[count] = added;
    points = std::move(grown);
    // Returns the index of the new point, which is the count before the append.
    return count++;
}

void sPATH::RemoveLastPoint() {
    // Only the count shrinks. The array keeps its size until the next AddPoint or Clear.
    if (count > 0) --count;
}

void sPATH::Translate(const cLomar_VECTOR3& v) {
    for (int i = 0; i < count; ++i) points[i] += v;
}
