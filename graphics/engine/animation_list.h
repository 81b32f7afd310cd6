#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/engine/animation_key.h"

// One key track: the poses of one animated frame, times increasing.
struct sTavik_ANIMATION_TRACK {
    std::vector<sTavik_ANIMATION_KEY> keys;
};

// One named animation: track i drives the model's i-th animation-track frame.
struct sTavik_ANIMATION {
    std::string name;  // as read, cut at its first zero byte
    std::vector<sTavik_ANIMATION_TRACK> tracks;
};

// The animations of an animated mesh, read from its "ANI" file (little-endian, no header):
//   int32 animation count N; N times { int32 name length L, L bytes name, int32 track count T,
//   T times { int32 key count K, K x 80-byte keys } }.
class cTavik_ANIMATION_LIST {
public:
    // Reads the file (package first). False, list untouched, when it cannot be opened (the
    // file layer reports that). Otherwise the list is replaced by the file's complete
    // animations: a negative count or one that runs past the end of the file stops the reading
    // after the last complete animation (reported once as an error box); true.
    bool Read(const char* path);
    // The same over a file image held in memory; name is used in the report only.
    bool ReadImage(const uint8_t* data, size_t size, const char* name);
    void Clear() { animations.clear(); }
    int Count() const { return int(animations.size()); }
    // The animation at index, null when the index is out of range.
    const sTavik_ANIMATION* Get(int index) const;

private:
    std::vector<sTavik_ANIMATION> animations;
};
