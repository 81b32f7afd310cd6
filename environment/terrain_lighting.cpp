// Terrain lighting: horizon angles and ambient shade per cell, directional shade with shadow
// rays, and the per-tile shadow textures that follow the sun of the sky.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "environment/terrain.h"
#include "environment/water.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/texture.h"

namespace {

// Scales an angle in radians into a byte. The slopes fed to atan are never negative, so atan lies
// in 0 up to pi/2 and the product stays within 0..255; a slope of 1 gives pi/4, 127.5, stored as
// 127.
constexpr double HORIZON_UNITS_PER_RADIAN = 162.33804195373324;  // 255 / (pi / 2)
// Bounds the horizon search to at most 100 cells on each side along x, and to fewer near the grid
// edges.
constexpr int HORIZON_REACH = 100;                               // cells searched each way

}  // namespace

// A null pointer leaves the previous direction in place. ShadeRegion negates the stored vector to
// get the direction toward the sun.
void cTavik_TERRAIN::SetLightDirection(const cLomar_VECTOR3* direction) {
    if (direction) lightDirection = *direction;
}

// Per vertex, scans the same row of cells in +x and -x for the steepest rise and stores it as two
// horizon bytes, then derives an ambient shade from how much the eight neighbours rise above it.
// Slopes start at 0, so lower terrain never raises a horizon. The nearest cell divides its rise by
// 1 and the next by 1 + cellSize; with size 2, a cell at i = 1 rising 6 gives slope 6 / 3 = 2.
void cTavik_TERRAIN::ComputeHorizons() {
    if (!IsBuilt()) return;
    const float size = params.cellSize;
    static const int NEIGHBOURS[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    for (int z = 0; z < verticesDeep; ++z) {
        for (int x = 0; x < verticesAcross; ++x) {
            sTavik_TERRAIN_CELL& cell = *GetCell(x, z);
            const float h = cell.height;
            float slope = 0.0f;
            for (int k = x + 1, i = 0; k <= std::min(x + HORIZON_REACH, verticesAcross - 1); ++k, ++i)
                slope = std::max(slope, (GetCellHeight(k, z) - h) / (1.0f + float(i) * size));
            cell.horizonPositive = uint8_t(std::atan(double(slope)) * HORIZON_UNITS_PER_RADIAN);
            slope = 0.0f;
            for (int k = x - 1, i = 0; k >= std::max(x - HORIZON_REACH, 0); --k, ++i)
                slope = std::max(slope, (GetCellHeight(k, z) - h) / (1.0f + float(i) * size));
            cell.horizonNegative = uint8_t(std::atan(double(slope)) * HORIZON_UNITS_PER_RADIAN);
            // Openness starts at 24. Each higher neighbour takes off its rise, capped at 5, so
            // eight steep neighbours could remove 40. The clamp below keeps it at zero or above.
            float open = 24.0f;
            for (const auto& n : NEIGHBOURS) {
                const int nx = x + n[0], nz = z + n[1];
                if (nx < 0 || nz < 0 || nx >= verticesAcross || nz >= verticesDeep) continue;
                const float rise = GetCellHeight(nx, nz) - h;
                if (rise > 0.0f) open -= std::min(rise, 5.0f);
            }
            open = std::max(open, 0.0f);
            // The product is never positive, so this is 55 plus the truncated open * 200 / 24.
            // Open 24 gives 255, open 12 gives 155, and open 0 gives 55.
            cell.shade = uint8_t(55 - int(open * (1.0f / 24.0f) * -200.0f));
        }
    }
}

// Overwrites the shade of cells in the given rectangle with a directional term from the surface
// normal. It subtracts 0.3 when a 200-unit segment toward the sun hits terrain.
void cTavik_TERRAIN::ShadeRegion(int x0, int z0, int x1, int z1) {
    if (!IsBuilt()) return;
    const float length = std::sqrt(lightDirection.x * lightDirection.x + lightDirection.y * lightDirection.y +
                                   lightDirection.z * lightDirection.z);
    if (!(length > 0.0f) || !std::isfinite(length)) return;  // no direction: nothing to shade by
    // The clamp keeps the x-1, x+1, z-1 and z+1 height reads inside the grid. A rectangle that
    // collapses to a single row or column after clamping fails the next check and shades nothing.
    x0 = std::clamp(x0, 1, verticesAcross - 2), x1 = std::clamp(x1, 1, verticesAcross - 2);
    z0 = std::clamp(z0, 1, verticesDeep - 2), z1 = std::clamp(z1, 1, verticesDeep - 2);
    if (x0 >= x1 || z0 >= z1) return;
    const cLomar_VECTOR3 toSun(-lightDirection.x / length, -lightDirection.y / length, -lightDirection.z / length);
    const cLomar_VECTOR3 ray(toSun.x * 200.0f, toSun.y * 200.0f, toSun.z * 200.0f);
    const float size = params.cellSize;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            // The normal comes from central differences of the four neighbour heights, with a
            // fixed 4 * cellSize up component. It is unnormalised here and divided by its length
            // below.
            const float nx = GetCellHeight(x - 1, z) - GetCellHeight(x + 1, z), ny = 4.0f * size;
            const float nz = GetCellHeight(x, z - 1) - GetCellHeight(x, z + 1);
            const float n = std::sqrt(nx * nx + ny * ny + nz * nz);
            const float u = (nx * toSun.x + ny * toSun.y + nz * toSun.z) / n;
            // Maps the cosine u in -1..1 onto 0.2..1.0 along a smooth curve. u = 1 gives 0.6 + 0.4
            // = 1.0, u = 0 gives 0.6, and u = -1 gives 0.2.
            float w = 0.6f - float(std::cos((u + 1.0f) * 0.5f * std::numbers::pi_v<float>)) * 0.4f;
            // The start sits 0.01 above the cell's own height, so the segment begins above the
            // surface it leaves from.
            const cLomar_VECTOR3 start(float(x) * size, GetCellHeight(x, z) + 0.01f, float(z) * size);
            if (IntersectSegment(&start, &ray, nullptr, nullptr)) w -= 0.3f;
            // A lit, unshadowed cell with w = 1 stores 255. A shadowed back face at 0.2 - 0.3
            // clamps to 0.
            GetCell(x, z)->shade = uint8_t(std::clamp(w, 0.0f, 1.0f) * 255.0f);
        }
    }
}

void cTavik_TERRAIN::UpdateLighting(uint32_t color, float hour, float sunrise, float sunset) {
    if (!IsBuilt() || !std::isfinite(hour) || !std::isfinite(sunrise) || !std::isfinite(sunset)) return;
    // Between sunrise and sunset, f runs from just above 0 up to 1; sunrise 6, sunset 18, hour 12
    // gives f = 0.5 and sun position 256. Outside that span f = 1 - hour / sunrise, which a
    // sunrise of 0 makes non-finite. The next line turns that case into 0.
    const float f = (sunrise < hour && hour <= sunset) ? (hour - sunrise) / (sunset - sunrise) : 1.0f - hour / sunrise;
    sunPosition = std::isfinite(f) ? 512.0f - 512.0f * f : 0.0f;
    lightColor = color;
    ++lightingUpdateCounter;
    // A jump of more than one hour, or a changed light table, redraws the shadow of every tile
    // cache entry. Otherwise one entry is redrawn per call in turn, chosen by the counter, so all
    // entries refresh over TERRAIN_TILE_CACHE_SIZE calls.
    if (std::fabs(hour - lastLightingHour) > 1.0f || lightTableChanged) {
        for (int entry = 0; entry < TERRAIN_TILE_CACHE_SIZE; ++entry) UpdateTileShadow(sunPosition, entry);
        lightTableChanged = false;
    } else {
        UpdateTileShadow(sunPosition, lightingUpdateCounter % TERRAIN_TILE_CACHE_SIZE);
    }
    lastLightingHour = hour;
    // Water takes the same light colour on every call, even when no shadow was redrawn.
    water->SetColor(lightColor);
}

namespace {

// Fraction of sunlight a cell gets for sun position d (e = 512 - d from the other side).
float SunVisibility(float d, int towardPositive, int towardNegative) {
    // d is measured from one side and e = 512 - d from the other.
    const float e = 512.0f - d;
    // Near the positive horizon, visibility is 0 up to horizon - 70 and then rises by 0.01 per
    // unit to 1 at horizon + 30. With a horizon of 100, d = 80 gives (80 - 30) * 0.01 = 0.5. This
    // side is tested first and wins when both sides apply.
    if (d < float(towardPositive + 30))
        return d > float(towardPositive - 70) ? (d - float(towardPositive - 70)) * 0.01f : 0.0f;
    if (e < float(towardNegative + 30))
        return e > float(towardNegative - 70) ? (e - float(towardNegative - 70)) * 0.01f : 0.0f;
    return 1.0f;
}

}  // namespace

// Rebuilds one cache entry's 256 x 256 shadow bytes, one per cell of its tile, from sun visibility
// and the cell's shade. It then copies the tile texture into the entry's shadow texture.
void cTavik_TERRAIN::UpdateTileShadow(float sun, int entry) {
    if (entry < 0 || entry >= TERRAIN_TILE_CACHE_SIZE) return;
    const sTavik_TILE_CACHE_ENTRY& cached = tileCache[entry];
    // Entries holding no tile, or a tile outside the grid, are left untouched.
    if (cached.column < 0 || cached.row < 0 || cached.column >= tilesAcross || cached.row >= tilesDeep) return;
    const int texture = tileShadowTextures[size_t(cached.column + cached.row * tilesAcross)];
    sTavik_TEXTURE_LOCK lock{};
    if (engine->LockTexture(texture, &lock)) {
        for (int v = 0; v < 256; ++v) {
            // Rows are addressed through the lock's pitch, which may be wider than 256 bytes.
            uint8_t* row = static_cast<uint8_t*>(lock.bits) + v * lock.pitch;
            for (int u = 0; u < 256; ++u) {
                const sTavik_TERRAIN_CELL& cell = *GetCell(cached.column * 256 + u, cached.row * 256 + v);
                const float m = SunVisibility(sun, cell.horizonPositive, cell.horizonNegative);
                // Visibility m scales 10..75 by shade / 256. m = 1 with shade 255 gives (75 * 255)
                // >> 8 = 74, and m = 0 gives (10 * 255) >> 8 = 9.
                row[u] = uint8_t(((int(std::lround(m * 65.0f)) + 10) * cell.shade) >> 8);
            }
        }
        engine->UnlockTexture();
    }
    // The copy runs even when the lock failed, so the cache entry then receives the tile texture's
    // previous contents.
    engine->CopyTexture(cached.shadowTexture, texture);
}
