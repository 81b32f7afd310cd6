// Ground queries on a level's placed elements.
#include "tools/levelstats/level_geometry.h"

#include <cmath>

namespace levelstats {

namespace {

constexpr float HERO_REACH = 0.2f;  // the world finds ground this far beyond a footprint
constexpr float PROBE_STEP = 0.1f;  // units between two probes across a walkway
constexpr float SAME_HEIGHT = 0.3f;
constexpr float EDGE_TOLERANCE = 1e-3f;  // a probe on an edge is on the ground

}  // namespace

bool GroundPiece::Covers(float x, float z, float reach) const {
    const float r = radius + reach, dx = x - top.x, dz = z - top.z;
    return rectangular ? std::fabs(dx) <= r && std::fabs(dz) <= r : dx * dx + dz * dz <= r * r;
}

LevelGround::LevelGround(const levelc::LevelData& level, const levelc::ElementCatalog& catalog) {
    for (const levelc::LevelElement& element : level.elements) {
        const levelc::ElementDef& type = catalog.Types()[static_cast<size_t>(element.type)];
        // The ground query walks the static grid and the moving list, never the active list.
        if (type.Has(levelc::FLAG_NOGROUND) || type.sortType == 0) continue;
        pieces.push_back({element.start, type.radius, type.Has(levelc::FLAG_RECTANGULAR), &type});
    }
}

bool LevelGround::TopUnder(float x, float z, float ceiling, float& top) const {
    bool found = false;
    for (const GroundPiece& piece : pieces) {
        if (piece.top.y > ceiling || !piece.Covers(x, z, HERO_REACH)) continue;
        if (!found || piece.top.y > top) top = piece.top.y;
        found = true;
    }
    return found;
}

bool LevelGround::Covered(float x, float z, float low, float high) const {
    for (const GroundPiece& piece : pieces) {
        if (piece.top.y >= low && piece.top.y <= high && piece.Covers(x, z, EDGE_TOLERANCE)) return true;
    }
    return false;
}

float LevelGround::WidthAcross(float x, float y, float z, float dx, float dz, float limit) const {
    for (const GroundPiece& piece : pieces) {
        if (std::fabs(piece.top.y - y) > SAME_HEIGHT || !piece.Covers(x, z, 0.0f)) continue;
        x = piece.top.x;
        z = piece.top.z;
        break;
    }
    int covered = 0;
    const int steps = static_cast<int>(limit / PROBE_STEP);
    for (const float side : {-1.0f, 1.0f}) {
        for (int k = 1; k <= steps; ++k) {
            const float d = PROBE_STEP * static_cast<float>(k);
            if (!Covered(x - dz * side * d, z + dx * side * d, y - SAME_HEIGHT, y + SAME_HEIGHT)) break;
            ++covered;
        }
    }
    return PROBE_STEP * static_cast<float>(covered);
}

}  // namespace levelstats
