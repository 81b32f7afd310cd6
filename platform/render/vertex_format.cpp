/*
 * Turns a vertex format code into the byte offset of each element and the vertex size. The
 * elements are packed in fixed order after the position with no padding. DescribeVertexFormat does
 * that walk, and VertexFormatSize reuses it and keeps only the total.
 */
#include "platform/render/vertex_format.h"

#include "platform/render/constants.h"

namespace render {

namespace {

// Any bit outside this set makes the code invalid. The top 16 bits hold one two-bit size code per
// texture coordinate set.
constexpr uint32_t kKnownBits =
    fvf::PositionMask | fvf::Normal | fvf::PointSize | fvf::Diffuse | fvf::Specular | fvf::TexCountMask | 0xFFFF0000u;

uint32_t TexCoordFloats(uint32_t code, int set) {
    // Set i reads bits 16+2i and 17+2i, with code 0 giving 2 floats, 1 giving 3, 2 giving 4 and 3
    // giving 1. For example, set 1 with bits 18-19 equal to 3 has one float.
    static constexpr uint32_t kFloats[4] = {2, 3, 4, 1};
    return kFloats[(code >> (16 + 2 * set)) & 3];
}

}  // namespace

bool DescribeVertexFormat(uint32_t code, VertexLayout* layout) {
    VertexLayout l;
    const uint32_t position = code & fvf::PositionMask;
    // Any position value other than Xyz or XyzRhw is rejected here, along with unknown bits.
    if ((code & ~kKnownBits) != 0 || (position != fvf::Xyz && position != fvf::XyzRhw)) return false;
    l.pretransformed = position == fvf::XyzRhw;
    l.positionFloats = l.pretransformed ? 4 : 3;
    uint32_t offset = 4 * l.positionFloats;
    // Returns the current offset and advances it, or returns -1 without advancing for an absent
    // element. For Xyz|Normal|Diffuse this gives normal at 12, diffuse at 24 and a size of 28.
    auto take = [&offset](bool present, uint32_t bytes) {
        if (!present) return -1;
        const int32_t at = int32_t(offset);
        offset += bytes;
        return at;
    };
    l.normal = take((code & fvf::Normal) != 0, 12);
    l.pointSize = take((code & fvf::PointSize) != 0, 4);
    l.diffuse = take((code & fvf::Diffuse) != 0, 4);
    l.specular = take((code & fvf::Specular) != 0, 4);
    l.texCount = (code & fvf::TexCountMask) >> fvf::TexCountShift;
    // texOffset and texFloats have eight slots, so a larger count must fail before the loop.
    if (l.texCount > 8) return false;
    for (uint32_t i = 0; i < l.texCount; ++i) {
        l.texFloats[i] = TexCoordFloats(code, int(i));
        l.texOffset[i] = take(true, 4 * l.texFloats[i]);
    }
    l.size = offset;
    *layout = l;
    return true;
}

uint32_t VertexFormatSize(uint32_t code) {
    VertexLayout layout;
    return DescribeVertexFormat(code, &layout) ? layout.size : 0;
}

}  // namespace render
