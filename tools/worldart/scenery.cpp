// Scenery, standing on its origin.
#include <algorithm>
#include <cmath>

#include "tools/worldart/catalogue.h"
#include "tools/worldart/image.h"

namespace worldart {

namespace {

// A cloud of leafy blobs around a centre; a fixed layout varied by the seed.
void Crown(Model* m, Vec3 centre, Vec3 size, int blobs, const std::string& leaves, uint32_t seed) {
    // The clumps and their roughening draw on the same seed, so a crown comes out the same on
    // every run and changes with the seed.
    Noise noise(seed);
    // The core fills 78% of the size and is roughened by 5% of its width.
    Model core = Ellipsoid(size * 0.78f, P(leaves, 0.8f), 12, 16);
    Roughen(&core, size.x * 0.05f, seed);
    Put(m, core, Translate(centre));
    // Clumps in two rings (a lower wide one and an upper narrow one) and one on top.
    for (int i = 0; i < blobs * 2 + 1; ++i) {
        // With 6 blobs there are 13 clumps: i 0–5 form the lower ring, 6–11 the upper ring half a
        // step round, and 12 sits on top.
        const bool top = i == blobs * 2, upper = i >= blobs;
        float a = 2 * kPi * (float(i % blobs) + (upper ? 0.5f : 0.0f) + noise.Hash(i, 1) * 0.4f) / float(blobs);
        float reach = top ? 0.0f : (upper ? 0.42f : 0.66f);
        // The top clump takes 0.62 exactly, because the jitter belongs only to the ring branch.
        float up = top ? 0.62f : (upper ? 0.38f : -0.12f) + (noise.Hash(i, 2) - 0.5f) * 0.15f;
        float r = (top ? 0.42f : 0.36f) + 0.12f * noise.Hash(i, 3);
        Model b = Ellipsoid(size * r, P(leaves, 0.8f), 10, 14);
        // Using seed + i gives each clump its own roughening.
        Roughen(&b, size.x * 0.04f, seed + uint32_t(i));
        Put(m, b, Translate(centre + Vec3{std::cos(a) * size.x * reach, up * size.y, std::sin(a) * size.z * reach}));
    }
    BendNormalsUp(m, 0.5f);
}

Model Tree(const std::string& bark, const std::string& leaves, float height, float trunk, Vec3 crown, uint32_t seed) {
    Model m;
    // The trunk rises to 0.7 of the height, tapering to 0.6 of its radius.
    Put(&m, Cylinder(0, trunk, height * 0.7f, trunk * 0.6f, 10, P(bark, 0.8f), P(bark)));
    for (int i = 0; i < 3; ++i) {
        // Three branches sit at 0.4, 2.5 and 4.6 rad around the trunk. They lean 0.9 rad and start
        // at 0.45 of the height, each 25 higher than the last.
        float a = 2.1f * float(i) + 0.4f;
        Put(&m, Cylinder(0, trunk * 0.35f, crown.x * 0.6f, trunk * 0.15f, 6, P(bark, 0.8f), P(bark)),
            RotateZ(-0.9f) * RotateY(a) * Translate({0, height * 0.45f + float(i) * 25, 0}));
    }
    // The crown centre sits 0.3 of the crown's height above the trunk top; for the oak that is 210
    // + 45 = 255.
    Crown(&m, {0, height * 0.7f + crown.y * 0.3f, 0}, crown, 6, leaves, seed);
    return m;
}

Model Fir(bool snowy) {
    Model m;
    Put(&m, Cylinder(0, 22, 120, 16, 8, P("bark", 0.8f), P("bark")));
    // Each tier holds a base height, a cone radius and a cone height. The tiers overlap: the first
    // reaches y 300 while the second starts at 190.
    const float tiers[4][3] = {{80, 140, 220}, {190, 115, 180}, {290, 85, 150}, {380, 55, 170}};
    for (const auto& t : tiers) {
        Model cone = Cylinder(0, t[1], t[2], 0, 16, P("needles", 0.8f), P("needles", 0.8f));
        // Seeding from the base heights gives each tier its own roughening.
        Roughen(&cone, 4, uint32_t(t[0]));
        Put(&m, cone, Translate({0, t[0], 0}));
        if (snowy) {
            // A snow cap over the upper part of the tier, its lower edge uneven.
            Model cap = Cylinder(0, t[1] * 0.6f + 4, t[2] * 0.6f + 4, 0, 16, P("snowground"), P("snowground"));
            Roughen(&cap, 3, uint32_t(t[1]));
            Put(&m, cap, Translate({0, t[0] + t[2] * 0.4f, 0}));
        }
    }
    return m;
}

Model Bush(bool flowers, uint32_t seed) {
    Model m;
    // Four blobs per ring give nine clumps around y 50.
    Crown(&m, {0, 50, 0}, {70, 55, 70}, 4, "leaves", seed);
    if (flowers) {
        Noise noise(seed);
        for (int i = 0; i < 14; ++i) {
            float a = float(i) * 2.39996f, h = 30 + noise.Hash(i, 4) * 55;
            // Flowers sit on an ellipsoid around y 50 with a 62 radius and a 60 half-height, so
            // they draw inwards above and below the middle. For example, h 80 gives r = 62·√0.75 ≈
            // 53.7. The 0.1 floor keeps r at least about 19.6.
            float r = 62 * std::sqrt(std::max(0.1f, 1 - (h - 50) * (h - 50) / 3600.0f));
            // i divisible by 3 gives white, the rest pink.
            Put(&m, Ellipsoid({7, 5, 7}, P(i % 3 ? "paint_pink" : "paint_white"), 4, 8),
                Translate({std::cos(a) * r, h, std::sin(a) * r}));
        }
    }
    return m;
}

Model Rock(Vec3 size, uint32_t seed) {
    Model m = Ellipsoid(size, P("rock", 0.6f), 10, 14);
    Roughen(&m, size.y * 0.12f, seed);
    Model out;
    // Lifting by 0.75 of the height sinks the bottom quarter: a small rock centred at y 21 reaches
    // down to -7.
    Put(&out, m, Translate({0, size.y * 0.75f, 0}));
    return out;
}

Model Fence() {
    Model m;
    // The posts are 14 wide at x ±90 and 100 tall. The rails at y 40 and 78 run from -100 to 100,
    // 3 past the posts' outer faces.
    for (float x : {-90.0f, 90.0f}) Put(&m, Box({x - 7, 0, -7}, {x + 7, 100, 7}, P("wood_dark"), P("wood_dark")));
    for (float y : {40.0f, 78.0f}) Put(&m, Box({-100, y - 6, -3}, {100, y + 6, 3}, P("wood"), P("wood")));
    return m;
}

Model Snowman() {
    Model m;
    Put(&m, Ellipsoid({48, 44, 48}, P("snowground", 0.6f), 10, 14), Translate({0, 42, 0}));
    Put(&m, Ellipsoid({35, 33, 35}, P("snowground", 0.6f), 10, 14), Translate({0, 108, 0}));
    Put(&m, Ellipsoid({26, 25, 26}, P("snowground", 0.6f), 10, 14), Translate({0, 158, 0}));
    // The cone, built along y, is turned a quarter turn about x and set at head height. The eyes
    // and buttons sit at z -22 and -33, on the same side.
    Put(&m, Cylinder(0, 6, 22, 0, 8, P("paint_orange"), P("paint_orange")),
        RotateX(-kPi / 2) * Translate({0, 158, -22}));
    for (float x : {-9.0f, 9.0f}) Put(&m, Ellipsoid({3.5f, 3.5f, 3}, P("paint_coal"), 4, 6), Translate({x, 167, -22}));
    for (float y : {95.0f, 112.0f, 128.0f})
        Put(&m, Ellipsoid({4, 4, 3}, P("paint_coal"), 4, 6), Translate({0, y, -33}));
    // The hat is a crown from y 178 to 212 on a wider brim from 176 to 181.
    Put(&m, Cylinder(178, 20, 212, 20, 14, P("paint_coal"), P("paint_coal")));
    Put(&m, Cylinder(176, 30, 181, 30, 14, P("paint_coal"), P("paint_coal")));
    // The arms lean 1.1 rad to either side and start at x ±30, y 115.
    for (float side : {-1.0f, 1.0f})
        Put(&m, Cylinder(0, 3, 60, 2, 5, P("bark"), P("bark")), RotateZ(-side * 1.1f) * Translate({side * 30, 115, 0}));
    Put(&m, Torus(24, 6, P("paint_red"), 16, 6), Translate({0, 136, 0}));
    return m;
}

Model Sign() {
    Model m;
    Put(&m, Cylinder(0, 6, 140, 5, 8, P("wood_dark"), P("wood_dark")));
    // The board's front face is at z -8; the arrow is drawn in the 2 units in front of it.
    Put(&m, BeveledBox({-45, 95, -8}, {45, 135, -2}, 3, P("wood"), P("wood")));
    // An arrow painted on the board's front.
    Put(&m, Box({-30, 111, -10}, {15, 119, -8}, P("paint_white"), P("paint_white")));
    for (int i = 0; i < 6; ++i) {
        float w = 15 - float(i) * 2.5f;
        // The head is six 3-wide strips from x 15 to 33. Their half-height drops from 15 to 2.5,
        // so the head narrows to a point towards +x.
        Put(&m, Box({15 + float(i) * 3, 115 - w, -10}, {18 + float(i) * 3, 115 + w, -8}, P("paint_white"),
                    P("paint_white")));
    }
    return m;
}

Model Crystals(const std::string& paint) {
    Model m;
    // Each row holds x, z, height and lean; the first shard stands straight at the centre, 150
    // tall.
    const float shards[5][4] = {
        {0, 0, 150, 0}, {30, 10, 90, 0.5f}, {-28, 12, 100, -0.45f}, {8, -30, 80, 0.35f}, {-10, 28, 70, -0.3f}};
    for (const auto& s : shards) {
        Model shard;
        // Each shard is a six-sided prism up to 0.75 of its height, then a point.
        Put(&shard, Cylinder(0, 14, s[2] * 0.75f, 14, 6, P(paint), P(paint)));
        Put(&shard, Cylinder(s[2] * 0.75f, 14, s[2], 0, 6, P(paint), P(paint)));
        // Each shard tilts by its lean about z and by 0.6 of the lean about x before it is moved
        // out.
        Put(&m, shard, RotateX(s[3] * 0.6f) * RotateZ(-s[3]) * Translate({s[0], 0, s[1]}));
    }
    return m;
}

Model House() {
    Model m;
    Put(&m, Box({-200, 0, -200}, {200, 120, 200}, P("stone_wall", 0.7f), P("stone_wall")));
    Put(&m, Box({-195, 120, -195}, {195, 260, 195}, P("wood", 0.6f), P("wood")));
    // Roof: two slabs leaning on the ridge along x, overhanging the walls.
    for (float side : {-1.0f, 1.0f})
        Put(&m, Box({-225, -8, 0}, {225, 8, 250}, P("paint_red", 1), P("paint_red", 1)),
            RotateX(0.72f) * RotateY(side < 0 ? 0 : kPi) * Translate({0, 430, 0}));
    // Gable ends under the ridge, which runs along x.
    for (float x : {-196.0f, 196.0f}) {
        // A four-sided lathe makes a pyramid 200 out and 170 high. Squashing x to 0.03 leaves a
        // thin triangle whose apex, at 260 + 170, meets the roof's ridge height of 430.
        Model gable = Lathe({{200, 0}, {0, 170}}, 4, P("wood", 0.6f));
        Put(&m, gable, RotateY(kPi / 4) * Scale({0.03f, 1, 0.96f}) * Translate({x, 260, 0}));
    }
    // The door and its knob stand just in front of the wall face at z -200.
    Put(&m, Box({-40, 0, -206}, {40, 170, -198}, P("wood_dark"), P("wood_dark")));
    Put(&m, Ellipsoid({5, 5, 4}, P("paint_gold"), 4, 6), Translate({25, 85, -208}));
    for (float x : {-130.0f, 130.0f}) {
        // Each window is a yellow pane crossed by a vertical and a horizontal dark bar.
        Put(&m, Box({x - 35, 150, -204}, {x + 35, 220, -198}, P("paint_yellow"), P("paint_yellow")));
        Put(&m, Box({x - 4, 150, -207}, {x + 4, 220, -203}, P("wood_dark"), P("wood_dark")));
        Put(&m, Box({x - 35, 181, -207}, {x + 35, 189, -203}, P("wood_dark"), P("wood_dark")));
    }
    // The chimney's top at y 440 rises 10 above the ridge.
    Put(&m, Box({80, 300, 50}, {140, 440, 110}, P("stone_wall", 1.2f), P("rock")));
    return m;
}

Model ChimneySmoke() {
    Model m;
    // A single coal-coloured ring is centred 5 below the origin.
    Put(&m, Torus(20, 5, P("paint_coal"), 14, 6), Translate({0, -5, 0}));
    return m;
}

Model Mushroom() {
    Model m;
    Put(&m, Cylinder(0, 10, 30, 8, 10, P("paint_cream"), P("paint_cream")));
    // The cap profile runs from radius 26 at y 26 up to its crown at 54.
    Put(&m, Lathe({{26, 26}, {30, 34}, {26, 44}, {14, 52}, {0, 54}}, 16, P("paint_red")));
    // A flat cone 0.5 tall closes the cap's underside at y 26.
    Put(&m, Cylinder(26, 26, 26.5f, 0, 16, P("paint_cream"), P("paint_cream")));
    for (int i = 0; i < 5; ++i) {
        // Five spots at 1.3 rad steps cover 5.2 rad, leaving a gap in the ring.
        float a = float(i) * 1.3f;
        Put(&m, Ellipsoid({4, 2, 4}, P("paint_white"), 4, 6), Translate({std::cos(a) * 17, 47, std::sin(a) * 17}));
    }
    return m;
}

Model Flowers() {
    Model m;
    // The fixed seed gives the same patch every time.
    Noise noise(5);
    for (int i = 0; i < 14; ++i) {
        float x = (noise.Hash(i, 1) - 0.5f) * 90, z = (noise.Hash(i, 2) - 0.5f) * 90, h = 15 + noise.Hash(i, 3) * 25;
        Put(&m, Cylinder(0, 3, h, 0, 4, P("paint_leaf"), P("paint_leaf")),
            RotateZ((noise.Hash(i, 4) - 0.5f) * 0.6f) * Translate({x, 0, z}));
        if (i % 2 == 0) {
            // Of the even i, 2, 6 and 10 get yellow; 4 and 8 get pink; and 0 and 12 get white.
            const char* petal = i % 4 ? "paint_yellow" : (i % 3 ? "paint_pink" : "paint_white");
            Put(&m, Ellipsoid({6, 3, 6}, P(petal), 4, 8), Translate({x, h, z}));
            Put(&m, Ellipsoid({2.5f, 2.5f, 2.5f}, P("paint_orange"), 4, 6), Translate({x, h + 2, z}));
        }
    }
    return m;
}

}  // namespace

void AddScenery(ModelSet* models) {
    ModelSet& out = *models;
    // The oak and the autumn tree share sizes; seeds 3 and 5 give them different crowns.
    out["tree_oak"] = Tree("bark", "leaves", 300, 30, {180, 150, 180}, 3);
    out["tree_birch"] = Tree("bark_birch", "leaves", 380, 18, {120, 170, 120}, 4);
    out["tree_autumn"] = Tree("bark", "leaves_autumn", 300, 30, {180, 150, 180}, 5);
    out["fir"] = Fir(false);
    out["fir_snow"] = Fir(true);
    out["bush"] = Bush(false, 6);
    out["bush_flower"] = Bush(true, 7);
    out["rock_small"] = Rock({40, 28, 34}, 8);
    out["rock_big"] = Rock({110, 80, 95}, 9);
    out["fence"] = Fence();
    out["snowman"] = Snowman();
    out["sign"] = Sign();
    out["crystal_blue"] = Crystals("paint_sky");
    out["crystal_pink"] = Crystals("paint_pink");
    out["house"] = House();
    out["chimney_smoke"] = ChimneySmoke();
    out["mushroom"] = Mushroom();
    out["flowers"] = Flowers();
}

void AddSky(ModelSet* models) {
    // A dome seen from inside, 120 file units across its rim: the world draws it 1000 times
    // larger, and its camera keeps only what lies nearer than 0.4 of its 3500-unit far plane.
    // Normals point to the centre; v runs from the zenith to below the rim.
    const float radius = 120;
    // The profile runs from radius 116 at y -60 up to the zenith at 120.
    Model dome = Lathe({{116, -60}, {120, -16}, {119, 12}, {110, 48}, {86, 84}, {48, 110}, {0, 120}}, 32, P("himmel"));
    for (Vertex& v : dome.vertices) {
        v.normal = v.normal * -1.0f;
        // v = acos(y / 120) / pi · 1.25, so it is 0 at the zenith, 0.625 at y 0 and about 0.83 at
        // the bottom edge, y -60. The clamp keeps acos in range.
        v.v = std::acos(std::max(-1.0f, std::min(1.0f, v.position.y / radius))) / kPi * 1.25f;
    }
    // Turning the normals turns the winding too: the triangles now face inwards.
    for (size_t t = 0; t < dome.indices.size(); t += 3) std::swap(dome.indices[t + 1], dome.indices[t + 2]);
    (*models)["himmel"] = dome;
}

}  // namespace worldart
