// The enemies: skinned models standing on their origin, facing -z, 100 file units per world
// unit (their element types scale them by 0.01). Every part follows one bone.
#include <algorithm>
#include <cmath>

#include "tools/worldart/animated.h"

namespace worldart {

namespace {

// Unpacks 0xRRGGBB into channels of 0..1 with alpha 1 and uv scale 1: 0xd82020 gives about (0.85,
// 0.13, 0.13).
Paint C(const std::string& texture, uint32_t rgb) {
    return Paint{texture, Color{float(rgb >> 16 & 255) / 255, float(rgb >> 8 & 255) / 255, float(rgb & 255) / 255, 1},
                 1};
}

// Four legs hung from the body: front left, front right, back left, back right, at (x, z),
// each a bone from `top` down to `bottom`.
struct FourLegs {
    // Leg bone names in the order front left, front right, back left, back right; `at` holds the
    // matching (x, z).
    const char* names[4];
    float at[4][2];
    // Each bone hangs from Body straight down from `top` to `bottom`, its end 3 units further
    // toward -z, the facing direction.
    void AddBones(Skeleton* s, float top, float bottom) const {
        for (int i = 0; i < 4; ++i)
            s->Add(names[i], "Body", {at[i][0], top, at[i][1]}, {at[i][0], bottom, at[i][1] - 3});
    }
    // Diagonal pairs swing together.
    void Trot(Poser& r, float phase, float swing) const {
        // Front left and back right share phase 0; front right and back left are half a cycle
        // later. Each leg swings about x.
        const float shift[4] = {0, 0.5f, 0.5f, 0};
        for (int i = 0; i < 4; ++i) r.Rot(names[i], {swing * Wave(phase, 1, shift[i]), 0, 0});
    }
};

AnimatedModel Beetle() {
    AnimatedModel a;
    Skeleton& s = a.skeleton;
    s.rootFrame = "Beetle";
    // Body runs level toward -z at shell height; Head continues forward and slightly lower from
    // the body's front.
    s.Add("Body", "", {0, 24, 0}, {0, 24, -30});
    s.Add("Head", "Body", {0, 20, -30}, {0, 18, -46});
    const float legZ[3] = {-18, 0, 18};
    for (int i = 0; i < 3; ++i)
        for (float side : {-1.0f, 1.0f}) {
            // Builds LegL1..LegL3 and LegR1..LegR3; i runs from front (z -18) to back (z 18).
            std::string name = std::string("Leg") + (side < 0 ? "L" : "R") + char('1' + i);
            // Each bone runs from the body's side out to the ground at y 0, its foot splayed 30 %
            // further along z.
            s.Add(name, "Body", {16 * side, 14, legZ[i]}, {36 * side, 0, legZ[i] * 1.3f});
            // The rotations depend on side and on z, mirroring each leg per side and fanning front
            // and back; the translation is the bone's start, and the leg follows only that bone.
            a.Part(Cylinder(0, 3, 26, 2, 5, C("paint_white", 0x1a1a1a), C("paint_white", 0x1a1a1a)),
                   RotateZ(side * 2.0f) * RotateY(side * legZ[i] * -0.02f) * Translate({16 * side, 14, legZ[i]}),
                   {name});
        }
    // The shell is an ellipsoid centred 4 units behind the Body bone's start; the seam and spots
    // below use the same centre.
    a.Part(Ellipsoid({30, 22, 38}, C("paint_white", 0xd82020), 10, 16), Translate({0, 24, 4}), {"Body"});
    // The seam between the wing cases: a thin disc just proud of the shell's top and hidden at its
    // ends, so that no part of it stands outside the body seen from any side.
    a.Part(Ellipsoid({0.9f, 22.6f, 37.4f}, C("paint_white", 0x141414), 10, 16), Translate({0, 24, 4}), {"Body"});
    // Spot positions (x, z) on the shell; their height is worked out from the shell's ellipsoid.
    const float spots[6][2] = {{-14, -10}, {14, -10}, {-18, 12}, {18, 12}, {-8, 28}, {8, 28}};
    for (const auto& p : spots) {
        float x = p[0], z = p[1] - 4;
        // Gives the height of the shell's top over (x, z), using radii 30 and 38 and the centre's
        // z offset of 4. For spot (-14, -10), z is -14 and 1 - 196/900 - 196/1444 ≈ 0.646, so y ≈
        // 24 + 22 × 0.80 ≈ 41.7. The 0.05 floor keeps the root real near the rim.
        float y = 24 + 22 * std::sqrt(std::max(0.05f, 1 - (x * x) / 900 - (z * z) / 1444));
        // Lowered by 1.2 so the flat spot sinks partly into the shell instead of floating above
        // it.
        a.Part(Ellipsoid({5.5f, 2.2f, 5.5f}, C("paint_white", 0x141414), 4, 8), Translate({x, y - 1.2f, p[1]}),
               {"Body"});
    }
    a.Part(Ellipsoid({15, 12, 11}, C("paint_white", 0x1c1c1c), 8, 12), Translate({0, 18, -36}), {"Head"});
    for (float side : {-1.0f, 1.0f}) {
        // Eye white first, then a smaller black pupil 2.3 units further toward -z so it shows in
        // front.
        a.Part(Ellipsoid({3.6f, 4, 2.5f}, C("paint_white", 0xffffff), 6, 8), Translate({6 * side, 22, -45}), {"Head"});
        a.Part(Ellipsoid({1.8f, 2.2f, 1.2f}, C("paint_white", 0x101010), 4, 6), Translate({6 * side, 22, -47.3f}),
               {"Head"});
        a.Part(Cylinder(0, 1.2f, 18, 0.8f, 4, C("paint_white", 0x1a1a1a), C("paint_white", 0x1a1a1a)),
               RotateX(-0.7f) * RotateZ(-side * 0.4f) * Translate({5 * side, 27, -40}), {"Head"});
    }
    a.clips = {
        MakeClip(s, "walk", 0.4f, 12,
                 [](float p, Poser& r) {
                     for (int i = 0; i < 3; ++i)
                         for (int side = 0; side < 2; ++side) {
                             // (i + side) % 2 alternates the phase: LegL1, LegR2 and LegL3 move at
                             // 0, and LegR1, LegL2 and LegR3 half a cycle later, so the legs step
                             // as two tripods.
                             float phase = float((i + side) % 2) * 0.5f;
                             std::string name = std::string("Leg") + (side ? "R" : "L") + char('1' + i);
                             // Each leg swings 25 degrees about y. The z rotation keeps only the
                             // positive half of a quarter-shifted wave, so it lifts during half
                             // the swing; its sign mirrors the left side.
                             r.Rot(name, {0, 25 * Wave(p, 1, phase),
                                          12 * std::max(0.0f, Wave(p, 1, phase + 0.25f)) * (side ? 1.0f : -1.0f)});
                         }
                     // The body bobs twice per cycle, once for each tripod's step.
                     r.Move("Body", {0, 1.2f * Wave(p, 2), 0});
                     r.Rot("Head", {0, 6 * Wave(p), 0});
                 }),
        MakeClip(s, "idle", 1.6f, 12,
                 [](float p, Poser& r) {
                     r.Rot("Head", {4 * Wave(p), 10 * Wave(p, 1, 0.25f), 0});
                     r.Move("Body", {0, 0.8f * Wave(p, 2), 0});
                 }),
    };
    // Sets the weight softening distance to 1 file unit instead of the default 3.
    a.soft = 1;
    return a;
}

AnimatedModel Wasp() {
    AnimatedModel a;
    Skeleton& s = a.skeleton;
    s.rootFrame = "Wasp";
    // Body starts 60 units up, so the wasp floats above its origin.
    s.Add("Body", "", {0, 60, 0}, {0, 60, -20});
    // Each wing bone runs out and up from the thorax, so its wing rotates about its own root.
    s.Add("WingL", "Body", {-6, 70, -6}, {-40, 78, 4});
    s.Add("WingR", "Body", {6, 70, -6}, {40, 78, 4});
    s.Add("Sting", "Body", {0, 58, 10}, {0, 50, 40});
    a.Part(Ellipsoid({12, 12, 14}, C("paint_white", 0x3a2a10), 8, 12), Translate({0, 62, -6}), {"Body"});
    a.Part(Ellipsoid({11, 10, 10}, C("paint_white", 0xf0c020), 8, 12), Translate({0, 62, -24}), {"Body"});
    for (float side : {-1.0f, 1.0f}) {
        a.Part(Ellipsoid({4.5f, 5.5f, 3}, C("paint_white", 0x101010), 6, 8), Translate({6 * side, 65, -31}), {"Body"});
        a.Part(Cylinder(0, 1, 14, 0.7f, 4, C("paint_white", 0x101010), C("paint_white", 0x101010)),
               RotateX(-0.6f) * RotateZ(-side * 0.5f) * Translate({4 * side, 70, -30}), {"Body"});
        std::string wing = side < 0 ? "WingL" : "WingR";
        // Wings use the "_wing" texture rather than a paint_ one, so ShadeCreases may darken them.
        a.Part(Ellipsoid({18, 1, 8}, C("_wing", 0xffffff), 6, 10),
               RotateY(side * 0.3f) * Translate({22 * side, 74, -2}), {wing});
    }
    Model abdomen = Lathe({{0, 0}, {11, 4}, {14, 14}, {12, 26}, {6, 34}, {0, 38}}, 14, C("paint_white", 0xf0c020));
    // The abdomen follows the Sting bone, so the sting's swing in the fly clip moves the whole
    // abdomen.
    a.Part(abdomen, RotateX(kPi / 2 + 0.35f) * Translate({0, 60, 4}), {"Sting"});
    const Mat4 tilt = RotateX(kPi / 2 + 0.35f) * Translate({0, 60, 4});
    // Bands share the abdomen's `tilt`, so these heights run along the abdomen's own axis and the
    // radii sit near the lathe profile there.
    const float bands[3][2] = {{10, 13}, {19, 14}, {27, 10.5f}};  // height along the abdomen, radius
    for (const auto& band : bands)
        a.Part(Torus(band[1], 2.2f, C("paint_white", 0x141414), 16, 5), Translate({0, band[0], 0}) * tilt, {"Sting"});
    a.clips = {
        MakeClip(s, "fly", 0.12f, 8,
                 [](float p, Poser& r) {
                     // One wing beat per clip: the wings rotate about z in opposite directions, so
                     // they flap as a mirror pair.
                     float flap = Wave(p);
                     r.Rot("WingL", {0, 0, 45 * flap});
                     r.Rot("WingR", {0, 0, -45 * flap});
                     r.Rot("Sting", {6 * Wave(p, 1, 0.25f), 0, 0});
                 }),
    };
    a.soft = 1;
    return a;
}

AnimatedModel Fox() {
    AnimatedModel a;
    Skeleton& s = a.skeleton;
    s.rootFrame = "Fox";
    // The body bone runs from hip height toward -z; Head hangs from its front and Tail from its
    // back.
    s.Add("Body", "", {0, 50, 0}, {0, 50, -40});
    s.Add("Head", "Body", {0, 62, -40}, {0, 66, -70});
    s.Add("Tail", "Body", {0, 56, 36}, {0, 70, 86});
    // The front pair stands at z -28 and the back pair at z 28, each leg 11 to one side of the
    // centre.
    const FourLegs legs{{"LegFL", "LegFR", "LegBL", "LegBR"}, {{-11, -28}, {11, -28}, {-11, 28}, {11, 28}}};
    legs.AddBones(&s, 42, 2);
    for (int i = 0; i < 4; ++i) {
        const float x = legs.at[i][0], z = legs.at[i][1];
        // The leg ellipsoid is centred at height 22 with half-height 22, so it spans about 0 to
        // 44. The paw sits 3 units forward, like the bone's tip.
        a.Part(Ellipsoid({5, 22, 5.5f}, C("paint_white", 0x5a2a10), 6, 8), Translate({x, 22, z}), {legs.names[i]});
        a.Part(Ellipsoid({5, 3.5f, 7}, C("paint_white", 0x2a1408), 4, 8), Translate({x, 3, z - 3}), {legs.names[i]});
    }
    a.Part(Ellipsoid({17, 18, 42}, C("fur", 0xe06a20), 10, 16), Translate({0, 52, 0}), {"Body"});
    a.Part(Ellipsoid({12, 12, 16}, C("fur", 0xfff4e8), 8, 12), Translate({0, 48, -30}), {"Body"});
    a.Part(Ellipsoid({15, 14, 15}, C("fur", 0xe06a20), 10, 14), Translate({0, 68, -50}), {"Head"});
    // The snout is a lathe narrowing from radius 9 to a point over 19 units, turned a quarter turn
    // about x to lie along z.
    a.Part(Lathe({{9, 0}, {6, 10}, {2.5f, 18}, {0, 19}}, 10, C("fur", 0xfff4e8)),
           RotateX(-kPi / 2) * Translate({0, 64, -60}), {"Head"});
    // Nose at the snout's tip: z -79 = -60 - 19.
    a.Part(Ellipsoid({3, 2.4f, 2.4f}, C("paint_white", 0x101010), 4, 6), Translate({0, 64, -79}), {"Head"});
    for (float side : {-1.0f, 1.0f}) {
        a.Part(Lathe({{7, 0}, {4, 10}, {0, 20}}, 6, C("fur", 0xc05a18)),
               Scale({1, 1, 0.5f}) * RotateZ(-side * 0.3f) * Translate({8 * side, 78, -48}), {"Head"});
        a.Part(Ellipsoid({3, 3.6f, 2}, C("paint_white", 0x1a1208), 4, 6), Translate({6.5f * side, 72, -63}), {"Head"});
        a.Part(Ellipsoid({1, 1, 0.6f}, C("paint_white", 0xffffff), 3, 4), Translate({5.6f * side, 73.2f, -64.6f}),
               {"Head"});
    }
    a.Part(Ellipsoid({11, 11, 30}, C("fur", 0xe06a20), 8, 12), RotateX(-0.35f) * Translate({0, 62, 56}), {"Tail"});
    a.Part(Ellipsoid({8, 8, 10}, C("fur", 0xffffff), 6, 10), Translate({0, 72, 84}), {"Tail"});
    a.clips = {
        MakeClip(s, "trot", 0.5f, 16,
                 [legs](float p, Poser& r) {
                     legs.Trot(r, p, 30);
                     // The body bobs twice per stride, a quarter wave offset from the head's nod.
                     r.Move("Body", {0, 2.5f * Wave(p, 2, 0.25f), 0});
                     r.Rot("Head", {4 * Wave(p, 2), 0, 0});
                     // The tail is held 10 degrees off rest, bobs twice per cycle and wags
                     // sideways once.
                     r.Rot("Tail", {-10 + 6 * Wave(p, 2), 14 * Wave(p), 0});
                 }),
    };
    a.soft = 1;
    return a;
}

AnimatedModel Shooter() {
    AnimatedModel a;
    Skeleton& s = a.skeleton;
    // A potted flower: Pot starts at the origin, and the Stem, Stem2 and Head bones chain straight
    // up, with Head leaning toward -z.
    s.rootFrame = "Flower";
    s.Add("Pot", "", {0, 0, 0}, {0, 35, 0});
    s.Add("Stem", "Pot", {0, 35, 0}, {0, 62, 0});
    s.Add("Stem2", "Stem", {0, 62, 0}, {0, 86, 0});
    s.Add("Head", "Stem2", {0, 86, 0}, {0, 96, -14});
    a.Part(Lathe({{20, 0}, {24, 30}, {27, 34}, {27, 38}, {0, 38}}, 16, C("paint_white", 0xc06a3a)), Mat4{}, {"Pot"});
    a.Part(Cylinder(36, 23, 37, 23, 16, C("earth", 0x8a6a4a), C("earth", 0x8a6a4a)), Mat4{}, {"Pot"});
    // Three leaves spaced 2.1 radians (about 120 degrees) apart around y.
    for (int i = 0; i < 3; ++i)
        a.Part(Ellipsoid({6, 2, 16}, C("paint_white", 0x3a9a2a), 6, 8),
               RotateX(-0.5f) * RotateY(2.1f * float(i)) * Translate({0, 42, 0}), {"Pot"});
    a.Part(Cylinder(36, 5, 62, 4.5f, 8, C("paint_white", 0x3aa02a), C("paint_white", 0x3aa02a)), Mat4{}, {"Stem"});
    // Each stem piece follows its own bone, so Stem and Stem2 bend as a chain.
    a.Part(Cylinder(62, 4.5f, 88, 4, 8, C("paint_white", 0x3aa02a), C("paint_white", 0x3aa02a)), Mat4{}, {"Stem2"});
    a.Part(Ellipsoid({15, 15, 13}, C("paint_white", 0x4ab030), 10, 12), Translate({0, 94, -4}), {"Head"});
    for (int i = 0; i < 8; ++i) {
        // Eight petals: each is lifted 18 units, turned by its angle about z and moved to the
        // head, forming a ring around the face.
        float ang = 2 * kPi * float(i) / 8;
        a.Part(Ellipsoid({7, 12, 3}, C("paint_white", 0xff6ab0), 6, 8),
               Translate({0, 18, 0}) * RotateZ(ang) * Translate({0, 94, -6}), {"Head"});
    }
    a.Part(Ellipsoid({8, 6, 4}, C("paint_white", 0x4a0a10), 6, 8), Translate({0, 92, -16}), {"Head"});
    for (float side : {-1.0f, 1.0f}) {
        a.Part(Ellipsoid({3.5f, 4.5f, 2}, C("paint_white", 0xffffff), 4, 8), Translate({6 * side, 101, -14}), {"Head"});
        a.Part(Ellipsoid({1.8f, 2.4f, 1}, C("paint_white", 0x101010), 4, 6), Translate({6 * side, 100.5f, -15.6f}),
               {"Head"});
    }
    a.clips = {
        MakeClip(s, "sway", 2.0f, 16,
                 [](float p, Poser& r) {
                     // Stem2 uses phases shifted from Stem's, so the upper piece lags the lower.
                     r.Rot("Stem", {3 * Wave(p), 0, 5 * Wave(p, 1, 0.25f)});
                     r.Rot("Stem2", {3 * Wave(p, 1, 0.1f), 0, 4 * Wave(p, 1, 0.35f)});
                     r.Rot("Head", {-4 * Wave(p, 2), 8 * Wave(p), 0});
                 }),
        MakeClip(s, "attack", 0.6f, 12,
                 [](float p, Poser& r) {
                     // Draw back for 60 % of the clip, then snap forward and spit.
                     float back = p < 0.6f ? std::sin(p / 0.6f * kPi * 0.5f) : 1 - (p - 0.6f) / 0.4f * 1.6f;
                     // After 0.6 the first term falls from 1 toward -0.6. The max with -0.6 + 1.5
                     // (p - 0.6) stops that drop where the two meet near p 0.89 (back about -0.16)
                     // and brings it to 0 at p 1. So the clip starts and ends at rest.
                     back = std::max(back, -0.6f + (p - 0.6f) * 1.5f);
                     // All three bones pitch by the same curve, peaking at 22, 18 and 14 degrees.
                     r.Rot("Stem", {22 * back, 0, 0});
                     r.Rot("Stem2", {18 * back, 0, 0});
                     r.Rot("Head", {14 * back, 0, 0});
                 }),
    };
    a.soft = 1;
    return a;
}

AnimatedModel Hedgehog() {
    AnimatedModel a;
    Skeleton& s = a.skeleton;
    s.rootFrame = "Hedgehog";
    s.Add("Body", "", {0, 26, 0}, {0, 26, -30});
    s.Add("Head", "Body", {0, 22, -26}, {0, 18, -45});
    const FourLegs feet{{"FootFL", "FootFR", "FootBL", "FootBR"}, {{-14, -16}, {14, -16}, {-14, 16}, {14, 16}}};
    // Foot bones run from 12 down to 0; each foot is a small ellipsoid low on its bone.
    feet.AddBones(&s, 12, 0);
    for (int i = 0; i < 4; ++i)
        a.Part(Ellipsoid({5, 5, 7}, C("paint_white", 0x6a4a30), 4, 8), Translate({feet.at[i][0], 4, feet.at[i][1] - 2}),
               {feet.names[i]});
    a.Part(Ellipsoid({26, 22, 32}, C("fur", 0x8a5a3a), 10, 14), Translate({0, 26, 2}), {"Body"});
    // Spines: small cones over the back, pointing away from the body's centre.
    for (int i = 0; i < 70; ++i) {
        // t steps through 70 values in 0..1. cos(phi) = 1 - 1.3t runs from about 0.99 to -0.29,
        // spreading spines evenly from the top to somewhat below the middle. theta advances by the
        // golden angle, so neighbours never line up.
        float t = (float(i) + 0.5f) / 70, phi = std::acos(1 - t * 1.3f), theta = float(i) * 2.39996f;
        Vec3 dir{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
        if (dir.z < -0.55f) continue;  // the face stays bare
        // The direction is scaled by radii just inside the body ellipsoid (26, 22, 32) and moved
        // to its centre, so each cone's base is buried in the body.
        Vec3 at = Mul(dir, Vec3{25, 21, 31}) + Vec3{0, 26, 2};
        // pitch tips the cone from +y toward the direction; the y rotation by atan2(x, z) turns it
        // to the direction's heading. The clamp keeps rounding from pushing acos past ±1.
        float pitch = std::acos(std::clamp(dir.y, -1.0f, 1.0f));
        Mat4 turn = RotateX(pitch) * RotateY(-std::atan2(dir.x, dir.z));
        a.Part(Cylinder(0, 4, 14, 0, 4, C("paint_white", 0x3a2618), C("paint_white", 0x3a2618)), turn * Translate(at),
               {"Body"});
    }
    a.Part(Lathe({{12, 0}, {9, 8}, {4, 16}, {0, 18}}, 10, C("fur", 0xe8cfa8)),
           RotateX(-kPi / 2) * Translate({0, 22, -26}), {"Head"});
    a.Part(Ellipsoid({3, 2.6f, 2.4f}, C("paint_white", 0x101010), 4, 6), Translate({0, 22, -44}), {"Head"});
    for (float side : {-1.0f, 1.0f})
        a.Part(Ellipsoid({2.4f, 2.8f, 1.6f}, C("paint_white", 0x101010), 4, 6), Translate({7 * side, 28, -32}),
               {"Head"});
    a.clips = {
        MakeClip(s, "walk", 0.5f, 12,
                 [feet](float p, Poser& r) {
                     feet.Trot(r, p, 30);
                     r.Move("Body", {0, 1.2f * Wave(p, 2), 0});
                     r.Rot("Head", {0, 6 * Wave(p), 0});
                 }),
        MakeClip(s, "roll", 0.4f, 16,
                 [feet](float p, Poser& r) {
                     // Body turns one full revolution about x over the clip; -360 degrees at p 1
                     // matches p 0, so the roll loops.
                     r.Rot("Body", {-360 * p, 0, 0});
                     r.Rot("Head", {50, 0, 0});
                     // Head tucked and feet pulled 8 up and 8 toward the middle (front +z, back
                     // -z), so the hedgehog rolls as a ball.
                     for (int i = 0; i < 4; ++i) r.Move(feet.names[i], {0, 8, i < 2 ? 8.0f : -8.0f});
                 }),
    };
    a.soft = 1;
    return a;
}

}  // namespace

std::vector<std::pair<std::string, AnimatedModel>> BuildCreatures() {
    return {{"beetle", Beetle()}, {"wasp", Wasp()}, {"fox", Fox()}, {"shooter", Shooter()}, {"hedgehog", Hedgehog()}};
}

}  // namespace worldart
