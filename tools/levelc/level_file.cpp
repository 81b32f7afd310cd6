// Writes and reads the index form of the level file.
#include "tools/levelc/level_data.h"

#include <cstring>

namespace levelc {
namespace {

class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out(out) {}
    // Negative values go out in two's complement, so -1 becomes FF FF FF FF.
    void Int32(int32_t value) { Raw(static_cast<uint32_t>(value), 4); }
    void Uint16(uint16_t value) { Raw(value, 2); }
    void Float(float value) {
        uint32_t bits = 0;
        // The float's bit pattern is copied unchanged, so the file holds the exact value, signs of
        // zero included.
        std::memcpy(&bits, &value, 4);
        Raw(bits, 4);
    }
    void Point(const Point3& p) {
        Float(p.x);
        Float(p.y);
        Float(p.z);
    }

private:
    // Least significant byte first: 0x01020304 is written as 04 03 02 01.
    void Raw(uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    std::vector<uint8_t>& out;
};

class ByteReader {
public:
    explicit ByteReader(const std::vector<uint8_t>& in) : in(in) {}
    size_t Left() const { return in.size() - at; }
    bool Int32(int32_t& value) {
        uint32_t raw = 0;
        if (!Raw(raw, 4)) return false;
        value = static_cast<int32_t>(raw);
        return true;
    }
    bool Uint16(uint16_t& value) {
        uint32_t raw = 0;
        if (!Raw(raw, 2)) return false;
        value = static_cast<uint16_t>(raw);
        return true;
    }
    bool Point(Point3& p) { return Float(p.x) && Float(p.y) && Float(p.z); }

private:
    bool Float(float& value) {
        uint32_t raw = 0;
        if (!Raw(raw, 4)) return false;
        std::memcpy(&value, &raw, 4);
        return true;
    }
    // Checks the remaining length before consuming anything, so a short read leaves the position
    // unchanged and returns false.
    bool Raw(uint32_t& value, int bytes) {
        if (Left() < static_cast<size_t>(bytes)) return false;
        value = 0;
        for (int i = 0; i < bytes; ++i) value |= static_cast<uint32_t>(in[at++]) << (8 * i);
        return true;
    }
    const std::vector<uint8_t>& in;
    size_t at = 0;
};

bool ReadElements(ByteReader& reader, LevelData& level, std::string& error) {
    int32_t count = 0;
    // The count is bounded before resize, so a corrupt count cannot cause a huge allocation.
    if (!reader.Int32(count) || count < 0 || static_cast<size_t>(count) > MAX_LEVEL_ELEMENTS) {
        error = "bad element count";
        return false;
    }
    level.elements.resize(static_cast<size_t>(count));
    for (LevelElement& element : level.elements) {
        // Each record takes 36 bytes: type 4, two points of 12 each, turns 4, path slot 4.
        if (!reader.Int32(element.type) || !reader.Point(element.start) || !reader.Point(element.second) ||
            !reader.Int32(element.quarterTurns) || !reader.Int32(element.pathSlot)) {
            error = "element records end early";
            return false;
        }
    }
    return true;
}

bool ReadPaths(ByteReader& reader, LevelData& level, std::string& error) {
    int32_t count = 0;
    if (!reader.Int32(count) || count < 0 || count > MAX_PATHS) {
        error = "bad path count";
        return false;
    }
    level.paths.resize(static_cast<size_t>(count));
    for (LevelPath& path : level.paths) {
        uint16_t points = 0;
        // With 12 bytes per point checked up front, none of the Point reads below can run short,
        // which is why their results go unchecked; a point count of 0 passes here.
        if (!reader.Int32(path.slot) || !reader.Uint16(points) || reader.Left() < size_t{12} * points) {
            error = "path records end early";
            return false;
        }
        path.points.resize(points);
        for (Point3& point : path.points) reader.Point(point);
    }
    return true;
}

}  // namespace

std::vector<uint8_t> WriteLevelFile(const LevelData& level) {
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    // The counts are written as int32 as they stand; CompileLevelSource keeps elements at most
    // 6000 and paths at most 500.
    writer.Int32(static_cast<int32_t>(level.elements.size()));
    for (const LevelElement& element : level.elements) {
        writer.Int32(element.type);
        writer.Point(element.start);
        writer.Point(element.second);
        writer.Int32(element.quarterTurns);
        writer.Int32(element.pathSlot);
    }
    writer.Int32(static_cast<int32_t>(level.paths.size()));
    for (const LevelPath& path : level.paths) {
        writer.Int32(path.slot);
        // The source compiler stops a path at 65535 points, which is what this uint16 holds.
        writer.Uint16(static_cast<uint16_t>(path.points.size()));
        for (const Point3& point : path.points) writer.Point(point);
    }
    return bytes;
}

bool ReadLevelFile(const std::vector<uint8_t>& bytes, LevelData& level, std::string& error) {
    // The level is reset first, so on failure it holds whatever was read before the fault.
    level = LevelData{};
    ByteReader reader(bytes);
    if (!ReadElements(reader, level, error) || !ReadPaths(reader, level, error)) return false;
    // Trailing bytes fail the read, so a file is accepted only when its counts account for every
    // byte.
    if (reader.Left() != 0) {
        error = std::to_string(reader.Left()) + " bytes after the last path";
        return false;
    }
    return true;
}

}  // namespace levelc
