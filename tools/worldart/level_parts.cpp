// Level parts: origin at the centre of the top face, top at y = 0, body below.
#include <cmath>
#include <utility>
#include <vector>

#include "tools/worldart/catalogue.h"

namespace worldart {

namespace {

// Ground pieces carry their edge so that a gap reads from the low follow camera: a lighter rim
// round the top (a shallow bevel and the slab's sides) lit like the top whichever way it faces, a
// dark band just under the rim where its lip shades the side, and sides lit from above a little, so
// that they stand out brown against the dark depth below.
constexpr float kRimDepth = 18, kLipShade = 16;  // file units: the slab under the top, the shaded band
constexpr float kBevel = 8, kBevelDrop = 2;      // file units: the bevel round the top, across and down
constexpr float kLipOut = 1;                     // file units the rim stands out over the side below it

// A piece is a slab over an underside that recedes. Its side reaches kSideDepth below the top:
// deeper than a half-unit step and the bevel of the lower piece's edge together, so a step up shows
// only the higher piece's side, and shallower than the line of sight over the near edge of a
// one-unit gap falls by the far piece (about 0.6 units, the follow camera standing 4.6 above and
// 6.5 behind a hero a unit before the edge). Under the side the piece narrows by kUndersideRun file
// units inward for every unit down, more than that line of sight runs along per unit down (1.4 at
// the edge, 1.85 two units before it), so the line passes under the far piece and the void shows
// through the gap.
constexpr float kSideDepth = 54, kUndersideRun = 2.4f;

// The shaded band under the lip: its upper edge faces down (ambient light only), its lower edge
// takes the side's own normal, so the shade fades out downward.
void ShadeBelow(Model* side, float top) {
    for (Vertex& v : side->vertices)
        if (v.position.y > top - 0.5f) v.normal = {0, -1, 0};
}

// The depth below the side of the underside's profile `inward` file units in from the side (of
// `reach` in all): shallow at first, steepening toward the middle, never below the straight run.
float UndersideDepth(float inward, float reach) {
    const float share = inward / reach;
    return reach / kUndersideRun * share * std::sqrt(share);
}

// The underside under an outline `reach` file units in from the side on every side: a lathe
// profile from the lowest point up to the side's foot, in `rings` steps, its radii x `spread` (a
// square lathe reaches its corners, sqrt(2) times as far out as its sides).
std::vector<std::pair<float, float>> UndersideProfile(float reach, int rings, float spread) {
    std::vector<std::pair<float, float>> profile;
    for (int i = rings; i >= 0; --i) {
        const float radius = reach * float(i) / float(rings);
        profile.push_back({radius * spread, -kSideDepth - UndersideDepth(reach - radius, reach)});
    }
    return profile;
}

// The underside of a square piece whose side stands `reach` file units out from the middle: a
// square lathe (four segments) turned so that its corners meet the side's.
Model SquareUnderside(float reach, const Paint& paint) {
    Model under;
    Put(&under, Lathe(UndersideProfile(reach, 4, std::sqrt(2.0f)), 4, paint), RotateY(kPi / 4));
    return under;
}

Model Block(float n, const std::string& top, const std::string& side, const std::string& rim) {
    const float h = n * 50, inset = h - kLipOut;
    Model m, slab = BeveledBox({-h, -kRimDepth, -h}, {h, 0, h}, kBevel, kBevelDrop, P(rim, 0.5f), P(top, 0.5f),
                               P(rim, 0.5f));
    BendNormalsUp(&slab, 4);
    Put(&m, slab);
    Model band =
        Box({-inset, -kRimDepth - kLipShade, -inset}, {inset, -kRimDepth, inset}, P(side, 0.5f), P(side, 0.5f));
    Model body =
        Box({-inset, -kSideDepth, -inset}, {inset, -kRimDepth - kLipShade, inset}, P(side, 0.5f), P(side, 0.5f));
    BendNormalsUp(&band, 1.5f);
    BendNormalsUp(&body, 1.5f);
    ShadeBelow(&band, -kRimDepth);
    Put(&m, band);
    Put(&m, body);
    Put(&m, SquareUnderside(inset, P(side, 0.5f)));
    return m;
}

// An ice floe: a slab of ice as deep as a block's side over an icy underside.
Model IceBlock(float n) {
    const float h = n * 50;
    Model m = BeveledBox({-h, -kSideDepth, -h}, {h, 0, h}, kBevel, kBevelDrop, P("ice", 0.5f), P("ice", 0.5f),
                         P("ice", 0.5f));
    Put(&m, SquareUnderside(h, P("ice", 0.5f)));
    return m;
}

Model Island(float r, const std::string& top, const std::string& side, const std::string& rim) {
    Model m;
    Model cap = Cylinder(-kRimDepth, r, 0, r, 32, P(rim, 0.5f), P(top, 0.5f));
    BendNormalsUp(&cap, 4);
    Put(&m, cap);
    std::vector<std::pair<float, float>> profile = UndersideProfile(r - kLipOut, 6, 1);
    profile.push_back({r - kLipOut, -kRimDepth - kLipShade});
    profile.push_back({r - kLipOut, -kRimDepth});
    Model under = Lathe(profile, 32, P(side, 0.5f));
    // The lathe runs its texture from the bottom up; turned over, the earth darkens downward.
    for (Vertex& v : under.vertices) v.v = 1 - v.v;
    BendNormalsUp(&under, 1.5f);
    ShadeBelow(&under, -kRimDepth);
    Put(&m, under);
    return m;
}

Model Bridge(float size, int planks) {
    Model m;
    const float h = size * 50, pitch = size * 100 / float(planks);
    for (int i = 0; i < planks; ++i) {
        float z0 = -h + pitch * float(i) + 3, z1 = z0 + pitch - 6;
        float tilt = (i % 2 ? 1.5f : -1.0f);
        Put(&m, BeveledBox({-h, -10, z0}, {h, 0, z1}, 2, P("wood", 1), P("wood", 1)), Translate({0, tilt - 1.5f, 0}));
    }
    for (float x : {-h * 0.6f, h * 0.6f})
        Put(&m, Box({x - 8, -25, -h}, {x + 8, -10, h}, P("wood_dark"), P("wood_dark")));
    return m;
}

Model BridgeWithPosts() {
    Model m = Bridge(2, 6);
    for (float x : {-92.0f, 92.0f})
        for (float z : {-92.0f, 92.0f})
            Put(&m, Cylinder(-25, 6, 60, 5, 8, P("wood_dark"), P("wood_dark")), Translate({x, 0, z}));
    for (float x : {-92.0f, 92.0f})
        Put(&m, Cylinder(-100, 2, 100, 2, 6, P("paint_cream"), P("paint_cream")),
            RotateX(kPi / 2) * Translate({x, 52, 0}));
    return m;
}

Model StoneWall() {
    Model m = BeveledBox({-100, -300, -100}, {100, 0, 100}, 10, P("stone_wall", 0.5f), P("rock", 0.5f));
    return m;
}

Model WoodWall() {
    Model m = BeveledBox({-100, -250, -100}, {100, 0, 100}, 8, P("wood_dark", 0.5f), P("wood_dark", 0.5f));
    for (float y : {-30.0f, -220.0f})
        Put(&m, Box({-102, y - 12, -102}, {102, y + 12, 102}, P("paint_grey"), P("paint_grey")));
    return m;
}

Model Pillar(float r, float h, const std::string& tex, int segments) {
    Model m;
    Put(&m, Cylinder(-h, r, -16, r * 0.92f, segments, P(tex, 0.5f), P(tex, 0.5f)));
    Put(&m, Cylinder(-16, r * 1.08f, 0, r * 1.08f, segments, P(tex, 0.5f), P(tex, 0.5f)));
    Put(&m, Cylinder(-h, r * 1.12f, -h + 20, r * 1.05f, segments, P(tex, 0.5f), P(tex, 0.5f)));
    return m;
}

Model Stump() {
    Model m;
    Put(&m, Cylinder(-300, 80, 0, 78, 20, P("bark", 0.5f), P("wood", 0.8f)));
    for (int i = 0; i < 5; ++i) {
        float a = 2 * kPi * float(i) / 5 + 0.3f;
        Model root = Ellipsoid({55, 30, 22}, P("bark", 0.5f), 6, 10);
        Put(&m, root, RotateY(-a) * Translate({std::cos(a) * 80, -290, std::sin(a) * 80}));
    }
    return m;
}

Model WoodLift() {
    Model m = Bridge(2, 5);
    Put(&m, Box({-100, -30, -100}, {100, -22, 100}, P("wood_dark"), P("wood_dark")));
    for (float x : {-90.0f, 90.0f})
        for (float z : {-90.0f, 90.0f})
            Put(&m, Cylinder(-30, 7, 0, 7, 8, P("paint_grey"), P("paint_gold")), Translate({x, 0, z}));
    return m;
}

Model StoneLift() {
    Model m;
    Put(&m, Cylinder(-50, 100, 0, 120, 28, P("rock", 0.5f), P("rock", 0.5f)));
    Put(&m, Torus(112, 6, P("paint_gold"), 28, 6), Translate({0, -4, 0}));
    Put(&m, Lathe({{0, -90}, {60, -70}, {95, -50}}, 28, P("rock", 0.5f)));
    return m;
}

Model PillarLift() {
    Model m = Pillar(80, 300, "rock", 20);
    Put(&m, Torus(84, 7, P("paint_gold"), 24, 6), Translate({0, -40, 0}));
    Put(&m, Torus(84, 7, P("paint_gold"), 24, 6), Translate({0, -260, 0}));
    return m;
}

Model Raft() {
    Model m;
    for (int i = 0; i < 6; ++i) {
        float x = -100 + 20 + float(i) * 32;
        Model log = Cylinder(-120, 18, 120, 18, 10, P("bark", 1), P("wood", 2));
        Put(&m, log, RotateX(kPi / 2) * Translate({x, -18, 0}));
    }
    for (float z : {-80.0f, 80.0f})
        Put(&m, Box({-105, -12, z - 6}, {105, -2, z + 6}, P("paint_brown"), P("paint_brown")));
    return m;
}

Model Spring() {
    Model m;
    Put(&m, Cylinder(-12, 58, 0, 60, 20, P("paint_red"), P("paint_red")));
    Put(&m, Torus(44, 5, P("paint_white"), 20, 6), Translate({0, -6, 0}));
    for (int i = 0; i < 4; ++i) Put(&m, Torus(36, 5, P("paint_grey"), 16, 6), Translate({0, -18 - float(i) * 7.5f, 0}));
    Put(&m, Cylinder(-50, 55, -42, 50, 20, P("paint_grey"), P("paint_grey")));
    return m;
}

// The goal: a golden round floor 9 across whose top lies 1 file unit below the element's top (the
// walkway it joins shows through where they overlap), with an arch standing on it whose opening
// faces along x; the arch's lower half is hidden in the earth body under the floor. Walking through
// the arch at turn 0 means walking along x.
Model Goal() {
    constexpr float floorRadius = 450, archRadius = 280, tube = 15;
    Model m;
    Put(&m, Cylinder(-16, floorRadius, -1, floorRadius, 40, P("rock", 0.5f), P("paint_gold", 1)));
    Put(&m, Torus(floorRadius - 8, 6, P("paint_yellow"), 40, 6), Translate({0, -8, 0}));  // below the top
    Model under =
        Lathe({{0, -320}, {140, -295}, {230, -240}, {290, -160}, {320, -85}, {350, -40}, {floorRadius - 4, -16}}, 32,
              P("rock", 0.5f));
    Roughen(&under, 10, 11);
    Put(&m, under);
    Put(&m, Torus(archRadius, tube, P("paint_gold"), 40, 8), RotateZ(kPi / 2));
    for (float z : {-archRadius, archRadius})
        Put(&m, Ellipsoid({24, 18, 24}, P("paint_gold"), 6, 10), Translate({0, 6, z}));
    Put(&m, Ellipsoid({22, 26, 22}, P("paint_gold"), 8, 12), Translate({0, archRadius + tube + 22, 0}));
    return m;
}

}  // namespace

void AddLevelParts(const ParamFile& themes, ModelSet* models) {
    ModelSet& out = *models;
    for (const Record& theme : themes.records) {
        const std::string& name = theme.Word(0);
        for (int n : {1, 2, 4, 6})
            out["block_" + name + "_" + std::to_string(n) + "x" + std::to_string(n)] =
                Block(float(n), theme.Word(1), theme.Word(2), theme.Word(3));
        out["disc_" + name + "_r1"] = Island(100, theme.Word(1), theme.Word(2), theme.Word(3));
        out["disc_" + name + "_r2"] = Island(200, theme.Word(1), theme.Word(2), theme.Word(3));
    }
    out["ice_2x2"] = IceBlock(2);
    out["ice_4x4"] = IceBlock(4);
    out["bridge_2x2"] = BridgeWithPosts();
    out["plank_1x1"] = Bridge(1, 3);
    out["wall_stone"] = StoneWall();
    out["wall_hedge"] = BeveledBox({-100, -200, -100}, {100, 0, 100}, 25, P("hedge", 0.7f), P("hedge", 0.7f));
    out["wall_wood"] = WoodWall();
    out["wall_ice"] = BeveledBox({-100, -300, -100}, {100, 0, 100}, 12, P("ice", 0.5f), P("ice", 0.5f));
    out["pillar_stone"] = Pillar(60, 400, "rock", 16);
    out["pillar_stump"] = Stump();
    out["pillar_ice"] = Pillar(60, 400, "ice", 6);
    out["border"] = Box({-100, -1000, -100}, {100, 0, 100}, P("glass"), P("glass"));
    out["lift_wood"] = WoodLift();
    out["lift_stone"] = StoneLift();
    out["pillar_lift"] = PillarLift();
    out["raft"] = Raft();
    out["spring"] = Spring();
    out["goal"] = Goal();
}

}  // namespace worldart
