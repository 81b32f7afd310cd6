#pragma once
#include <cstdint>

#include "platform/render/constants.h"

// Vertex format codes (render::fvf bits): component layout and vertex size.
namespace d3dx {

// The bits the device layer does not name: blend weights in the position field.
inline constexpr uint32_t kFvfXyzB1 = 0x006;  // position + 1 weight; 0x008..0x00E: 2..5 weights
inline constexpr uint32_t kFvfXyzB5 = 0x00E;
inline constexpr uint32_t kFvfLastBetaUByte4 = 0x1000;  // the last weight is four byte indices

// Byte offsets of each component inside one vertex of a format; -1 when absent.
struct FvfLayout {
    uint32_t size;     // bytes per vertex
    int32_t position;  // 3 floats (or 4 with rhw)
    int32_t blendWeights;
    int32_t normal;  // 3 floats
    int32_t pointSize;
    int32_t diffuse;  // uint32 ARGB
    int32_t specular;
    int32_t texCoords;  // first set
};

// Bytes per vertex of a format (0 for a format without position).
uint32_t GetFvfVertexSize(uint32_t fvf);
FvfLayout GetFvfLayout(uint32_t fvf);

}  // namespace d3dx
