#pragma once
#include "tools/levelc/element_catalog.h"
#include "tools/levelc/level_data.h"
#include "tools/levelstats/route_script.h"

#include <vector>

// How hard a level is along its route, figured from the level's elements and the route that
// plays it: the jumps and the gaps they cross, the walkways, the enemies by the way and the time
// the route takes. The route is followed from the hero's start at (0, 15, 0), each point set on
// the ground found under it.
namespace levelstats {

constexpr float WALKING_SPEED = 5.0f;  // units per second: the hero's top speed

struct Jump {
    float gap = 0.0f;   // the longest stretch of the jump's line without ground, units
    float step = 0.0f;  // landing height - take-off height
    bool needsDouble = false;
};

struct LevelFigures {
    std::vector<Jump> jumps;        // the route's jumps (jump, double, hopon; not spring flights)
    int gaps = 0;                   // jumps over a gap
    float widestGap = 0.0f;         // units
    float highestStep = 0.0f;       // the biggest step up of a jump, units
    int needDouble = 0;             // jumps a single jump does not clear with a unit to spare
    int doubleJumps = 0;            // double commands of the route
    float narrowestWalkway = 0.0f;  // across the way, where the route walks or lands, units
    int enemiesNearRoute = 0;
    int rides = 0;              // lifts and rafts boarded
    int springs = 0;            // spring flights
    float routeLength = 0.0f;   // units on the ground plane
    float routeSeconds = 0.0f;  // estimate: the length at walking speed, waits and rides
};

// A single jump at top speed with `step` between the take-off and the landing height clears a gap
// up to this wide (units): 8 units per second up, 12.5 down, 5 along, and the hero's 0.2 reach at
// both edges. 0 when the step is out of reach.
float SingleJumpReach(float step);

LevelFigures ComputeFigures(const levelc::LevelData& level, const levelc::ElementCatalog& catalog,
                            const std::vector<route::sCOMMAND>& commands);

}  // namespace levelstats
