// The hero: a cartoon rabbit standing on its feet at the origin, facing -z, about 100 file units
// tall with its ears (the world draws it at scale 0.015).
#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/worldart/animated.h"

namespace worldart {

namespace {

// Each bone gets a head and a tail point in file units and names a parent added before it. The
// hips span 30..44, the spine 44..56 and the head 56..76. Each ear has two segments reaching y =
// 108, the highest point of the skeleton.
void BuildSkeleton(Skeleton* s) {
    s->rootFrame = "Rabbit";
    s->Add("Hips", "", {0, 30, 0}, {0, 44, 0});
    s->Add("Spine", "Hips", {0, 44, 0}, {0, 56, 0});
    s->Add("Head", "Spine", {0, 56, 0}, {0, 76, 0});
    // side -1 makes the L bones at negative x and +1 the R bones at positive x. For example, ArmL
    // starts at (-13, 50, 0) and ArmR at (13, 50, 0).
    for (float side : {-1.0f, 1.0f}) {
        const std::string x = side < 0 ? "L" : "R";
        s->Add("Ear" + x + "1", "Head", {6 * side, 77, 2}, {8 * side, 92, 3});
        s->Add("Ear" + x + "2", "Ear" + x + "1", {8 * side, 92, 3}, {10 * side, 108, 4});
        s->Add("Arm" + x, "Spine", {13 * side, 50, 0}, {18 * side, 40, -2});
        s->Add("Hand" + x, "Arm" + x, {18 * side, 40, -2}, {20 * side, 32, -4});
        s->Add("Leg" + x, "Hips", {8 * side, 30, 0}, {8 * side, 13, 0});
        // The foot runs forward to z = -12 because the hero faces -z.
        s->Add("Foot" + x, "Leg" + x, {8 * side, 12, 0}, {8 * side, 3, -12});
    }
    // The tail sits behind the hips, on the +z side.
    s->Add("Tail", "Hips", {0, 28, 11}, {0, 28, 17});
}

// Colour keys are the skin name, a dot and the key: skin "hase_000" with key "fur" reads
// "hase_000.fur". Fur pairs the colour with the "fur" texture and Flat with "paint_white".
Paint Fur(const ParamFile& c, const std::string& skin, const std::string& key) {
    return Paint{"fur", c.Colour(skin + "." + key), 1};
}
Paint Flat(const ParamFile& c, const std::string& skin, const std::string& key) {
    return Paint{"paint_white", c.Colour(skin + "." + key), 1};
}

void BuildBody(AnimatedModel* h, const ParamFile& c, const std::string& skin) {
    // A skin that has a ".vest" entry gets the vest, three buttons, a bow and a smaller belly
    // patch low on the hips. Any other skin gets the single larger belly in the else branch.
    const bool easter = c.Find(skin + ".vest") != nullptr;
    // The last argument lists the bones each part is attached to. The torso follows both Hips and
    // Spine.
    h->Part(Ellipsoid({15, 18, 13}, Fur(c, skin, "fur"), 14, 18), Translate({0, 38, 0}), {"Hips", "Spine"});
    if (easter) {
        // The vest's radii are slightly larger than the torso's (15.6 against 15, 13.6 against
        // 13), so it sits just outside the fur.
        h->Part(Ellipsoid({15.6f, 10, 13.6f}, Flat(c, skin, "vest"), 10, 18), Translate({0, 44, 0}), {"Hips", "Spine"});
        // The buttons step up and back along the vest: i = 0 is at y 38, z -13.4; i = 1 at 43,
        // -12.8; i = 2 at 48, -12.2.
        for (int i = 0; i < 3; ++i)
            h->Part(Ellipsoid({1.6f, 1.6f, 1}, Flat(c, skin, "button"), 4, 6),
                    Translate({0, 38 + 5 * float(i), -13.4f + float(i) * 0.6f}), {"Spine"});
        for (float side : {-1.0f, 1.0f})
            h->Part(Ellipsoid({4, 2.6f, 1.6f}, Flat(c, skin, "bow"), 6, 8),
                    RotateZ(side * 0.3f) * Translate({side * 3.6f, 54, -11.5f}), {"Spine"});
        h->Part(Ellipsoid({1.6f, 1.6f, 1.6f}, Flat(c, skin, "bow"), 4, 6), Translate({0, 54, -12}), {"Spine"});
        h->Part(Ellipsoid({10, 8, 6}, Fur(c, skin, "belly"), 10, 14), Translate({0, 30, -8}), {"Hips"});
    } else {
        h->Part(Ellipsoid({11, 14, 7}, Fur(c, skin, "belly"), 10, 14), Translate({0, 36, -7}), {"Hips", "Spine"});
    }
    for (float side : {-1.0f, 1.0f}) {
        const std::string x = side < 0 ? "L" : "R";
        // The arm mesh follows Arm, Hand and Spine, so it stays joined to the body while the hand
        // bends.
        h->Part(Ellipsoid({4, 10, 4}, Fur(c, skin, "fur"), 8, 10),
                RotateZ(side * 0.45f) * Translate({16 * side, 45, -1}), {"Arm" + x, "Hand" + x, "Spine"});
        h->Part(Ellipsoid({4.5f, 4.5f, 4.5f}, Fur(c, skin, "feet"), 6, 10), Translate({19.5f * side, 34, -3}),
                {"Hand" + x});
        h->Part(Ellipsoid({7, 13, 7.5f}, Fur(c, skin, "fur"), 10, 12), Translate({8 * side, 19, 0}),
                {"Leg" + x, "Foot" + x, "Hips"});
        h->Part(Ellipsoid({6, 4.2f, 12.5f}, Fur(c, skin, "feet"), 8, 12), Translate({8 * side, 4, -5}), {"Foot" + x});
        // Three toes, t = -1..1, spaced 2.6 apart at z = -16.8, near the front of the foot
        // ellipsoid, which reaches -5 - 12.5 = -17.5.
        for (int t = -1; t <= 1; ++t)
            h->Part(Ellipsoid({1.8f, 1.5f, 1.5f}, Fur(c, skin, "fur_dark"), 4, 6),
                    Translate({8 * side + 2.6f * float(t), 4.5f, -16.8f}), {"Foot" + x});
    }
    Model tail = Ellipsoid({7, 7, 6.5f}, Fur(c, skin, "tail"), 10, 12);
    Roughen(&tail, 1.0f, 17);
    h->Part(tail, Translate({0, 28, 13}), {"Tail"});
}

void BuildHead(AnimatedModel* h, const ParamFile& c, const std::string& skin) {
    // Shared bone list for the parts that follow only the head.
    const std::vector<std::string> head{"Head"};
    h->Part(Ellipsoid({15, 14, 13.5f}, Fur(c, skin, "fur"), 14, 18), Translate({0, 64, -1}), head);
    for (float side : {-1.0f, 1.0f}) {
        h->Part(Ellipsoid({7, 6, 6}, Fur(c, skin, "belly"), 8, 10), Translate({6 * side, 59, -9.5f}), head);
        // The eye's placement is reused below. The pupil and highlight prepend small offsets to
        // it, applied in the order written as in RotateY then Translate here, so those offsets are
        // measured from the eye and turn with it.
        Mat4 eye = RotateY(side * 0.35f) * Translate({5.6f * side, 67, -11});
        h->Part(Ellipsoid({4, 5.5f, 2.6f}, Flat(c, skin, "eye"), 8, 10), eye, head);
        h->Part(Ellipsoid({2.3f, 3.3f, 1.4f}, Flat(c, skin, "pupil"), 6, 8),
                Translate({-0.3f * side, -0.4f, -1.9f}) * eye, head);
        h->Part(Ellipsoid({0.9f, 0.9f, 0.5f}, Flat(c, skin, "eye"), 4, 6), Translate({-1.0f * side, 1.4f, -3.2f}) * eye,
                head);
        const std::string x = side < 0 ? "L" : "R";
        // Each ear is centred on the joint of its two bones (y = 92) and tilted 0.14 about z,
        // mirrored per side. It follows both ear bones and the head.
        Mat4 ear = RotateZ(-side * 0.14f) * Translate({8.2f * side, 92, 3});
        h->Part(Ellipsoid({4.6f, 16, 2.6f}, Fur(c, skin, "fur"), 12, 12), ear,
                {"Ear" + x + "1", "Ear" + x + "2", "Head"});
        // The inner ear is pushed 1.7 toward -z so it lies on the front face of the ear.
        h->Part(Ellipsoid({3, 12.5f, 1.2f}, Flat(c, skin, "ear_inner"), 10, 10), Translate({0, -1, -1.7f}) * ear,
                {"Ear" + x + "1", "Ear" + x + "2", "Head"});
    }
    h->Part(Ellipsoid({6, 4.5f, 4}, Fur(c, skin, "belly"), 8, 10), Translate({0, 60, -13}), head);
    h->Part(Ellipsoid({2.6f, 1.9f, 1.6f}, Flat(c, skin, "nose"), 6, 8), Translate({0, 63, -16.4f}), head);
    // A thin flat patch under the muzzle, painted with the eye colour.
    h->Part(Ellipsoid({2.6f, 2.4f, 0.9f}, Flat(c, skin, "eye"), 4, 8), Translate({0, 56.6f, -14}), head);
}

// Each clip has a name, a length in seconds, a key count and a pose function of the phase p. The
// function sets per-bone rotations and offsets through the Poser.
std::vector<Clip> HeroClips(const Skeleton& s) {
    // Binds the skeleton so that each entry only gives its own name, length, keys and pose.
    auto clip = [&](const char* name, float seconds, int keys, PoseFunction fn) {
        return MakeClip(s, name, seconds, keys, std::move(fn));
    };
    // A factory, so walk and run share one gait. Run swings further (50 against 42), leans more
    // (14 against 8) and has a shorter cycle (0.2 s against 0.26 s).
    auto walk = [](float amplitude, float lean) {
        return [amplitude, lean](float p, Poser& r) {
            float S = Wave(p), bob = Wave(p, 2, 0.25f);
            // The legs take opposite signs, so one swings forward while the other swings back.
            // Each arm swings against its own leg: LegL uses +S and ArmL uses -0.9·S.
            r.Rot("LegL", {amplitude * S, 0, 0});
            r.Rot("LegR", {-amplitude * S, 0, 0});
            // max(0, ±S) bends the left foot only while S is negative and the right foot only
            // while S is positive. So each foot flexes in just its half of the stride.
            r.Rot("FootL", {-0.5f * amplitude * std::max(0.0f, -S), 0, 0});
            r.Rot("FootR", {-0.5f * amplitude * std::max(0.0f, S), 0, 0});
            r.Rot("ArmL", {-0.9f * amplitude * S, 0, -8});
            r.Rot("ArmR", {0.9f * amplitude * S, 0, 8});
            // The hips rise by 1.5 + 1.5·bob, so the body bobs over the stride.
            r.Move("Hips", {0, 1.5f + 1.5f * bob, 0});
            r.Rot("Hips", {0, 5 * S, 0});
            r.Rot("Spine", {-lean, -8 * S, 0});
            r.Rot("Head", {lean * 0.5f - 3 * bob, 3 * S, 0});
            // Different phase offsets (0.1, 0.15, 0.35, 0.4) keep the ear segments from moving in
            // lockstep.
            r.Rot("EarL1", {18 + 8 * Wave(p, 2, 0.1f), 0, -4});
            r.Rot("EarR1", {18 + 8 * Wave(p, 2, 0.15f), 0, 4});
            r.Rot("EarL2", {10 * Wave(p, 2, 0.35f), 0, 0});
            r.Rot("EarR2", {10 * Wave(p, 2, 0.4f), 0, 0});
            r.Rot("Tail", {0, 20 * S, 0});
        };
    };
    return {
        clip("walk", 0.26f, 16, walk(42, 8)),
        clip("turn", 0.5f, 16,
             [](float p, Poser& r) {
                 float S = Wave(p);
                 r.Rot("LegL", {14 * S, 0, 0});
                 r.Rot("LegR", {-14 * S, 0, 0});
                 r.Rot("Hips", {0, 6 * S, 0});
                 r.Rot("ArmL", {-10 * S, 0, -12});
                 r.Rot("ArmR", {10 * S, 0, 12});
                 r.Rot("EarL1", {8, 0, -6 + 5 * S});
                 r.Rot("EarR1", {8, 0, 6 + 5 * S});
             }),
        clip("jump", 0.6f, 12,
             [](float p, Poser& r) {
                 float S = Wave(p);
                 // Jump is mostly a held tucked pose; S only adds a small sway to the arms, ears
                 // and tail.
                 r.Rot("LegL", {30, 0, -4});
                 r.Rot("LegR", {22, 0, 4});
                 r.Rot("FootL", {-40, 0, 0});
                 r.Rot("FootR", {-35, 0, 0});
                 r.Rot("ArmL", {-20, 0, -115 + 6 * S});
                 r.Rot("ArmR", {-20, 0, 115 - 6 * S});
                 r.Rot("Spine", {-6, 0, 0});
                 r.Rot("Head", {8, 0, 0});
                 r.Rot("EarL1", {38 + 4 * S, 0, -6});
                 r.Rot("EarR1", {38 - 4 * S, 0, 6});
                 r.Rot("EarL2", {20, 0, 0});
                 r.Rot("EarR2", {20, 0, 0});
                 r.Rot("Tail", {0, 10 * S, 0});
             }),
        clip("fall", 0.5f, 12,
             [](float p, Poser& r) {
                 // C is the same wave shifted by 0.25. Giving the left side S and the right side C
                 // moves the two arms and ears out of step.
                 float S = Wave(p), C = Wave(p, 1, 0.25f);
                 r.Rot("LegL", {-10 + 12 * S, 0, -8});
                 r.Rot("LegR", {-10 - 12 * S, 0, 8});
                 r.Rot("FootL", {20, 0, 0});
                 r.Rot("FootR", {20, 0, 0});
                 r.Rot("ArmL", {0, 0, -150 + 14 * S});
                 r.Rot("ArmR", {0, 0, 150 + 14 * C});
                 r.Rot("Head", {-10, 0, 0});
                 r.Rot("EarL1", {-12, 0, -10 + 6 * C});
                 r.Rot("EarR1", {-12, 0, 10 - 6 * S});
                 r.Rot("EarL2", {-15 + 10 * S, 0, 0});
                 r.Rot("EarR2", {-15 + 10 * C, 0, 0});
             }),
        clip("run", 0.2f, 12, walk(50, 14)),
        clip("look", 2.4f, 24,
             [](float p, Poser& r) {
                 float turn = Wave(p);
                 // fabs dips the head the same way whichever direction it turns, while 38·turn
                 // sets the turn itself.
                 r.Rot("Head", {-4 * std::fabs(turn), 38 * turn, 0});
                 r.Rot("Spine", {2 * Wave(p, 2), 8 * turn, 0});
                 // Clamping the wave at zero flicks each ear only one way, then holds it still for
                 // the other half of the wave.
                 r.Rot("EarL1", {6, 0, -4 + 10 * std::max(0.0f, Wave(p, 3))});
                 r.Rot("EarR1", {6, 0, 4 - 10 * std::max(0.0f, Wave(p, 3, 0.5f))});
                 r.Rot("EarL2", {12 * std::max(0.0f, Wave(p, 4)), 0, 0});
                 r.Rot("ArmL", {0, 0, -6});
                 r.Rot("ArmR", {0, 0, 6});
             }),
        clip("breathe", 2.0f, 16,
             [](float p, Poser& r) {
                 float S = Wave(p);
                 r.Rot("Spine", {3 * S, 0, 0});
                 r.Move("Hips", {0, 0.6f * S, 0});
                 r.Rot("Head", {-2 * S, 0, 0});
                 r.Rot("EarL1", {4 * S, 0, -5});
                 r.Rot("EarR1", {4 * S, 0, 5});
                 r.Rot("ArmL", {0, 0, -6 - 3 * S});
                 r.Rot("ArmR", {0, 0, 6 + 3 * S});
             }),
        clip("thump", 1.2f, 24,
             [](float p, Poser& r) {
                 // lift is clamped at zero, so the right leg and foot only rise and drop back,
                 // never swing behind. The tail wags on its own faster wave.
                 float lift = std::max(0.0f, Wave(p, 2));
                 r.Rot("LegR", {28 * lift, 0, 4});
                 r.Rot("FootR", {-20 * lift, 0, 0});
                 r.Rot("Hips", {0, -8, -3 * lift});
                 r.Rot("ArmL", {-15, 0, -35});
                 r.Rot("ArmR", {-15, 0, 35});
                 r.Rot("HandL", {0, 0, 60});
                 r.Rot("HandR", {0, 0, -60});
                 r.Rot("Head", {-5, 12, 4 * lift});
                 r.Rot("EarL1", {10 * lift, 0, -6});
                 r.Rot("EarR1", {10 * lift, 0, 6});
                 r.Rot("Tail", {0, 25 * Wave(p, 4), 0});
             }),
        clip("hurt", 0.6f, 12,
             [](float p, Poser& r) {
                 // As in fall, the right side runs on C, a quarter cycle behind S, so the arms and
                 // ears jerk out of step.
                 float S = Wave(p), C = Wave(p, 1, 0.25f);
                 r.Rot("Spine", {18 + 5 * S, 0, 0});
                 r.Rot("Head", {12, 0, 18 * Wave(p, 2)});
                 r.Rot("ArmL", {-30, 0, -90 + 40 * S});
                 r.Rot("ArmR", {-30, 0, 90 + 40 * C});
                 r.Rot("LegL", {30 * S, 0, -10});
                 r.Rot("LegR", {-30 * S, 0, 10});
                 r.Rot("EarL1", {40 + 20 * S, 0, -15});
                 r.Rot("EarR1", {40 + 20 * C, 0, 15});
                 r.Rot("EarL2", {30 * C, 0, 0});
                 r.Rot("EarR2", {30 * S, 0, 0});
             }),
    };
}

}  // namespace

// The skeleton is built first because the parts name its bones and HeroClips makes the clips from
// it.
AnimatedModel BuildHero(const ParamFile& colours, const std::string& skin) {
    AnimatedModel hero;
    BuildSkeleton(&hero.skeleton);
    BuildBody(&hero, colours, skin);
    BuildHead(&hero, colours, skin);
    hero.clips = HeroClips(hero.skeleton);
    return hero;
}

}  // namespace worldart
