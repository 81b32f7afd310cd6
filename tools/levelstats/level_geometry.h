#pragma once
#include "tools/levelc/element_catalog.h"
#include "tools/levelc/level_data.h"

#include <vector>

// The ground of a level as the world finds it under the hero: every element that the world's
// ground query searches (static and moving ones without NOGROUND), at its start position, with its
// footprint (a square of half-size radius for rectangular types, a circle otherwise).
namespace levelstats {

struct GroundPiece {
    levelc::Point3 top;  // the element's top at its start position
    float radius = 0.0f;
    bool rectangular = false;
    const levelc::ElementDef* type = nullptr;

    // The point (x, z) lies on the footprint widened by `reach`.
    bool Covers(float x, float z, float reach) const;
};

class LevelGround {
public:
    LevelGround(const levelc::LevelData& level, const levelc::ElementCatalog& catalog);

    // The highest top at or below `ceiling` whose footprint, widened by the hero's reach of 0.2,
    // holds the point; false when there is none.
    bool TopUnder(float x, float z, float ceiling, float& top) const;
    // Some footprint (not widened) holds the point with its top between `low` and `high`.
    bool Covered(float x, float z, float low, float high) const;
    // The width of the walkway at a point of height y across the direction (dx, dz) (a unit
    // vector): how far ground within 0.3 of y reaches to either side, together, up to 2 x `limit`,
    // measured through the middle of the element under the point (a round island is as wide as
    // it is across, wherever the hero stands on it).
    float WidthAcross(float x, float y, float z, float dx, float dz, float limit) const;

private:
    std::vector<GroundPiece> pieces;
};

}  // namespace levelstats
