/*
 * Builds the two logos from filled shapes: each lays a Plate of wood, gold rim and dark line, then
 * decoration and lettering on top. Every position is designed at scale 1 and multiplied by
 * `scale`, so one call gives the image-set size or a larger copy, and font sizes are rounded to
 * whole pixels through Scaled. Lettering goes through Letter with the plate, or its part right of
 * the badge, as the allowed area, so text that overflows is reported in kit.misfits.
 */
#include "tools/pictures/logos.h"

#include <cmath>

#include "tools/pictures/lettering.h"

namespace pictures {

using art2d::Box;

namespace {

// A rounded wooden plate with a gold rim, the backing of the logos.
void Plate(art2d::Canvas& canvas, const Box& box, float radius, float scale, art2d::ArtValues& v) {
    // Both rings follow the plate's own rounded shape; the dark ring at 0.8 scale is drawn after
    // the gold one at 2 scale, so it covers only part of it.
    const art2d::Distance plate = art2d::RoundedBox(box, radius);
    art2d::Fill(canvas, box, plate,
                art2d::VerticalGradient(box.y, box.y + box.h, v.Colour("wood_top"), v.Colour("wood_bottom")));
    art2d::Fill(canvas, box, art2d::Ring(plate, 2 * scale),
                art2d::VerticalGradient(box.y, box.y + box.h, v.Colour("gold_light"), v.Colour("gold_dark")));
    art2d::Fill(canvas, box, art2d::Ring(plate, 0.8f * scale), art2d::Solid(v.Colour("outline")));
}

// A fern frond: a curved stem with leaflets getting smaller towards the tip.
void Fern(art2d::Canvas& canvas, const Box& box, float cx, float bottom, float height, art2d::ArtValues& v) {
    const art2d::Paint green = art2d::Solid(v.Colour("fern"));
    // The stem leans right by 8% of the height at its tip.
    art2d::Fill(canvas, box, art2d::Capsule(cx, bottom, cx + height * 0.08f, bottom - height, height * 0.03f), green);
    // Six leaflet pairs at t = 0..5/6 climb from 15% to about 82% of the height and shrink from
    // 0.28 to about 0.117 of it: at height 42, from 11.8 to 4.9 pixels.
    for (int i = 0; i < 6; ++i) {
        const float t = static_cast<float>(i) / 6.0f;
        const float y = bottom - height * (0.15f + 0.8f * t);
        // The same fraction of the lean as the height, so each leaflet pair sits on the stem.
        const float x = cx + height * 0.08f * (0.15f + 0.8f * t);
        const float length = height * 0.28f * (1.0f - 0.7f * t);
        for (int side = -1; side <= 1; side += 2) {
            const float s = static_cast<float>(side);
            // Each leaflet is centred half its length out to its side and tilted the opposite way
            // on the other side.
            art2d::Fill(canvas, box,
                        art2d::TurnedEllipse(x + s * length * 0.5f, y - length * 0.15f, length * 0.5f, length * 0.17f,
                                             -s * 0.35f),
                        green);
        }
    }
}

// A font size in whole pixels for a size given at scale 1.
int Scaled(float size, float scale) { return static_cast<int>(std::lround(size * scale)); }

}  // namespace

void DrawPublisherLogo(art2d::Canvas& canvas, PictureKit& kit, float x, float y, float scale) {
    art2d::ArtValues& v = kit.values;
    // Logo-local units to canvas: at scale 2 from (10, 10), at(70, 2, 180, 68) gives {150, 14,
    // 360, 136}.
    const auto at = [&](float u, float w, float width, float height) {
        return Box{x + u * scale, y + w * scale, width * scale, height * scale};
    };
    Plate(canvas, at(0, 0, 252, 72), 14 * scale, scale, v);
    // Fills in the badge are limited to this box, which holds the circle at (38, 36) radius 27
    // with room for its gold ring.
    const Box badge = at(8, 6, 60, 60);
    const float cx = x + 38 * scale, cy = y + 36 * scale, r = 27 * scale;
    art2d::Fill(
        canvas, badge, art2d::Circle(cx, cy, r),
        art2d::RadialGradient(cx - 4 * scale, cy - 8 * scale, 34 * scale, v.Colour("hill_far"), v.Colour("leaf_dark")));
    art2d::Fill(canvas, badge, art2d::Ring(art2d::Circle(cx, cy, r), 2.5f * scale), art2d::Solid(v.Colour("gold")));
    Fern(canvas, badge, x + 35 * scale, y + 58 * scale, 42 * scale, v);
    const Box lettering = at(70, 2, 180, 68);  // the plate right of the badge
    // Both lines are centred at u = 160, the middle of the lettering area's 70..250; the tag's
    // outline is 0, so it skips the outline pass.
    Letter(canvas, kit.bold, Scaled(27, scale), x + 160 * scale, y + 42 * scale, v.Text("publisher"), 2,
           art2d::Solid(v.Colour("cream")), v.Colour("outline"), 1.5f * scale, lettering, kit.misfits);
    Letter(canvas, kit.bold, Scaled(13, scale), x + 160 * scale, y + 61 * scale, v.Text("publisher_tag"), 2,
           art2d::Solid(v.Colour("gold")), v.Colour("outline"), 0, lettering, kit.misfits);
}

void DrawStudioLogo(art2d::Canvas& canvas, PictureKit& kit, float x, float y, float scale) {
    art2d::ArtValues& v = kit.values;
    // The box is both the plate and the area the two text lines must stay in.
    const Box box{x, y, 75 * scale, 37 * scale};
    Plate(canvas, box, 8 * scale, scale, v);
    const float cx = box.x + box.w / 2;
    // Two pink ears mirrored 5 units either side of the centre, tilted 0.25 in opposite
    // directions.
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        art2d::Fill(canvas, box,
                    art2d::TurnedEllipse(cx + 5 * scale * s, y + 7 * scale, 2.2f * scale, 5 * scale, 0.25f * s),
                    art2d::Solid(v.Colour("ear_pink")));
    }
    Letter(canvas, kit.bold, Scaled(13, scale), cx, y + 23 * scale, v.Text("studio_top"), 2,
           art2d::Solid(v.Colour("cream")), v.Colour("outline"), 0, box, kit.misfits);
    Letter(canvas, kit.bold, Scaled(11, scale), cx, y + 34 * scale, v.Text("studio_bottom"), 2,
           art2d::Solid(v.Colour("gold")), v.Colour("outline"), 0, box, kit.misfits);
}

}  // namespace pictures
