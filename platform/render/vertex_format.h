#pragma once
#include <cstdint>

// Layout of a vertex described by a vertex format code (fvf::*): the elements in their fixed
// order position, (blend weights), normal, point size, diffuse, specular, texture coordinate sets.
namespace render {

struct VertexLayout {
    uint32_t size = 0;            // bytes per vertex
    uint32_t positionFloats = 0;  // 3 (Xyz) or 4 (XyzRhw)
    bool pretransformed = false;  // XyzRhw
    int32_t normal = -1;          // byte offsets, -1 when absent
    int32_t pointSize = -1;
    int32_t diffuse = -1;
    int32_t specular = -1;
    uint32_t texCount = 0;
    int32_t texOffset[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    uint32_t texFloats[8] = {};  // 1..4 per set
};

// False for codes this device does not draw (no position, blend weights, more than 8 sets, or
// unknown bits).
bool DescribeVertexFormat(uint32_t fvf, VertexLayout* layout);
// Bytes per vertex; 0 for an invalid code.
uint32_t VertexFormatSize(uint32_t fvf);

}  // namespace render
