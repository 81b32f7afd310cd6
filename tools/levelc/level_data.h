#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A level as its file stores it: placed element records in table order and waypoint paths.
namespace levelc {

struct Point3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    bool operator==(const Point3&) const = default;
};

struct LevelElement {
    int32_t type = 0;  // index into the element definition file's list of types
    Point3 start;
    Point3 second;  // equal to start for elements that do not move
    int32_t quarterTurns = 0;
    int32_t pathSlot = -1;  // 0..499 for path followers, -1 otherwise
};

struct LevelPath {
    int32_t slot = 0;
    std::vector<Point3> points;
};

struct LevelData {
    std::vector<LevelElement> elements;
    std::vector<LevelPath> paths;  // in slot order
};

constexpr size_t MAX_LEVEL_ELEMENTS = 6000;
constexpr int32_t MAX_PATHS = 500;

// The index form of the level file ("*.lvl"), little-endian, packed: element count, 36-byte
// element records, path count, path records (slot, uint16 point count, 12 bytes per point).
std::vector<uint8_t> WriteLevelFile(const LevelData& level);
// Reads the index form back; false with `error` for a file that is short, has bytes left over,
// or whose counts exceed the level's tables.
bool ReadLevelFile(const std::vector<uint8_t>& bytes, LevelData& level, std::string& error);

}  // namespace levelc
