#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/base/vector3.h"

class cLomar_FILE;
class cBYTE_READER;

constexpr int MAX_PATHS = 500;  // path slots of a level

// A closed loop of waypoints that a path-following enemy walks.
struct sPATH {
    uint16_t count = 0;
    std::unique_ptr<cLomar_VECTOR3[]> points;  // exactly count entries

    void Clear();
    void Free();
    // Starts empty, then the uint16 count and count points; false (empty) when the data runs short.
    bool Read(cBYTE_READER& reader);
    // The count and, when that succeeded, the points.
    bool Write(cLomar_FILE& file) const;
    int GetCount() const { return count; }
    bool GetPoint(int i, cLomar_VECTOR3& out) const;
    // The point after the first one equal to `point` (the first when none is; paths are loops);
    // (0, 0, 0) for an empty path.
    void GetNextPoint(const cLomar_VECTOR3& point, cLomar_VECTOR3& next) const;
    // Appends; the new point is raised by 0.0001 in y once per earlier point equal to `point`.
    // -1 when the path is full.
    int AddPoint(const cLomar_VECTOR3& point);
    void RemoveLastPoint();
    void Translate(const cLomar_VECTOR3& v);
};
