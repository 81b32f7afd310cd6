// Figures of a level along its route.
#include "tools/levelstats/level_figures.h"

#include "tools/levelstats/level_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <strings.h>

namespace levelstats {

namespace {

using levelc::Point3;

constexpr float JUMP_SPEED = 8.0f;    // units per second up
constexpr float GRAVITY = 12.5f;      // units per second squared
constexpr float HERO_REACH = 0.2f;    // ground is found this far beyond an edge
constexpr float SPARE = 1.0f;         // a jump a single jump clears by less than this needs the double jump
constexpr float SAMPLE = 0.05f;       // units between two looks along the route
constexpr float WIDTH_LIMIT = 10.0f;  // walkway widths are measured up to 2 x this
constexpr float SINGLE_RISE = 2.6f;   // a landing up to this above the take-off is in a single jump's reach
constexpr float DOUBLE_RISE = 4.5f;   // ... in a double jump's
constexpr float SPRING_RISE = 8.0f;   // ... after a spring
constexpr float ENEMY_MARGIN = 2.0f;  // an enemy this far beyond its radius from the route is near it
constexpr float WALKER_REACH = 4.0f;  // a walking enemy steps to platforms up to this far
constexpr float NEAR_HEIGHT = 3.0f;   // ... and within this height of the route

bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

float Flat(const Point3& a, const Point3& b) { return std::hypot(b.x - a.x, b.z - a.z); }

// Distance from p to the segment a-b on the ground plane.
float ToSegment(const Point3& p, const Point3& a, const Point3& b) {
    const float dx = b.x - a.x, dz = b.z - a.z, length2 = dx * dx + dz * dz;
    float t = length2 > 0.0f ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + dx * t), p.z - (a.z + dz * t));
}

bool IsEnemy(const levelc::ElementDef& type) {
    return type.Has(levelc::FLAG_HURTS) && type.kind != levelc::KIND_BULLET;
}

// Follows a route through a level and gathers its figures.
class RouteWalker {
public:
    RouteWalker(const levelc::LevelData& level, const levelc::ElementCatalog& catalog)
        : level(level), catalog(catalog), ground(level, catalog) {
        figures.narrowestWalkway = 2 * WIDTH_LIMIT;
    }

    LevelFigures Walk(const std::vector<route::sCOMMAND>& commands) {
        for (const route::sCOMMAND& command : commands) Play(command);
        CountEnemies();
        return figures;
    }

private:
    void Play(const route::sCOMMAND& command) {
        switch (command.verb) {
        case route::eVerb::GO:
            WalkTo(command.x, command.z);
            break;
        case route::eVerb::JUMP:
            JumpTo(command.x, command.z, SINGLE_RISE, true);
            break;
        case route::eVerb::DOUBLE:
            ++figures.doubleJumps;
            JumpTo(command.x, command.z, DOUBLE_RISE, true);
            break;
        case route::eVerb::FLY:
            ++figures.springs;
            JumpTo(command.x, command.z, SPRING_RISE, false);
            break;
        case route::eVerb::WAIT:
            figures.routeSeconds += command.value;
            break;
        case route::eVerb::WAITFOR:
            WaitFor(command);
            break;
        case route::eVerb::BOARD:
        case route::eVerb::HOPON:
            Board(command);
            break;
        }
    }

    void Advance(const Point3& to) {
        const float length = Flat(position, to);
        figures.routeLength += length;
        figures.routeSeconds += length / WALKING_SPEED;
        for (float s = 0.0f; s < length; s += SAMPLE) {
            const float t = s / length;
            track.push_back({position.x + (to.x - position.x) * t, position.y + (to.y - position.y) * t,
                             position.z + (to.z - position.z) * t});
        }
        position = to;
        track.push_back(position);
    }

    void WalkTo(float x, float z) {
        const Point3 from = position;
        const float length = Flat(from, {x, 0.0f, z});
        if (length <= 0.0f) return;
        const float dx = (x - from.x) / length, dz = (z - from.z) / length;
        float y = from.y;
        for (float s = 0.0f; s <= length; s += SAMPLE * 5) {
            const float px = from.x + dx * s, pz = from.z + dz * s;
            if (OnRideEnd(px, pz)) continue;
            float top = 0.0f;
            if (ground.TopUnder(px, pz, y + 0.05f, top)) y = top;
            if (riding == nullptr) Measure(px, y, pz, dx, dz);
        }
        Advance({x, y, z});
    }

    // The point is on the element the hero rides, which has come to the end the route waited for:
    // the walk is still carried at its height. Off it, the ride is over.
    bool OnRideEnd(float x, float z) {
        if (riding == nullptr || !rideArrived) return false;
        const levelc::ElementDef& type = TypeOf(*riding);
        const GroundPiece ride{rideEnd, type.radius, type.Has(levelc::FLAG_RECTANGULAR), &type};
        if (ride.Covers(x, z, HERO_REACH)) return true;
        riding = nullptr;
        return false;
    }

    void JumpTo(float x, float z, float rise, bool counted) {
        riding = nullptr;
        const Point3 from = position;
        Point3 to{x, from.y, z};
        if (!ground.TopUnder(x, z, from.y + rise, to.y)) to.y = from.y;
        const float length = Flat(from, to);
        if (counted) {
            Jump jump;
            jump.step = to.y - from.y;
            const float low = std::min(from.y, to.y) - 0.6f, high = std::max(from.y, to.y) + 0.1f;
            float run = 0.0f;
            for (float s = 0.0f; s <= length; s += SAMPLE) {
                const float t = length > 0.0f ? s / length : 0.0f;
                const bool covered =
                    ground.Covered(from.x + (to.x - from.x) * t, from.z + (to.z - from.z) * t, low, high);
                run = covered ? 0.0f : run + SAMPLE;
                jump.gap = std::max(jump.gap, run);
            }
            jump.needsDouble = jump.gap + SPARE > SingleJumpReach(jump.step);
            figures.jumps.push_back(jump);
            if (jump.gap > SAMPLE) {
                ++figures.gaps;
                figures.widestGap = std::max(figures.widestGap, jump.gap);
            }
            figures.highestStep = std::max(figures.highestStep, jump.step);
            figures.needDouble += jump.needsDouble ? 1 : 0;
            if (length > 0.0f) Measure(to.x, to.y, to.z, (to.x - from.x) / length, (to.z - from.z) / length);
        }
        Advance(to);
    }

    // The hero rides from where it boarded to the point the route waits for, at the element's speed.
    void WaitFor(const route::sCOMMAND& command) {
        const Point3 point{command.x, command.y, command.z};
        const levelc::LevelElement* element = Nearest(command.type, point);
        if (element == nullptr) return;
        const levelc::ElementDef& type = TypeOf(*element);
        const float speed = std::max(type.speed, 0.1f);
        if (element == riding) {
            figures.routeSeconds += std::hypot(Flat(position, point), point.y - position.y) / speed;
            position = rideEnd = point;
            rideArrived = true;
            track.push_back(position);
            return;
        }
        // Waiting for a moving element: on average half its way back and forth.
        const float travel = std::hypot(Flat(element->start, element->second), element->second.y - element->start.y);
        figures.routeSeconds += travel / speed;
    }

    void Board(const route::sCOMMAND& command) {
        const levelc::LevelElement* element = Nearest(command.type, {command.x, command.y, command.z});
        if (element == nullptr) return;
        ++figures.rides;
        if (command.verb == route::eVerb::HOPON) {
            Jump jump;
            jump.step = element->start.y - position.y;
            figures.jumps.push_back(jump);
            figures.highestStep = std::max(figures.highestStep, jump.step);
        }
        Advance(element->start);
        riding = element;
        rideArrived = false;
    }

    const levelc::ElementDef& TypeOf(const levelc::LevelElement& element) const {
        return catalog.Types()[static_cast<size_t>(element.type)];
    }

    const levelc::LevelElement* Nearest(const std::string& typeName, const Point3& point) const {
        const levelc::LevelElement* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (const levelc::LevelElement& element : level.elements) {
            if (!SameName(TypeOf(element).name, typeName)) continue;
            const float d = std::hypot(Flat(element.start, point), element.start.y - point.y);
            if (d < best) {
                best = d;
                nearest = &element;
            }
        }
        return nearest;
    }

    void Measure(float x, float y, float z, float dx, float dz) {
        figures.narrowestWalkway = std::min(figures.narrowestWalkway, ground.WidthAcross(x, y, z, dx, dz, WIDTH_LIMIT));
    }

    // How close the route comes to where an enemy can be: its line of motion, its path, the
    // platforms a walker steps to, or a shooter's range.
    void CountEnemies() {
        for (const levelc::LevelElement& element : level.elements) {
            const levelc::ElementDef& type = TypeOf(element);
            if (!IsEnemy(type)) continue;
            std::vector<Point3> stops{element.start, element.second};
            for (const levelc::LevelPath& path : level.paths) {
                if (path.slot == element.pathSlot) stops = path.points;
            }
            float reach = type.radius + ENEMY_MARGIN;
            if (type.Has(levelc::FLAG_SHOOTS)) reach = type.range;
            if (type.kind == levelc::KIND_ENEMY) reach += WALKER_REACH;
            bool near = false;
            for (const Point3& p : track) {
                for (size_t i = 0; i < stops.size() && !near; ++i) {
                    const Point3& a = stops[i];
                    const Point3& b = stops[(i + 1) % stops.size()];
                    const float low = std::min(a.y, b.y) - NEAR_HEIGHT, high = std::max(a.y, b.y) + NEAR_HEIGHT;
                    near = p.y >= low && p.y <= high && ToSegment(p, a, b) < reach;
                }
                if (near) break;
            }
            figures.enemiesNearRoute += near ? 1 : 0;
        }
    }

    const levelc::LevelData& level;
    const levelc::ElementCatalog& catalog;
    LevelGround ground;
    LevelFigures figures;
    Point3 position{0.0f, 15.0f, 0.0f};
    std::vector<Point3> track;                     // the route's points every SAMPLE units
    const levelc::LevelElement* riding = nullptr;  // the element the hero rides, until a jump or a walk off it
    bool rideArrived = false;                      // ... has come to the point the route waited for,
    Point3 rideEnd;                                // ... its top there
};

}  // namespace

float SingleJumpReach(float step) {
    const float under = JUMP_SPEED * JUMP_SPEED - 2.0f * GRAVITY * step;
    if (under < 0.0f) return 0.0f;
    const float seconds = (JUMP_SPEED + std::sqrt(under)) / GRAVITY;
    return WALKING_SPEED * seconds + 2.0f * HERO_REACH;
}

LevelFigures ComputeFigures(const levelc::LevelData& level, const levelc::ElementCatalog& catalog,
                            const std::vector<route::sCOMMAND>& commands) {
    return RouteWalker(level, catalog).Walk(commands);
}

}  // namespace levelstats
