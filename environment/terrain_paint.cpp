// Texel brushes on the tiles' colour textures (two texels per cell): colour and stamp.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "environment/render_helpers.h"
#include "environment/terrain.h"
#include "foundation/base/bitmap.h"
#include "foundation/base/color.h"
#include "foundation/base/file.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/texture.h"

namespace {

constexpr int TILE_TEXELS = 512;
constexpr int STAMP_SIDE = 128;

}  // namespace

// Calls paint(texel ARGB, weight, u, v) for every texel inside the brush, one lock per tile;
// tiles outside the grid are skipped. Then the touched tiles are copied into the cache again.
template <typename TexelFn>
void cTavik_TERRAIN::PaintTexels(const sBRUSH& brush, TexelFn paint) {
    for (int row = brush.z0 / TILE_TEXELS; row <= brush.z1 / TILE_TEXELS && row < tilesDeep; ++row) {
        for (int column = brush.x0 / TILE_TEXELS; column <= brush.x1 / TILE_TEXELS && column < tilesAcross; ++column) {
            sTavik_TEXTURE_LOCK lock{};
            if (!engine->LockTexture(tileColorTextures[size_t(column + row * tilesAcross)], &lock)) continue;
            const int v0 = std::max(brush.z0, row * TILE_TEXELS), v1 = std::min(brush.z1, row * TILE_TEXELS + 511);
            const int u0 = std::max(brush.x0, column * TILE_TEXELS),
                      u1 = std::min(brush.x1, column * TILE_TEXELS + 511);
            for (int v = v0; v <= v1; ++v) {
                uint8_t* line = static_cast<uint8_t*>(lock.bits) + (v % TILE_TEXELS) * lock.pitch;
                for (int u = u0; u <= u1; ++u) {
                    const float w = brush.Weight(u, v);
                    if (w < 0.0f) continue;
                    uint32_t texel;
                    std::memcpy(&texel, line + (u % TILE_TEXELS) * 4, 4);
                    texel = paint(texel, w, u, v);
                    std::memcpy(line + (u % TILE_TEXELS) * 4, &texel, 4);
                }
            }
            engine->UnlockTexture();
        }
    }
    for (int row = brush.z0 / TILE_TEXELS - 1; row <= brush.z1 / TILE_TEXELS + 1; ++row)
        for (int column = brush.x0 / TILE_TEXELS - 1; column <= brush.x1 / TILE_TEXELS + 1; ++column)
            RefreshTileTextures(column, row);
}

void cTavik_TERRAIN::BrushColor(const cLomar_VECTOR3* centre, uint32_t color, float strength, float radius) {
    sBRUSH brush;
    if (!std::isfinite(strength) || !TexelBrush(centre, radius, &brush)) return;
    PaintTexels(brush, [&](uint32_t texel, float w, int, int) {
        cLomar_COLOR painted(texel);
        painted.Lerp(cLomar_COLOR(color), w * strength);
        return painted.argb;
    });
}

void cTavik_TERRAIN::BrushStamp(const cLomar_VECTOR3* centre, uint32_t stamp, float strength, float radius) {
    sBRUSH brush;
    if (!stampImage || !std::isfinite(strength) || !TexelBrush(centre, radius, &brush)) return;
    const int perRow = stampImage->GetWidth() / STAMP_SIDE;
    const int stampX = int(stamp % uint32_t(perRow)) * STAMP_SIDE;
    const uint32_t stampRow = stamp / uint32_t(perRow);
    if (stampRow >= uint32_t(stampImage->GetHeight() / STAMP_SIDE)) return;  // no such stamp in the atlas
    const int stampY = int(stampRow) * STAMP_SIDE;
    PaintTexels(brush, [&](uint32_t texel, float w, int u, int v) {
        const uint32_t source =
            environment::PixelColor(*stampImage, u % STAMP_SIDE + stampX, v % STAMP_SIDE + stampY) | 0xFF000000u;
        cLomar_COLOR painted(texel);
        painted.Lerp(cLomar_COLOR(source), w * strength);
        return painted.argb;
    });
}

// The atlas must hold at least one 128 x 128 stamp of 24 or 32 bits; any other image is refused
// and the previous one is gone.
bool cTavik_TERRAIN::LoadStampImage(const char* path) {
    stampImage.reset();
    if (!path || !FileExists(path)) return false;
    auto image = std::make_unique<cLomar_BITMAP>(path);
    const int format = image->GetFormat();
    if (image->GetWidth() < STAMP_SIDE || image->GetHeight() < STAMP_SIDE ||
        (format != BITMAP_FORMAT_RGB && format != BITMAP_FORMAT_ARGB))
        return false;
    stampImage = std::move(image);
    return true;
}
