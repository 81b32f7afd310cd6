/*
 * Draws the game's small motifs as layered shapes given as art2d::Distance functions, each fill
 * clipped to a box. Every motif maps unit coordinates into its box through Place, so one drawing
 * serves any box size; lengths go through the box's smaller side so round parts stay round.
 * Outlined parts go through FillOutlined, which paints a grown copy of a shape in the line colour
 * before the shape itself, and later fills cover earlier ones, so the order of calls is the
 * layering. Colours are looked up in the palette by name, and DrawGoalScene combines the other
 * motifs into one framed picture.
 */
#include "tools/pictures/motifs.h"

#include <algorithm>
#include <cmath>

namespace pictures {

using art2d::Box;
using art2d::Distance;
using art2d::Intersect;
using art2d::Rgba;

namespace {

// Unit coordinates of a motif mapped onto its box; S scales a length by the box's smaller side.
struct Place {
    Box box;
    // u and v from 0 to 1 span the box: in {4, 4, 102, 125}, X(0.5) = 55 and Y(0.5) = 66.5, while
    // S(0.1) = 10.2 from the smaller side 102.
    float X(float u) const { return box.x + u * box.w; }
    float Y(float v) const { return box.y + v * box.h; }
    float S(float d) const { return d * std::min(box.w, box.h); }
};

// An egg: a wider lower half and a narrower, taller upper half meeting at the centre line.
Distance Egg(float cx, float cy, float rx, float top, float bottom) {
    // Both halves share the centre and horizontal radius, so they meet at the centre line with the
    // same width; only their vertical radii differ.
    const Distance upper = art2d::Ellipse(cx, cy, rx, top);
    const Distance lower = art2d::Ellipse(cx, cy, rx, bottom);
    // The switch at y = cy picks the taller upper half above the centre and the lower half below
    // it.
    return [=](float x, float y) { return y < cy ? upper(x, y) : lower(x, y); };
}

// Two circles and a point: a heart centred on (cx, cy) with half-width r.
Distance Heart(float cx, float cy, float r) {
    // The lobes, radius 0.52r, sit 0.52r either side of the centre and 0.25r above it, so they
    // touch at the middle and reach out to 1.04r.
    const float lobe = r * 0.52f;
    const Distance lobes =
        art2d::Union(art2d::Circle(cx - lobe, cy - r * 0.25f, lobe), art2d::Circle(cx + lobe, cy - r * 0.25f, lobe));
    // A triangle from just below the lobes' centres, 0.98r either side, down to the point at cy +
    // r.
    const Distance point = art2d::Polygon({cx - r * 0.98f, cy - r * 0.12f, cx + r * 0.98f, cy - r * 0.12f, cx, cy + r});
    return art2d::Union(lobes, art2d::Grow(point, -0.0f));
}

void Shine(art2d::Canvas& canvas, const Box& area, float x, float y, float rx, float ry, art2d::ArtValues& palette) {
    // Each caller draws its shine last, so this tilted highlight sits over everything else in the
    // motif.
    art2d::Fill(canvas, area, art2d::TurnedEllipse(x, y, rx, ry, -0.6f), art2d::Solid(palette.Colour("highlight")));
}

// The hero's fur: outline colour and width, and the fur's top-to-bottom shading over the box.
struct FurPen {
    Rgba line;
    float outline;
    art2d::Paint fur;
};

FurPen MakeFurPen(const Box& box, art2d::ArtValues& palette) {
    // The outline is 2.5% of the smaller side: 2.55 pixels for a 102 x 125 box.
    return {palette.Colour("outline"), Place{box}.S(0.025f),
            art2d::VerticalGradient(box.y, box.y + box.h, palette.Colour("fur"), palette.Colour("fur_shade"))};
}

}  // namespace

void FillOutlined(art2d::Canvas& canvas, const Box& area, const Distance& shape, const art2d::Paint& paint,
                  const Rgba& line, float width) {
    // The grown shape is painted first and the shape over it, so only a band `width` wide stays in
    // the line colour; swapping the two would hide the shape.
    art2d::Fill(canvas, area, art2d::Grow(shape, width), art2d::Solid(line));
    art2d::Fill(canvas, area, shape, paint);
}

void DrawRabbitHead(art2d::Canvas& canvas, const Box& box, art2d::ArtValues& palette) {
    const Place p{box};
    const FurPen pen = MakeFurPen(box, palette);
    // The ears come before the head, so the head's outline covers their bases; the pink inner ear
    // is half as wide and slightly lower.
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        FillOutlined(canvas, box,
                     art2d::TurnedEllipse(p.X(0.5f + s * 0.17f), p.Y(0.27f), p.S(0.12f), p.S(0.29f), s * 0.22f),
                     pen.fur, pen.line, pen.outline);
        art2d::Fill(canvas, box,
                    art2d::TurnedEllipse(p.X(0.5f + s * 0.17f), p.Y(0.29f), p.S(0.06f), p.S(0.21f), s * 0.22f),
                    art2d::Solid(palette.Colour("ear_pink")));
    }
    FillOutlined(canvas, box, art2d::Ellipse(p.X(0.5f), p.Y(0.66f), p.S(0.42f), p.S(0.34f)), pen.fur, pen.line,
                 pen.outline);
    art2d::Fill(canvas, box, art2d::Ellipse(p.X(0.5f), p.Y(0.78f), p.S(0.22f), p.S(0.15f)),
                art2d::Solid(palette.Colour("fur_light")));
    // Per side: an eye, a white catch light up and to the right of it, and a whisker from 0.1 to
    // 0.4 of the width out from the centre.
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        art2d::Fill(canvas, box, art2d::Ellipse(p.X(0.5f + s * 0.15f), p.Y(0.6f), p.S(0.06f), p.S(0.085f)),
                    art2d::Solid(palette.Colour("eye")));
        art2d::Fill(canvas, box, art2d::Circle(p.X(0.5f + s * 0.15f) + p.S(0.02f), p.Y(0.58f), p.S(0.022f)),
                    art2d::Solid(Rgba::Bytes(255, 255, 255)));
        art2d::Fill(
            canvas, box,
            art2d::Capsule(p.X(0.5f + s * 0.1f), p.Y(0.77f), p.X(0.5f + s * 0.4f), p.Y(0.74f + 0.02f), p.S(0.008f)),
            art2d::Solid(pen.line));
    }
    art2d::Fill(canvas, box, art2d::Ellipse(p.X(0.5f), p.Y(0.72f), p.S(0.05f), p.S(0.035f)),
                art2d::Solid(palette.Colour("nose")));
    // The mouth line runs down from under the nose.
    art2d::Fill(canvas, box, art2d::Capsule(p.X(0.5f), p.Y(0.75f), p.X(0.5f), p.Y(0.8f), p.S(0.01f)),
                art2d::Solid(pen.line));
}

void DrawRabbit(art2d::Canvas& canvas, const Box& box, art2d::ArtValues& palette) {
    const Place p{box};
    const FurPen pen = MakeFurPen(box, palette);
    // Feet first, then body, belly and arms, and the head last, so each later part covers the
    // joins of the earlier ones.
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        FillOutlined(canvas, box, art2d::Ellipse(p.X(0.5f + s * 0.2f), p.Y(0.93f), p.S(0.17f), p.S(0.07f)), pen.fur,
                     pen.line, pen.outline);
    }
    FillOutlined(canvas, box, art2d::Ellipse(p.X(0.5f), p.Y(0.72f), p.S(0.3f), p.S(0.24f)), pen.fur, pen.line,
                 pen.outline);
    art2d::Fill(canvas, box, art2d::Ellipse(p.X(0.5f), p.Y(0.76f), p.S(0.17f), p.S(0.16f)),
                art2d::Solid(palette.Colour("fur_light")));
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        FillOutlined(canvas, box,
                     art2d::TurnedEllipse(p.X(0.5f + s * 0.3f), p.Y(0.66f), p.S(0.06f), p.S(0.13f), s * 0.5f), pen.fur,
                     pen.line, pen.outline);
    }
    // The head takes the box's top 60% at full width, and its own Place rescales everything to
    // that box.
    DrawRabbitHead(canvas, {box.x, box.y, box.w, box.h * 0.6f}, palette);
}

void DrawCarrot(art2d::Canvas& canvas, const Box& box, art2d::ArtValues& palette) {
    const Place p{box};
    const Rgba line = palette.Colour("outline");
    const float ow = p.S(0.03f);
    const art2d::Paint leaf =
        art2d::VerticalGradient(box.y, p.Y(0.4f), palette.Colour("leaf"), palette.Colour("leaf_dark"));
    // Three leaves at angles 0.35, 0.90 and 1.45 radians, each set 0.13 of the side out from
    // (0.74, 0.3) along its own direction and turned to match, so they fan out from the carrot's
    // top.
    for (int i = 0; i < 3; ++i) {
        const float a = -0.2f + 0.55f * static_cast<float>(i);
        const float lx = p.X(0.74f) + std::sin(a + 0.55f) * p.S(0.13f);
        const float ly = p.Y(0.3f) - std::cos(a + 0.55f) * p.S(0.13f);
        FillOutlined(canvas, box, art2d::TurnedEllipse(lx, ly, p.S(0.06f), p.S(0.14f), a + 0.55f), leaf, line, ow);
    }
    const Distance body =
        art2d::Grow(art2d::Polygon({p.X(0.57f), p.Y(0.2f), p.X(0.83f), p.Y(0.43f), p.X(0.14f), p.Y(0.9f)}), p.S(0.05f));
    const art2d::Paint orange = art2d::RadialGradient(p.X(0.55f), p.Y(0.35f), p.S(0.7f), palette.Colour("carrot"),
                                                      palette.Colour("carrot_dark"));
    FillOutlined(canvas, box, body, orange, line, ow);
    // Four ridges at t = 0.25, 0.42, 0.59 and 0.76 step down-left along the body and shrink,
    // half-lengths 0.12 (1 - t) of the side, so 0.09 for the first.
    for (int i = 0; i < 4; ++i) {
        const float t = 0.25f + 0.17f * static_cast<float>(i);
        const float cx = p.X(0.7f - 0.5f * t);
        const float cy = p.Y(0.31f + 0.5f * t);
        const float half = p.S(0.12f * (1.0f - t));
        art2d::Fill(canvas, box,
                    art2d::Capsule(cx - half * 0.7f, cy - half * 0.7f, cx + half * 0.3f, cy + half * 0.3f, p.S(0.012f)),
                    art2d::Solid(palette.Colour("carrot_dark")));
    }
    Shine(canvas, box, p.X(0.55f), p.Y(0.4f), p.S(0.04f), p.S(0.12f), palette);
}

void DrawClover(art2d::Canvas& canvas, const Box& box, art2d::ArtValues& palette) {
    const Place p{box};
    const Rgba line = palette.Colour("outline");
    const float ow = p.S(0.03f);
    const float cx = p.X(0.5f);
    const float cy = p.Y(0.45f);
    // The stem is outlined by hand in the same two steps as FillOutlined.
    art2d::Fill(canvas, box, art2d::Grow(art2d::Capsule(cx, cy, p.X(0.68f), p.Y(0.94f), p.S(0.03f)), ow),
                art2d::Solid(line));
    art2d::Fill(canvas, box, art2d::Capsule(cx, cy, p.X(0.68f), p.Y(0.94f), p.S(0.03f)),
                art2d::Solid(palette.Colour("clover_dark")));
    const art2d::Paint green =
        art2d::RadialGradient(cx, cy, p.S(0.42f), palette.Colour("clover"), palette.Colour("clover_dark"));
    // Each leaf is a heart of two round lobes, its notch pointing away from the centre.
    Distance leaves = art2d::Circle(cx, cy, p.S(0.08f));
    for (int i = 0; i < 4; ++i) {
        // Leaves point at 45, 135, 225 and 315 degrees; (-dy, dx) is perpendicular to each,
        // placing its lobes 0.09 of the side either side of the leaf's centre.
        const float a = 0.785f + 1.5708f * static_cast<float>(i);
        const float dx = std::cos(a), dy = std::sin(a);
        const float lx = cx + dx * p.S(0.22f), ly = cy + dy * p.S(0.22f);
        const Distance lobes = art2d::Union(art2d::Circle(lx - dy * p.S(0.09f), ly + dx * p.S(0.09f), p.S(0.12f)),
                                            art2d::Circle(lx + dy * p.S(0.09f), ly - dx * p.S(0.09f), p.S(0.12f)));
        // A triangle from the hub to both lobes joins each leaf to the middle.
        const Distance stalk = art2d::Polygon(
            {cx, cy, lx - dy * p.S(0.17f), ly + dx * p.S(0.17f), lx + dy * p.S(0.17f), ly - dx * p.S(0.17f)});
        leaves = art2d::Union(leaves, art2d::Union(lobes, stalk));
    }
    // The leaves, stalks and hub are one union, so the single outline traces the whole clover with
    // no lines between leaves.
    FillOutlined(canvas, box, leaves, green, line, ow);
    // Veins along the same four directions, from 0.05 to 0.25 of the side out.
    for (int i = 0; i < 4; ++i) {
        const float a = 0.785f + 1.5708f * static_cast<float>(i);
        art2d::Fill(canvas, box,
                    art2d::Capsule(cx + std::cos(a) * p.S(0.05f), cy + std::sin(a) * p.S(0.05f),
                                   cx + std::cos(a) * p.S(0.25f), cy + std::sin(a) * p.S(0.25f), p.S(0.01f)),
                    art2d::Solid(palette.Colour("leaf")));
    }
    Shine(canvas, box, p.X(0.32f), p.Y(0.28f), p.S(0.04f), p.S(0.08f), palette);
}

void DrawCoin(art2d::Canvas& canvas, const Box& box, art2d::ArtValues& palette) {
    const Place p{box};
    const float cx = p.X(0.5f);
    const float cy = p.Y(0.5f);
    // The coin fills 88% of the smaller side; the inner ring sits at 0.8 r, 0.06 r wide.
    const float r = p.S(0.44f);
    FillOutlined(canvas, box, art2d::Circle(cx, cy, r),
                 art2d::RadialGradient(cx - r * 0.3f, cy - r * 0.3f, r * 1.6f, palette.Colour("gold_light"),
                                       palette.Colour("gold_dark")),
                 palette.Colour("outline"), p.S(0.03f));
    art2d::Fill(canvas, box, art2d::Ring(art2d::Circle(cx, cy, r * 0.8f), r * 0.06f),
                art2d::Solid(palette.Colour("gold_dark")));
    const art2d::Paint mark = art2d::Solid(palette.Colour("gold_dark"));
    art2d::Fill(canvas, box, art2d::TurnedEllipse(cx - r * 0.18f, cy - r * 0.3f, r * 0.1f, r * 0.3f, -0.2f), mark);
    art2d::Fill(canvas, box, art2d::TurnedEllipse(cx + r * 0.18f, cy - r * 0.3f, r * 0.1f, r * 0.3f, 0.2f), mark);
    art2d::Fill(canvas, box, art2d::Ellipse(cx, cy + r * 0.15f, r * 0.34f, r * 0.28f), mark);
    Shine(canvas, box, cx - r * 0.45f, cy - r * 0.4f, r * 0.1f, r * 0.22f, palette);
}

void DrawEgg(art2d::Canvas& canvas, const Box& box, const Rgba& colour, art2d::ArtValues& palette) {
    const Place p{box};
    const float cx = p.X(0.5f);
    const float cy = p.Y(0.56f);
    const Distance egg = Egg(cx, cy, p.S(0.34f), p.S(0.46f), p.S(0.36f));
    // The shade for the egg's far side: 60% of each channel, fully opaque.
    const Rgba dark{colour.r * 0.6f, colour.g * 0.6f, colour.b * 0.6f, 1};
    FillOutlined(canvas, box, egg, art2d::RadialGradient(cx - p.S(0.1f), cy - p.S(0.15f), p.S(0.6f), colour, dark),
                 palette.Colour("outline"), p.S(0.025f));
    std::vector<float> zigzag;
    // The zigzag band's upper edge runs right through nine points alternating 0.5 and 0.58 of the
    // height; its lower edge runs back left alternating 0.6 and 0.68, closing a band 0.1 tall.
    for (int i = 0; i <= 8; ++i) {
        zigzag.push_back(p.X(0.1f + 0.1f * static_cast<float>(i)));
        zigzag.push_back(p.Y(i % 2 == 0 ? 0.5f : 0.58f));
    }
    for (int i = 8; i >= 0; --i) {
        zigzag.push_back(p.X(0.1f + 0.1f * static_cast<float>(i)));
        zigzag.push_back(p.Y(i % 2 == 0 ? 0.6f : 0.68f));
    }
    const art2d::Paint band = art2d::Solid(palette.Colour("egg_band"));
    // Intersecting with the egg clips each band to the shell, since the bands span the box's full
    // width.
    art2d::Fill(canvas, box, Intersect(egg, art2d::Polygon(zigzag)), band);
    art2d::Fill(canvas, box, Intersect(egg, art2d::RoundedBox({box.x, p.Y(0.33f), box.w, p.S(0.04f)}, 0)), band);
    art2d::Fill(canvas, box, Intersect(egg, art2d::RoundedBox({box.x, p.Y(0.79f), box.w, p.S(0.04f)}, 0)), band);
    // Three dots at 0.35, 0.5 and 0.65 across, 0.42 down.
    for (int i = 0; i < 3; ++i) {
        art2d::Fill(canvas, box, art2d::Circle(p.X(0.35f + 0.15f * static_cast<float>(i)), p.Y(0.42f), p.S(0.03f)),
                    band);
    }
    Shine(canvas, box, cx - p.S(0.16f), cy - p.S(0.2f), p.S(0.05f), p.S(0.12f), palette);
}

void DrawBeetle(art2d::Canvas& canvas, const Box& box, art2d::ArtValues& palette) {
    const Place p{box};
    const Rgba line = palette.Colour("outline");
    const Rgba black = palette.Colour("shell_dark");
    // Each of three rows of legs is two crossing capsules; they are drawn before the shell so it
    // covers their middles and only the ends show.
    for (int i = 0; i < 3; ++i) {
        const float y = p.Y(0.45f + 0.16f * static_cast<float>(i));
        art2d::Fill(canvas, box, art2d::Capsule(p.X(0.12f), y + p.S(0.05f), p.X(0.88f), y - p.S(0.05f), p.S(0.025f)),
                    art2d::Solid(black));
        art2d::Fill(canvas, box, art2d::Capsule(p.X(0.12f), y - p.S(0.05f), p.X(0.88f), y + p.S(0.05f), p.S(0.025f)),
                    art2d::Solid(black));
    }
    // Antennae, drawn before the head so it covers their roots.
    art2d::Fill(canvas, box, art2d::Capsule(p.X(0.42f), p.Y(0.2f), p.X(0.3f), p.Y(0.06f), p.S(0.02f)),
                art2d::Solid(black));
    art2d::Fill(canvas, box, art2d::Capsule(p.X(0.58f), p.Y(0.2f), p.X(0.7f), p.Y(0.06f), p.S(0.02f)),
                art2d::Solid(black));
    FillOutlined(canvas, box, art2d::Ellipse(p.X(0.5f), p.Y(0.27f), p.S(0.2f), p.S(0.13f)), art2d::Solid(black), line,
                 p.S(0.02f));
    // The vertical radius is scaled by h / w: in a 48 x 60 box S(0.4) is 19.2, stretched to 24.
    const Distance shell = art2d::Ellipse(p.X(0.5f), p.Y(0.6f), p.S(0.38f), p.S(0.4f) * box.h / box.w);
    FillOutlined(
        canvas, box, shell,
        art2d::RadialGradient(p.X(0.4f), p.Y(0.45f), p.S(0.6f), palette.Colour("shell"), palette.Colour("heart_dark")),
        line, p.S(0.025f));
    // A dark seam down the middle of the shell, drawn over it.
    art2d::Fill(canvas, box, art2d::Capsule(p.X(0.5f), p.Y(0.3f), p.X(0.5f), p.Y(0.97f), p.S(0.015f)),
                art2d::Solid(black));
    // Six spots in three mirrored pairs.
    const float dots[][2] = {{0.33f, 0.48f}, {0.67f, 0.48f}, {0.3f, 0.7f},
                             {0.7f, 0.7f},   {0.42f, 0.86f}, {0.58f, 0.86f}};
    for (const auto& d : dots) {
        art2d::Fill(canvas, box, art2d::Circle(p.X(d[0]), p.Y(d[1]), p.S(0.07f)), art2d::Solid(black));
    }
    for (int side = -1; side <= 1; side += 2) {
        art2d::Fill(canvas, box, art2d::Circle(p.X(0.5f + 0.08f * static_cast<float>(side)), p.Y(0.24f), p.S(0.035f)),
                    art2d::Solid(Rgba::Bytes(255, 255, 255)));
    }
    Shine(canvas, box, p.X(0.35f), p.Y(0.45f), p.S(0.04f), p.S(0.1f), palette);
}

void DrawEarHeart(art2d::Canvas& canvas, const Box& box, art2d::ArtValues& palette) {
    const Place p{box};
    const Rgba line = palette.Colour("outline");
    const float ow = p.S(0.03f);
    const art2d::Paint red =
        art2d::VerticalGradient(p.Y(0.3f), p.Y(1.0f), palette.Colour("heart"), palette.Colour("heart_dark"));
    // Ears first with pink insides, then the heart over their bases.
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        FillOutlined(canvas, box,
                     art2d::TurnedEllipse(p.X(0.5f + s * 0.2f), p.Y(0.25f), p.S(0.1f), p.S(0.24f), s * 0.3f), red, line,
                     ow);
        art2d::Fill(canvas, box,
                    art2d::TurnedEllipse(p.X(0.5f + s * 0.2f), p.Y(0.27f), p.S(0.05f), p.S(0.16f), s * 0.3f),
                    art2d::Solid(palette.Colour("ear_pink")));
    }
    // The heart's half-width is 44% of the smaller side.
    FillOutlined(canvas, box, Heart(p.X(0.5f), p.Y(0.66f), p.S(0.44f)), red, line, ow);
    Shine(canvas, box, p.X(0.33f), p.Y(0.55f), p.S(0.05f), p.S(0.1f), palette);
}

void DrawGoalScene(art2d::Canvas& canvas, const Box& box, art2d::ArtValues& palette) {
    const Place p{box};
    art2d::Fill(canvas, box, art2d::RoundedBox(box, p.S(0.06f)),
                art2d::VerticalGradient(box.y, p.Y(0.7f), palette.Colour("sky_top"), palette.Colour("sky_bottom")));
    // The frame is the same rounded box as the sky, so clipping to it keeps hills and grass inside
    // the rounded corners.
    const Distance frame = art2d::RoundedBox(box, p.S(0.06f));
    const auto inside = [&](const Distance& d) { return Intersect(d, frame); };
    art2d::Fill(canvas, box, inside(art2d::Ellipse(p.X(0.2f), p.Y(0.78f), p.S(0.7f), p.S(0.25f))),
                art2d::Solid(palette.Colour("hill_far")));
    art2d::Fill(canvas, box, inside(art2d::Ellipse(p.X(0.85f), p.Y(0.8f), p.S(0.6f), p.S(0.22f))),
                art2d::Solid(palette.Colour("hill_far")));
    art2d::Fill(canvas, box, inside(art2d::RoundedBox({box.x, p.Y(0.78f), box.w, box.h * 0.22f}, 0)),
                art2d::VerticalGradient(p.Y(0.78f), p.Y(1.0f), palette.Colour("grass"), palette.Colour("hill_near")));
    const float ax = p.X(0.68f);
    const float ay = p.Y(0.5f);
    const float r = p.S(0.3f);
    // The ring is cut to the part above ay, leaving an upper half arch.
    const Distance arch = Intersect(art2d::Ring(art2d::Circle(ax, ay, r), r * 0.2f),
                                    art2d::RoundedBox({box.x, box.y, box.w, ay - box.y}, 0));
    // The pillars, 0.2 r wide, start one pixel above ay so they overlap the arch without a seam,
    // and reach 0.84 of the height.
    const Distance pillars = art2d::Union(art2d::RoundedBox({ax - r, ay - 1, r * 0.2f, p.Y(0.84f) - ay}, 2),
                                          art2d::RoundedBox({ax + r * 0.8f, ay - 1, r * 0.2f, p.Y(0.84f) - ay}, 2));
    const art2d::Paint gold =
        art2d::VerticalGradient(ay - r, p.Y(0.84f), palette.Colour("gold_light"), palette.Colour("gold_dark"));
    // Arch and pillars are one union, so a single outline goes round them both.
    FillOutlined(canvas, box, art2d::Union(arch, pillars), gold, palette.Colour("outline"), 1.5f);
    FillOutlined(canvas, box, art2d::Ellipse(ax, p.Y(0.86f), r * 1.25f, r * 0.16f), gold, palette.Colour("outline"),
                 1.5f);
    for (int i = 0; i < 5; ++i) {
        // cos(1.3 i) and sin(2.1 i) spread five glints within 0.6 r across and 0.4 r up and down
        // of a point just above ay, the same places on every run.
        const float sx = ax + std::cos(static_cast<float>(i) * 1.3f) * r * 0.6f;
        const float sy = ay - r * 0.1f + std::sin(static_cast<float>(i) * 2.1f) * r * 0.4f;
        DrawGlint(canvas, sx, sy, 8, Rgba::Bytes(255, 255, 230));
    }
    // The rabbit takes a box 30% wide and half as tall, left of the arch.
    DrawRabbit(canvas, {p.X(0.08f), p.Y(0.42f), box.w * 0.3f, box.h * 0.5f}, palette);
    // The border is drawn last so it covers the edges of every other fill.
    art2d::Fill(canvas, box, art2d::Ring(frame, 2), art2d::Solid(palette.Colour("outline")));
}

void DrawGlint(art2d::Canvas& canvas, float x, float y, float size, const Rgba& colour) {
    // Four tips at half the size along the axes and four inner corners at 0.15 of it on the
    // diagonals; the fill area adds one pixel around the star.
    const float h = size / 2, k = size * 0.15f;
    art2d::Fill(canvas, {x - h - 1, y - h - 1, size + 2, size + 2},
                art2d::Polygon(
                    {x, y - h, x + k, y - k, x + h, y, x + k, y + k, x, y + h, x - k, y + k, x - h, y, x - k, y - k}),
                art2d::Solid(colour));
}

void DrawPointer(art2d::Canvas& canvas, float tipX, float tipY, float size, art2d::ArtValues& palette) {
    // The arrow is designed in 48-unit coordinates: at size 40, s is about 0.83, so its 28 x 45
    // units become about 23 x 37.5 pixels.
    const float s = size / 48.0f;
    const auto at = [&](float x, float y) { return std::vector<float>{tipX + x * s, tipY + y * s}; };
    std::vector<float> points;
    for (const auto& pt : {at(0, 0), at(0, 38), at(9, 30), at(16, 45), at(23, 42), at(16, 27), at(28, 27)}) {
        points.insert(points.end(), pt.begin(), pt.end());
    }
    const Distance arrow = art2d::Polygon(points);
    const Box area{0, 0, static_cast<float>(canvas.Width()), static_cast<float>(canvas.Height())};
    art2d::Shadow(canvas, area, art2d::Polygon([&] {
                      std::vector<float> moved = points;
                      // Every coordinate, x and y alike, moves by 2 s, so the shadow falls down
                      // and to the right of the arrow before the arrow covers it.
                      for (size_t i = 0; i < moved.size(); ++i) moved[i] += 2.0f * s;
                      return moved;
                  }()),
                  2.5f * s, Rgba::Bytes(0, 0, 0, 110));
    // The gradient runs from the tip over 40 units of the arrow's height.
    FillOutlined(canvas, area, arrow,
                 art2d::VerticalGradient(tipY, tipY + 40 * s, palette.Colour("gold_light"), palette.Colour("carrot")),
                 palette.Colour("outline"), 1.6f * s);
}

}  // namespace pictures
