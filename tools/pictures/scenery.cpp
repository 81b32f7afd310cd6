/*
 * Paints the landscape pieces of the end pictures out of distance shapes, filling each through
 * FillOutlined or art2d::Fill, so whatever is drawn later covers what came before; the order of
 * calls inside each function is what stacks trunks under crowns, snow over rock and a step over a
 * door. DrawWorldsOnHorizon paints six worlds into a private layer, hazes that layer with Veil and
 * only then lays it on the canvas. DrawHome and DrawHomeLight share the HomePlace geometry through
 * Door, WindowX and WindowY, so the lamp, glow and bars land on the frame DrawHome drew. Colours
 * come by name from the palette.
 */
#include "tools/pictures/scenery.h"

#include <algorithm>
#include <cmath>

#include "tools/pictures/motifs.h"

namespace pictures {

using art2d::Box;
using art2d::Distance;
using art2d::Rgba;

namespace {

// Passed to Veil, so each far pixel moves 30% of the way towards the dusk colour.
constexpr float HAZE = 0.3f;  // share of the haze colour in the far worlds

// The box around a shape centred on (cx, cy) reaching rx and ry from it, with a pixel to spare.
Box Around(float cx, float cy, float rx, float ry) { return {cx - rx - 2, cy - ry - 2, 2 * rx + 4, 2 * ry + 4}; }

// The paint with its alpha going from full at `from` down to none at `to` (y grows downwards).
art2d::Paint FadeBelow(const art2d::Paint& paint, float from, float to) {
    return [=](float x, float y) {
        const Rgba colour = paint(x, y);
        // The factor is 1 above `from`, 0 below `to` and linear between: with from 10 and to 38, y
        // 24 gives (38 − 24) / 28 = 0.5 of the colour's own alpha. `from` must differ from `to`,
        // or the division is by zero. The lambda captures `paint` by value, so the result outlives
        // the argument.
        return colour.WithAlpha(colour.a * std::clamp((to - y) / (to - from), 0.0f, 1.0f));
    };
}

// A peak of the frost mountains with its snow cap: apex (ax, ay), flanks reaching `left` and
// `right` pixels aside down at `foot`.
void Peak(art2d::Canvas& canvas, float ax, float ay, float left, float right, float foot, art2d::ArtValues& v) {
    const float drop = foot - ay;
    // Two pixels spare on each side leave room for the outline.
    const Box area{ax - left - 2, ay - 2, left + right + 4, drop + 4};
    FillOutlined(canvas, area, art2d::Polygon({ax - left, foot, ax, ay, ax + right, foot}),
                 art2d::VerticalGradient(ay, foot, v.Colour("rock"), v.Colour("rock_dark")), v.Colour("outline"), 1.5f);
    // The x at fraction t along a flank of the given width; a negative t reaches to the left.
    const auto side = [&](float t, float width) { return ax + width * t; };
    // Drawn after the peak so it covers the rock near the apex. Its outer corners, at ±0.36 of the
    // flank widths and 0.36 of the drop, lie exactly on the flanks, and its lower edge zigzags
    // between 26% and 39% of the drop.
    art2d::Fill(canvas, area,
                art2d::Polygon({ax, ay, side(0.36f, right), ay + drop * 0.36f, side(0.18f, right), ay + drop * 0.27f,
                                ax + right * 0.02f, ay + drop * 0.39f, side(-0.16f, left), ay + drop * 0.26f,
                                side(-0.36f, left), ay + drop * 0.36f}),
                art2d::Solid(v.Colour("snow")));
}

// The hill is filled first so the three eggs stand on it; the large gold egg comes last and
// overlaps the red and blue eggs on either side.
void EggGarden(art2d::Canvas& canvas, float horizon, art2d::ArtValues& v) {
    FillOutlined(canvas, Around(100, horizon + 10, 106, 56), art2d::Ellipse(100, horizon + 10, 105, 55),
                 art2d::VerticalGradient(horizon - 45, horizon + 10, v.Colour("clover"), v.Colour("clover_dark")),
                 v.Colour("outline"), 1.5f);
    DrawEgg(canvas, {36, horizon - 92, 50, 56}, v.Colour("egg_red"), v);
    DrawEgg(canvas, {128, horizon - 90, 48, 54}, v.Colour("egg_blue"), v);
    DrawEgg(canvas, {74, horizon - 116, 64, 72}, v.Colour("egg_gold"), v);
}

void CrystalHeights(art2d::Canvas& canvas, float horizon, art2d::ArtValues& v) {
    const struct {
        float x, height, half;
    } crystals[] = {{196, 90, 13}, {224, 150, 18}, {300, 96, 13}, {254, 118, 15}, {278, 172, 19}};
    // Crystals are drawn in array order, not by x, so later ones cover earlier ones: the tallest,
    // at x 278, covers its neighbours at 254 and 300.
    for (const auto& c : crystals) {
        // The foot sits 10 pixels below the horizon, where nearer hills cover it.
        const float top = horizon - c.height, foot = horizon + 10;
        const Box area{c.x - c.half - 3, top - 3, 2 * c.half + 6, foot - top + 6};
        // A pointed column with straight sides up to shoulders 1.3 half-widths below the tip; with
        // half 13 the tip rises 16.9 pixels above the shoulders.
        FillOutlined(canvas, area,
                     art2d::Polygon({c.x - c.half, foot, c.x - c.half, top + c.half * 1.3f, c.x, top, c.x + c.half,
                                     top + c.half * 1.3f, c.x + c.half, foot}),
                     art2d::VerticalGradient(top, horizon, v.Colour("crystal"), v.Colour("crystal_dark")),
                     v.Colour("outline"), 1.5f);
        // The left half, from the left side to the centre line, is washed with 35% highlight so it
        // reads as a lit facet.
        art2d::Fill(canvas, area,
                    art2d::Polygon({c.x - c.half, foot, c.x - c.half, top + c.half * 1.3f, c.x, top, c.x, foot}),
                    art2d::Solid(v.Colour("highlight").WithAlpha(0.35f)));
    }
}

void FrostPeaks(art2d::Canvas& canvas, float horizon, art2d::ArtValues& v) {
    const float foot = horizon + 10;
    Peak(canvas, 340, horizon - 130, 70, 70, foot, v);
    Peak(canvas, 476, horizon - 150, 80, 60, foot, v);
    // The tallest peak goes last so it stands in front: its flanks span x 308 to 508 and overlap
    // both lower peaks (270–410 and 396–536).
    Peak(canvas, 408, horizon - 205, 100, 100, foot, v);
}

void RedCanyon(art2d::Canvas& canvas, float horizon, art2d::ArtValues& v) {
    const float foot = horizon + 10;
    const struct { float left, right, height; } mesas[] = {{520, 610, 82}, {600, 700, 58}};
    // One band colour serves both mesas, 35% of the way from canyon towards cream.
    const Rgba band = art2d::Mix(v.Colour("canyon"), v.Colour("cream"), 0.35f);
    for (const auto& m : mesas) {
        const float top = horizon - m.height;
        const Box area{m.left - 2, top - 2, m.right - m.left + 4, foot - top + 4};
        // A trapezoid whose flat top is inset 14 pixels on each side.
        const Distance mesa = art2d::Polygon({m.left, foot, m.left + 14, top, m.right - 14, top, m.right, foot});
        FillOutlined(canvas, area, mesa,
                     art2d::VerticalGradient(top, foot, v.Colour("canyon"), v.Colour("canyon_dark")),
                     v.Colour("outline"), 1.5f);
        // Stripes 4 pixels tall, every 18 pixels from 14 below the top until the horizon; with
        // height 82 they fall at top + 14, 32, 50 and 68. Intersecting with the mesa clips each
        // stripe to the slanted sides.
        for (float y = top + 14; y < horizon; y += 18) {
            art2d::Fill(canvas, area, art2d::Intersect(mesa, art2d::RoundedBox({m.left, y, m.right - m.left, 4}, 0)),
                        art2d::Solid(band));
        }
    }
}

void PineWood(art2d::Canvas& canvas, float horizon, art2d::ArtValues& v) {
    const float heights[] = {92, 120, 84, 136, 104, 124, 88};
    // Seven trees 26 pixels apart, from x 690 to 846, each up to 40 wide, so neighbours overlap;
    // the loop count has to match the heights array.
    for (int i = 0; i < 7; ++i) {
        const float x = 690 + 26 * static_cast<float>(i), height = heights[i], top = horizon - height;
        const Box area{x - 24, top - 2, 48, height + 14};
        // The trunk goes first and has no outline; the foliage covers its top.
        art2d::Fill(canvas, area, art2d::Capsule(x, horizon + 10, x, horizon - 12, 3),
                    art2d::Solid(v.Colour("wood_bottom")));
        // The lowest tier, 20 pixels wide on each side, with its tip 45% of the height down.
        Distance tree = art2d::Polygon({x - 20, horizon - 8, x, top + height * 0.45f, x + 20, horizon - 8});
        // Two narrower tiers with half-widths 14.84 and 17 join it, and the tier at 0 reaches the
        // very top. The union is outlined once afterwards, so no lines show where the tiers
        // overlap.
        for (float tier : {0.27f, 0.0f}) {
            const float width = 17 - 8 * tier;
            const float base = top + height * (0.62f - tier * 1.1f);
            tree = art2d::Union(tree, art2d::Polygon({x - width, base, x, top + height * tier, x + width, base}));
        }
        FillOutlined(canvas, area, tree, art2d::VerticalGradient(top, horizon, v.Colour("pine"), v.Colour("pine_dark")),
                     v.Colour("outline"), 1.5f);
    }
}

void AmberValley(art2d::Canvas& canvas, float horizon, art2d::ArtValues& v) {
    const struct {
        float x, crown;
        const char* colour;
    } trees[] = {{908, 22, "amber_dark"}, {992, 23, "gold"}, {950, 29, "amber"}};
    // The widest crown, at x 950, comes last and covers both neighbours.
    for (const auto& t : trees) {
        // The crown's centre sits 14 plus 1.6 crown radii above the horizon; for crown 22 that is
        // 49.2 pixels.
        const float cy = horizon - 14 - t.crown * 1.6f;
        // The trunk's box stops 42 pixels above the horizon. Each crown's lower edge hangs below
        // that (27.2 above for crown 22), so the clipped top of the trunk never shows.
        FillOutlined(canvas, Around(t.x, horizon - 10, 6, 30), art2d::Capsule(t.x, horizon, t.x, cy, 4),
                     art2d::Solid(v.Colour("wood_top")), v.Colour("outline"), 1.5f);
        // Lit from the upper left: the gradient's centre is offset by 0.3 of the radius and
        // reaches carrot_dark at 1.4 radii.
        FillOutlined(canvas, Around(t.x, cy, t.crown + 2, t.crown + 2), art2d::Circle(t.x, cy, t.crown),
                     art2d::RadialGradient(t.x - t.crown * 0.3f, cy - t.crown * 0.3f, t.crown * 1.4f,
                                           v.Colour(t.colour), v.Colour("carrot_dark")),
                     v.Colour("outline"), 1.5f);
    }
}

// The door: a round arch over an upright box, its sill on the ground.
Distance Door(const HomePlace& home) {
    // `top` is the arch's centre, 62 scaled pixels above the ground. The box is exactly as wide as
    // the circle, so the sides meet flush and the door stands 118 scaled pixels tall.
    const float s = home.scale, top = home.ground - 62 * s;
    return art2d::Union(art2d::Circle(home.cx, top, 56 * s),
                        art2d::RoundedBox({home.cx - 56 * s, top, 112 * s, 62 * s}, 0));
}

// DrawHome and DrawHomeLight both place the window here, 112 scaled pixels right of the door's
// middle and 80 above the ground, so the frame and the lamp coincide.
float WindowX(const HomePlace& home) { return home.cx + 112 * home.scale; }
float WindowY(const HomePlace& home) { return home.ground - 80 * home.scale; }

// The hero's shadow behind the lit window: head and ears.
void HeroShadow(art2d::Canvas& canvas, float x, float y, float size, const Rgba& colour) {
    // The box reaches up past the ears, which are centred 0.2 size above y and 0.3 size long.
    const Box area = Around(x, y - size * 0.3f, size, size);
    art2d::Distance shadow = art2d::Ellipse(x, y + size * 0.25f, size * 0.42f, size * 0.34f);
    // Side −1 and side +1 mirror the two ears, each tilted by the mirrored angle.
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        shadow = art2d::Union(
            shadow, art2d::TurnedEllipse(x + s * size * 0.17f, y - size * 0.2f, size * 0.12f, size * 0.3f, s * 0.22f));
    }
    art2d::Fill(canvas, area, shadow, art2d::Solid(colour));
}

}  // namespace

void Veil(art2d::Canvas& layer, const Rgba& colour, float amount) {
    for (int y = 0; y < layer.Height(); ++y) {
        for (int x = 0; x < layer.Width(); ++x) {
            // Every pixel is visited. Fully transparent ones are skipped so the empty parts of the
            // layer stay empty, and the mix keeps the old alpha so soft edges stay soft. With
            // amount 0.3 a pixel keeps 70% of its colour.
            const Rgba pixel = layer.At(x, y);
            if (pixel.a > 0) layer.Set(x, y, art2d::Mix(pixel, colour, amount).WithAlpha(pixel.a));
        }
    }
}

void DrawWorldsOnHorizon(art2d::Canvas& canvas, float horizon, art2d::ArtValues& palette) {
    // A separate layer of the canvas's size, so the haze touches only the worlds and not what the
    // canvas already holds.
    art2d::Canvas far(canvas.Width(), canvas.Height());
    // Left to right; where neighbours overlap, as the pine wood reaching from x 670 over the
    // canyon that ends at 700, the later one covers.
    EggGarden(far, horizon, palette);
    CrystalHeights(far, horizon, palette);
    FrostPeaks(far, horizon, palette);
    RedCanyon(far, horizon, palette);
    PineWood(far, horizon, palette);
    AmberValley(far, horizon, palette);
    Veil(far, palette.Colour("dusk_bottom"), HAZE);
    canvas.Draw(far, 0, 0);
}

void DrawHome(art2d::Canvas& canvas, const HomePlace& home, art2d::ArtValues& v) {
    const float s = home.scale, cx = home.cx, g = home.ground;
    const Rgba line = v.Colour("outline");
    // The stove pipe first: the mound hides its foot.
    FillOutlined(canvas, Around(cx - 96 * s, g - 150 * s, 14 * s, 34 * s),
                 art2d::RoundedBox({cx - 106 * s, g - 180 * s, 20 * s, 60 * s}, 3 * s),
                 art2d::Solid(v.Colour("rock_dark")), line, 2 * s);
    // The pipe's cap is wider than the pipe on both sides.
    FillOutlined(canvas, Around(cx - 96 * s, g - 180 * s, 18 * s, 8 * s),
                 art2d::RoundedBox({cx - 111 * s, g - 185 * s, 30 * s, 9 * s}, 2 * s), art2d::Solid(v.Colour("rock")),
                 line, 2 * s);
    // Three puffs rise from the pipe, drifting right and growing from 9 to 15 scaled pixels.
    const float puffs[][3] = {{-92, -206, 9}, {-80, -232, 12}, {-62, -264, 15}};
    for (const auto& p : puffs) {
        art2d::Fill(canvas, Around(cx + p[0] * s, g + p[1] * s, p[2] * s, p[2] * s),
                    art2d::Circle(cx + p[0] * s, g + p[1] * s, p[2] * s),
                    art2d::Solid(v.Colour("cream").WithAlpha(0.55f)));
    }
    // The mound is drawn after the pipe and puffs so it hides the pipe's foot.
    const art2d::Distance mound = art2d::Ellipse(cx, g + 20 * s, 210 * s, 170 * s);
    const Box moundArea = Around(cx, g + 20 * s, 214 * s, 174 * s);
    const float fadeFrom = g - 4 * s, fadeTo = g + 24 * s;
    // Outline and body are two Fill calls rather than FillOutlined, so one FadeBelow applies to
    // both: full down to 4 scaled pixels above the ground, gone 24 below it, leaving no outline
    // along the mound's foot.
    art2d::Fill(canvas, moundArea, art2d::Grow(mound, 3 * s), FadeBelow(art2d::Solid(line), fadeFrom, fadeTo));
    art2d::Fill(
        canvas, moundArea, mound,
        FadeBelow(art2d::VerticalGradient(g - 150 * s, g, v.Colour("hill_far"), v.Colour("grass")), fadeFrom, fadeTo));
    // The door in its stone arch, with planks and a knob, on a flat step.
    const Distance door = Door(home);
    const Box doorArea = Around(cx, g - 50 * s, 72 * s, 84 * s);
    // The door grown by 11 scaled pixels is filled before the door itself, which leaves an
    // 11-pixel stone rim around it.
    FillOutlined(canvas, doorArea, art2d::Grow(door, 11 * s),
                 art2d::VerticalGradient(g - 130 * s, g, v.Colour("stone"), v.Colour("rock")), line, 2 * s);
    FillOutlined(canvas, doorArea, door,
                 art2d::VerticalGradient(g - 118 * s, g, v.Colour("door"), v.Colour("door_dark")), line, 2 * s);
    // Five planks at −44, −22, 0, 22 and 44 scaled pixels from the middle, clipped to the door's
    // shape.
    for (int k = -2; k <= 2; ++k) {
        const float x = cx + 22 * s * static_cast<float>(k);
        art2d::Fill(canvas, doorArea, art2d::Intersect(door, art2d::Capsule(x, g - 130 * s, x, g, 1.5f * s)),
                    art2d::Solid(v.Colour("door_dark")));
    }
    FillOutlined(canvas, Around(cx + 34 * s, g - 52 * s, 8 * s, 8 * s), art2d::Circle(cx + 34 * s, g - 52 * s, 6 * s),
                 art2d::Solid(v.Colour("gold")), line, 1.5f * s);
    // The step comes after the door so it covers the door's sill.
    FillOutlined(canvas, Around(cx, g + 3 * s, 82 * s, 14 * s), art2d::Ellipse(cx, g + 3 * s, 80 * s, 11 * s),
                 art2d::Solid(v.Colour("stone")), line, 2 * s);
    // The window's wooden frame around dark glass; the lamp lights it.
    const float wx = WindowX(home), wy = WindowY(home);
    // A frame of radius 37 under glass of radius 29 leaves an 8-pixel wooden ring at scale 1.
    FillOutlined(canvas, Around(wx, wy, 40 * s, 40 * s), art2d::Circle(wx, wy, 37 * s),
                 art2d::Solid(v.Colour("wood_top")), line, 2 * s);
    art2d::Fill(canvas, Around(wx, wy, 30 * s, 30 * s), art2d::Circle(wx, wy, 29 * s),
                art2d::Solid(v.Colour("wood_bottom")));
    const Rgba petals[] = {v.Colour("ear_pink"), v.Colour("gold_light"), v.Colour("cream"), v.Colour("carrot")};
    const float flowers[][2] = {{-150, -24}, {-120, -60}, {-84, -12}, {80, -16}, {170, -30}, {-40, -140}, {60, -136}};
    for (int i = 0; i < 7; ++i) {
        // petals[i % 4] cycles four colours over seven flowers, so the fifth flower repeats the
        // first colour.
        DrawFlower(canvas, cx + flowers[i][0] * s, g + flowers[i][1] * s, 16 * s, petals[i % 4], v);
    }
}

void DrawHomeLight(art2d::Canvas& canvas, const HomePlace& home, bool heroInside, art2d::ArtValues& v) {
    const float s = home.scale, wx = WindowX(home), wy = WindowY(home);
    const Rgba lamp = v.Colour("lamp");
    // The glow fades from half the lamp's alpha at the centre to none at 108 scaled pixels.
    art2d::Fill(canvas, Around(wx, wy, 110 * s, 110 * s), art2d::Circle(wx, wy, 108 * s),
                art2d::RadialGradient(wx, wy, 108 * s, lamp.WithAlpha(0.5f), lamp.WithAlpha(0)));
    // Refills the glass over DrawHome's dark glass, brightest up and to the left of the centre.
    art2d::Fill(canvas, Around(wx, wy, 30 * s, 30 * s), art2d::Circle(wx, wy, 29 * s),
                art2d::RadialGradient(wx - 6 * s, wy - 6 * s, 34 * s, v.Colour("gold_light"), lamp));
    // The shadow goes onto the lit glass before the bars, so the cross of bars stays in front of
    // it.
    if (heroInside) HeroShadow(canvas, wx + 4 * s, wy + 6 * s, 44 * s, v.Colour("wood_bottom").WithAlpha(0.75f));
    const art2d::Paint bar = art2d::Solid(v.Colour("wood_bottom"));
    // Each bar spans the glass's 29-pixel radius on both sides.
    art2d::Fill(canvas, Around(wx, wy, 30 * s, 30 * s), art2d::Capsule(wx - 29 * s, wy, wx + 29 * s, wy, 2.5f * s),
                bar);
    art2d::Fill(canvas, Around(wx, wy, 30 * s, 30 * s), art2d::Capsule(wx, wy - 29 * s, wx, wy + 29 * s, 2.5f * s),
                bar);
}

void DrawBasketOfFinds(art2d::Canvas& canvas, const Box& box, art2d::ArtValues& v) {
    const Rgba line = v.Colour("outline");
    // The rim sits 45% of the way down the box; the handle rises above it and the body hangs
    // below.
    const float rim = box.y + box.h * 0.45f, cx = box.x + box.w / 2;
    const Box all{box.x - 4, box.y - 4, box.w + 8, box.h + 8};
    // The handle is a ring around the rim's middle, clipped to the part of the box above the rim
    // so only the upper arch shows; it goes first so the finds lie in front of it.
    FillOutlined(canvas, all,
                 art2d::Intersect(art2d::Ring(art2d::Circle(cx, rim, box.w * 0.42f), box.w * 0.05f),
                                  art2d::RoundedBox({box.x, box.y - 4, box.w, rim - box.y + 4}, 0)),
                 art2d::Solid(v.Colour("basket")), line, 2);
    // Maps fractions of the box to a sub-box: for a 100×100 box at the origin, part(0.02, 0.12,
    // 0.42, 0.42) gives {2, 12, 42, 42}.
    const auto part = [&](float u, float w, float width, float height) {
        return Box{box.x + u * box.w, box.y + w * box.h, width * box.w, height * box.h};
    };
    // The finds come before the body, which covers their lower parts so they seem to sit inside.
    DrawCarrot(canvas, part(0.02f, 0.12f, 0.42f, 0.42f), v);
    DrawEgg(canvas, part(0.5f, 0.14f, 0.3f, 0.4f), v.Colour("egg_blue"), v);
    DrawClover(canvas, part(0.26f, 0.1f, 0.3f, 0.3f), v);
    DrawCoin(canvas, part(0.68f, 0.2f, 0.28f, 0.28f), v);
    DrawEgg(canvas, part(0.3f, 0.2f, 0.3f, 0.38f), v.Colour("egg_red"), v);
    // The body is a trapezoid narrowing by 12% of the width on each side at the bottom.
    const float inset = box.w * 0.12f, bottom = box.y + box.h;
    const Distance body =
        art2d::Polygon({box.x, rim, box.x + box.w, rim, box.x + box.w - inset, bottom, box.x + inset, bottom});
    FillOutlined(canvas, all, body, art2d::VerticalGradient(rim, bottom, v.Colour("basket"), v.Colour("basket_dark")),
                 line, 2);
    const art2d::Paint weave = art2d::Solid(v.Colour("basket_dark"));
    // Horizontal weave every 13% of the height from 14% below the rim, stopping 4 pixels above the
    // bottom; for a box 100 tall at y 0 the lines fall at 59, 72 and 85.
    for (float y = rim + box.h * 0.14f; y < bottom - 4; y += box.h * 0.13f) {
        art2d::Fill(canvas, all, art2d::Intersect(body, art2d::Capsule(box.x, y, box.x + box.w, y, 1.5f)), weave);
    }
    // Five strands at sixths of the width, each running from the full-width rim to the inset
    // bottom, so they fan out with the sides.
    for (int k = 1; k < 6; ++k) {
        const float t = static_cast<float>(k) / 6.0f;
        const float top = box.x + box.w * t, foot = box.x + inset + (box.w - 2 * inset) * t;
        art2d::Fill(canvas, all, art2d::Intersect(body, art2d::Capsule(top, rim, foot, bottom, 1.2f)), weave);
    }
    // The rim band goes last, over the tops of the body and the strands.
    FillOutlined(canvas, all, art2d::RoundedBox({box.x - 3, rim - 5, box.w + 6, 10}, 5),
                 art2d::Solid(v.Colour("basket")), line, 2);
}

void DrawFlower(art2d::Canvas& canvas, float x, float y, float size, const Rgba& petals, art2d::ArtValues& palette) {
    // Petals of radius 0.42 r sit r − petal from the centre, so their outer edges touch r: size 16
    // gives r 8, petal 3.36 and petal centres 4.64 away.
    const float r = size / 2, petal = r * 0.42f;
    const Box area = Around(x, y, r + 1, r + 1);
    Distance flower = art2d::Circle(x, y, petal);
    for (int k = 0; k < 5; ++k) {
        // Steps of 1.2566 radians, a fifth of a turn, starting at −1.5708, so the first petal
        // points straight up because y grows downwards.
        const float a = static_cast<float>(k) * 1.2566f - 1.5708f;
        flower =
            art2d::Union(flower, art2d::Circle(x + std::cos(a) * (r - petal), y + std::sin(a) * (r - petal), petal));
    }
    // The outline's width scales with the flower, 6% of its size.
    FillOutlined(canvas, area, flower, art2d::Solid(petals), palette.Colour("outline"), size * 0.06f);
    art2d::Fill(canvas, area, art2d::Circle(x, y, petal * 0.8f), art2d::Solid(palette.Colour("gold")));
}

}  // namespace pictures
