/*
 * Works out where each vertex element sits inside one vertex described by a flexible vertex format
 * code. Elements are laid out in a fixed order: position, blend weights, normal, point size,
 * diffuse, specular, then texture coordinate sets. An offset of -1 marks an absent element, and a
 * layout of size 0 means the code is not a usable vertex format.
 */
#include "platform/d3dx/fvf.h"

namespace d3dx {

namespace {

uint32_t TexCoordFloats(uint32_t fvf, uint32_t set) {
    // Each set has two bits starting at bit 16: 0 means 2 floats, 1 means 3, 2 means 4 and 3 means
    // 1.
    switch ((fvf >> (16 + 2 * set)) & 3) {
    case 0:
        return 2;
    case 1:
        return 3;
    case 2:
        return 4;
    default:
        return 1;
    }
}

}  // namespace

FvfLayout GetFvfLayout(uint32_t fvf) {
    FvfLayout layout{0, -1, -1, -1, -1, -1, -1, -1};
    uint32_t offset = 0;
    uint32_t position = fvf & render::fvf::PositionMask;
    if (position == render::fvf::Xyz) {
        layout.position = 0;
        offset = 12;
    } else if (position == render::fvf::XyzRhw) {
        layout.position = 0;
        offset = 16;
    } else if (position >= kFvfXyzB1 && position <= kFvfXyzB5) {
        layout.position = 0;
        layout.blendWeights = 12;
        // The weights follow the 12-byte position, one 4-byte weight per step of two from
        // kFvfXyzB1; for example, kFvfXyzB1 itself gives 16 bytes.
        offset = 12 + 4 * ((position - kFvfXyzB1) / 2 + 1);
    } else {
        return layout;  // no position: not a vertex format
    }
    auto take = [&offset](int32_t* field, uint32_t bytes) {
        *field = int32_t(offset);
        offset += bytes;
    };
    if (fvf & render::fvf::Normal) take(&layout.normal, 12);
    if (fvf & render::fvf::PointSize) take(&layout.pointSize, 4);
    if (fvf & render::fvf::Diffuse) take(&layout.diffuse, 4);
    if (fvf & render::fvf::Specular) take(&layout.specular, 4);
    uint32_t sets = (fvf & render::fvf::TexCountMask) >> render::fvf::TexCountShift;
    // More than eight sets gives the same empty layout as a code with no position.
    if (sets > 8) return FvfLayout{0, -1, -1, -1, -1, -1, -1, -1};
    for (uint32_t set = 0; set < sets; ++set) {
        // Only the first set's offset is recorded, and later sets follow it back to back.
        if (set == 0) layout.texCoords = int32_t(offset);
        offset += 4 * TexCoordFloats(fvf, set);
    }
    layout.size = offset;
    return layout;
}

// Gives 0 for codes that GetFvfLayout rejects.
uint32_t GetFvfVertexSize(uint32_t fvf) { return GetFvfLayout(fvf).size; }

}  // namespace d3dx
