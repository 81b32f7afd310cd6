// Pickups, centred on their origin (they spin about the vertical axis), and the save point,
// standing on its origin.
#include <algorithm>
#include <cmath>

#include "tools/worldart/catalogue.h"

namespace worldart {

namespace {

Model Carrot() {
    Model m;
    Model body = Lathe({{0, -38}, {6, -32}, {11, -15}, {13, 5}, {14, 20}, {12, 27}, {0, 29}}, 14, P("paint_orange", 2));
    Put(&m, body);
    for (int i = 0; i < 3; ++i) {
        float a = 2 * kPi * float(i) / 3;
        // Each leaf is tipped 0.35 rad, turned a third of a turn from the previous one and lifted
        // to y 44, above the body's top at 29, so the three leaves fan out around the axis.
        Put(&m, Ellipsoid({4, 18, 7}, P("paint_leaf"), 6, 8), RotateZ(0.35f) * RotateY(a) * Translate({0, 44, 0}));
    }
    // Tilting a copy of the finished model leans the body and the leaves together by another 0.35
    // rad about z.
    Model tilted;
    Put(&tilted, m, RotateZ(0.35f));
    return tilted;
}

Model Clover() {
    Model m;
    for (int i = 0; i < 4; ++i) {
        // The leaves point at 45, 135, 225 and 315 degrees in the xy plane.
        float a = kPi / 4 + kPi / 2 * float(i);
        for (float side : {-1.0f, 1.0f}) {
            Model lobe = Ellipsoid({9, 9, 4}, P("paint_green"), 6, 10);
            Vec3 dir{std::cos(a), std::sin(a), 0}, across{-std::sin(a), std::cos(a), 0};
            // Each leaf has two lobes, 6 either side of its direction and 13 out. For i 0 (a =
            // pi/4) they land near (4.9, 13.4) and (13.4, 4.9).
            Put(&m, lobe, Translate(dir * 13 + across * (6 * side)));
        }
    }
    Put(&m, Ellipsoid({5, 5, 5}, P("paint_leaf"), 6, 8));
    // The stem runs from y -30 up to the centre, leaning 0.2 rad.
    Put(&m, Cylinder(-30, 2.5f, 0, 2.5f, 6, P("paint_leaf"), P("paint_leaf")), RotateZ(0.2f));
    return m;
}

Model Coin() {
    Model m;
    // The 8-thick disc and its rim ring are both turned a quarter turn about x, so the coin stands
    // upright with its faces towards z.
    Put(&m, Cylinder(-4, 27, 4, 27, 28, P("paint_gold"), P("paint_gold")), RotateX(kPi / 2));
    Put(&m, Torus(25, 3.5f, P("paint_yellow"), 28, 6), RotateX(kPi / 2));
    // The same raised marks go on both faces, at z -4.5 and 4.5, just outside the disc's faces at
    // ±4.
    for (float z : {-4.5f, 4.5f}) {
        Put(&m, Ellipsoid({8, 8, 2}, P("paint_yellow"), 6, 10), Translate({0, -3, z}));
        for (float x : {-4.0f, 4.0f})
            Put(&m, Ellipsoid({2.5f, 9, 1.5f}, P("paint_yellow"), 5, 8), Translate({x, 10, z}));
    }
    return m;
}

Model Egg(const std::string& shell, const std::string& band, bool dots) {
    Model m;
    Put(&m, Lathe({{0, -27}, {12, -24}, {19, -14}, {21, -2}, {19, 12}, {13, 23}, {0, 30}}, 18, P(shell, 2)));
    // The bands sit at y -2 and 12 with ring radii 20.6 and 18.5. These are close to the shell's
    // profile radius at those heights (21 and 19), so the bands hug the shell.
    Put(&m, Torus(20.6f, 2.2f, P(band), 24, 5), Translate({0, -2, 0}));
    Put(&m, Torus(18.5f, 1.8f, P(band), 24, 5), Translate({0, 12, 0}));
    if (dots)
        for (int i = 0; i < 6; ++i) {
            // Six dots sit at 60-degree steps, 19.5 out at y 5. Each is turned about y before
            // being moved out, so its flat side lies against the shell.
            float a = 2 * kPi * float(i) / 6;
            Put(&m, Ellipsoid({3.5f, 3.5f, 1.5f}, P(band), 4, 8),
                RotateY(-a + kPi / 2) * Translate({std::cos(a) * 19.5f, 5, std::sin(a) * 19.5f}));
        }
    return m;
}

// The base disc runs from y 0 to 8, the pole from 8 to 130, and the gold ball sits at 133. The
// flag's three 16-wide panels start at x 3, 19 and 35 at y 88. They are turned -0.25, 0.25 and
// -0.25 rad in turn, each about its own left edge before it is moved out.
Model SavePoint() {
    Model m;
    Put(&m, Cylinder(0, 20, 8, 18, 12, P("rock"), P("rock")));
    Put(&m, Cylinder(8, 4, 130, 3.5f, 8, P("wood"), P("wood")));
    Put(&m, Ellipsoid({6, 6, 6}, P("paint_gold"), 6, 8), Translate({0, 133, 0}));
    // The flag: a thin cloth in three slightly turned panels.
    for (int i = 0; i < 3; ++i)
        Put(&m, Box({0, 0, -1.5f}, {16, 38, 1.5f}, P("paint_green"), P("paint_green")),
            RotateY(0.25f * float(i % 2 ? 1 : -1)) * Translate({3 + 16 * float(i), 88, 0}));
    return m;
}

Model ExtraLife() {
    Model m;
    for (float x : {-11.0f, 11.0f}) Put(&m, Ellipsoid({15, 15, 11}, P("paint_red"), 8, 12), Translate({x, 6, 0}));
    // Below the two red lobes at x ±11, a lathe point tapers down to y -26, widened 1.25 in x and
    // flattened to 0.7 in z.
    Put(&m, Lathe({{0, -26}, {8, -15}, {18, 0}, {10, 6}, {0, 8}}, 12, P("paint_red")), Scale({1.25f, 1, 0.7f}));
    for (float x : {-9.0f, 9.0f}) {
        // Each ear leans 0.25 rad outwards and sits at x ±12.6, y 34.
        Mat4 ear = RotateZ(x < 0 ? 0.25f : -0.25f) * Translate({x * 1.4f, 34, 0});
        Put(&m, Ellipsoid({5, 15, 3}, P("paint_white"), 6, 8), ear);
        // The pink inner piece is pushed 2.5 towards -z before the ear's own transform, so it lies
        // on the ear's front.
        Put(&m, Ellipsoid({3, 11, 1.5f}, P("paint_pink"), 5, 8), Translate({0, 0, -2.5f}) * ear);
    }
    return m;
}

Model Seed() {
    Model m;
    Put(&m, Ellipsoid({12, 12, 12}, P("paint_brown"), 8, 10));
    for (int i = 0; i < 8; ++i) {
        // Directions step 2.4 rad around y, with heights -1, 0 and 1 in turn. The x and z parts
        // never both vanish, so d is never along y and the cross product below is never zero.
        // Example: i 1 gives d = (cos 2.4, 0, sin 2.4) and an angle of pi/2.
        Vec3 d = Normalize(Vec3{std::cos(float(i) * 2.4f), float(i % 3) - 1.0f, std::sin(float(i) * 2.4f)});
        Vec3 axis = Normalize(Cross(Vec3{0, 1, 0}, d));
        float angle = std::acos(std::clamp(d.y, -1.0f, 1.0f));
        // Rotate the y axis onto d (Rodrigues via the x/z rotations is enough for spikes).
        Mat4 turn = RotateX(angle * axis.x) * RotateZ(angle * axis.z);
        // Each spike starts at 8, inside the 12-radius ball, and tapers to a point at 20.
        Put(&m, Cylinder(8, 5, 20, 0, 6, P("paint_yellow"), P("paint_yellow")), turn);
    }
    return m;
}

}  // namespace

// The three eggs share one builder with different paints; only the blue and gold eggs get dots.
void AddPickups(ModelSet* models) {
    ModelSet& out = *models;
    out["carrot"] = Carrot();
    out["clover"] = Clover();
    out["coin"] = Coin();
    out["egg_red"] = Egg("paint_red", "paint_yellow", false);
    out["egg_blue"] = Egg("paint_sky", "paint_white", true);
    out["egg_gold"] = Egg("paint_gold", "paint_white", true);
    out["savepoint"] = SavePoint();
    out["extralife"] = ExtraLife();
    out["seed"] = Seed();
}

}  // namespace worldart
