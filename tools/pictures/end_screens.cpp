/*
 * Paints two end screens, each a canvas of END_SCREEN_WIDTH by END_SCREEN_HEIGHT, from art2d fills
 * whose colours and text come by name from the kit's art values. Every later fill lies over the
 * earlier ones, so each screen is built back to front: sky, light, far land, meadow, home, then
 * the figures and lettering. The scattered pieces (stars, flowers, glows) come from fmod of their
 * index, not from a random source, so each run paints the same picture. The good-night screen
 * draws its land on a canvas of its own, so that only the land is darkened before it is laid over
 * the sky.
 */
#include "tools/pictures/end_screens.h"

#include <cmath>

#include "tools/pictures/lettering.h"
#include "tools/pictures/logos.h"
#include "tools/pictures/motifs.h"
#include "tools/pictures/scenery.h"

namespace pictures {

using art2d::Box;
using art2d::Rgba;

namespace {

// The whole screen; most fills use it as their bounding box.
const Box SCREEN{0, 0, END_SCREEN_WIDTH, END_SCREEN_HEIGHT};
// The dusk sky's gradient ends here, and the sun's centre sits 70 above it, at 470.
constexpr float HORIZON = 540;  // where the far worlds stand
constexpr float NIGHT = 0.6f;   // share of the night's colour in the landscape by night

// Small stars scattered over the sky down to `depth`, from a fixed pattern.
void Stars(art2d::Canvas& canvas, int count, float depth, float alpha) {
    for (int i = 0; i < count; ++i) {
        // A fixed scatter: i = 1 gives x = 280 and, with depth 240, y = 108. The radius cycles
        // 1.2, 1.7, 2.2, and the fill box is the circle's bounds plus one unit.
        const float x = std::fmod(static_cast<float>(i) * 263.0f + 17.0f, 1024.0f);
        const float y = std::fmod(static_cast<float>(i) * 97.0f + 11.0f, depth);
        const float r = 1.2f + static_cast<float>(i % 3) * 0.5f;
        art2d::Fill(canvas, {x - r - 1, y - r - 1, 2 * r + 2, 2 * r + 2}, art2d::Circle(x, y, r),
                    art2d::Solid(Rgba::Bytes(255, 250, 230).WithAlpha(alpha)));
    }
}

// The meadow in front: nearer hills, then the grass down to the picture's foot.
void Meadow(art2d::Canvas& canvas, art2d::ArtValues& v) {
    art2d::Fill(canvas, SCREEN, art2d::Ellipse(220, 610, 440, 78), art2d::Solid(v.Colour("hill_far")));
    art2d::Fill(canvas, SCREEN, art2d::Ellipse(830, 620, 400, 76), art2d::Solid(v.Colour("hill_far")));
    // Drawn after the hills, so the grass lies over them where they meet.
    art2d::Fill(canvas, SCREEN, art2d::Ellipse(512, 840, 820, 240),
                art2d::VerticalGradient(600, 768, v.Colour("grass"), v.Colour("hill_near")));
}

// The way home: a sandy path from the horizon, winding down to the hero's feet by the door and
// widening as it nears.
void PathHome(art2d::Canvas& canvas, art2d::ArtValues& v) {
    // Rows of x, y and half-width. Each of the 5 segments takes the mean of its ends: the first (3
    // + 5) / 2 = 4, the last (22 + 28) / 2 = 25. The one gradient over 548..700 keeps the joins
    // seamless.
    const float way[][3] = {{506, 548, 3},  {474, 570, 5},  {532, 598, 9},
                            {478, 636, 14}, {600, 676, 22}, {735, 694, 28}};
    for (int i = 0; i + 1 < 6; ++i) {
        const float* a = way[i];
        const float* b = way[i + 1];
        const float r = (a[2] + b[2]) / 2;
        art2d::Fill(canvas, SCREEN, art2d::Capsule(a[0], a[1], b[0], b[1], r),
                    art2d::VerticalGradient(548, 700, v.Colour("path"), v.Colour("path_dark")));
    }
}

// The hero holding up the golden egg, his paws round it, glints about it.
void HeroWithGoldenEgg(art2d::Canvas& canvas, const Box& box, art2d::ArtValues& v) {
    DrawRabbit(canvas, box, v);
    // For the homecoming box {630, 410, 210, 285}: cx = 735 and cy = 609.5. The egg is 92.4 wide,
    // centred on cx, and the paws sit at cx ± 42, tilted opposite ways, drawn over the egg.
    const float cx = box.x + box.w / 2, cy = box.y + box.h * 0.7f;
    DrawEgg(canvas, {cx - box.w * 0.22f, cy - box.h * 0.2f, box.w * 0.44f, box.h * 0.36f}, v.Colour("egg_gold"), v);
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        FillOutlined(canvas, SCREEN, art2d::TurnedEllipse(cx + s * box.w * 0.2f, cy + box.h * 0.02f, 11, 16, s * 0.3f),
                     art2d::Solid(v.Colour("fur")), v.Colour("outline"), 4);
    }
    // Rows of x and y offsets as shares of the box, then the glint's size.
    const float glints[][3] = {{-0.36f, -0.14f, 22}, {0.34f, -0.2f, 16}, {0.3f, 0.2f, 12}, {-0.3f, 0.16f, 14}};
    for (const auto& g : glints) {
        DrawGlint(canvas, cx + g[0] * box.w, cy + g[1] * box.h, g[2], v.Colour("gold_light"));
    }
}

void MeadowFlowers(art2d::Canvas& canvas, art2d::ArtValues& v) {
    const Rgba petals[] = {v.Colour("ear_pink"), v.Colour("cream"), v.Colour("gold_light")};
    for (int i = 0; i < 18; ++i) {
        // i = 0 gives (40, 650). The y values stay in 650..760, and size and petal colour cycle
        // together through 12, 15 and 18.
        const float x = std::fmod(static_cast<float>(i) * 331.0f + 40.0f, 1000.0f);
        const float y = 650.0f + std::fmod(static_cast<float>(i) * 53.0f, 110.0f);
        DrawFlower(canvas, x, y, 12 + static_cast<float>(i % 3) * 3, petals[i % 3], v);
    }
}

// The makers' names, centred one under another, each beside one of the game's finds.
void Names(art2d::Canvas& canvas, PictureKit& kit, float top) {
    art2d::ArtValues& v = kit.values;
    float baseline = top;
    for (size_t i = 0; i < kit.credits.size(); ++i) {
        const std::string& name = kit.credits[i];
        // The text is centred on x = 512, so its left edge is 512 - width / 2 and the icon sits 56
        // left of that.
        const float width = Letter(canvas, kit.bold, 36, 512, baseline, name, 2, art2d::Solid(v.Colour("cream")),
                                   v.Colour("outline"), 2.5f, SCREEN, kit.misfits);
        const Box icon{512 - width / 2 - 56, baseline - 38, 42, 42};
        switch (i % 5) {
        case 0:
            DrawCarrot(canvas, icon, v);
            break;
        case 1:
            DrawClover(canvas, icon, v);
            break;
        case 2:
            DrawCoin(canvas, icon, v);
            break;
        default:
            DrawEgg(canvas, icon, v.Colour(i % 5 == 3 ? "egg_blue" : "egg_red"), v);
            break;
        }
        baseline += 52;
    }
}

}  // namespace

art2d::Canvas DrawHomecomingScreen(PictureKit& kit) {
    art2d::ArtValues& v = kit.values;
    art2d::Canvas screen(END_SCREEN_WIDTH, END_SCREEN_HEIGHT);
    // The sky gradient stops at the horizon; the stars keep to the top 240.
    art2d::Fill(screen, SCREEN, art2d::RoundedBox(SCREEN, 0),
                art2d::VerticalGradient(0, HORIZON, v.Colour("dusk_top"), v.Colour("dusk_bottom")));
    Stars(screen, 40, 240, 0.8f);
    const Rgba sun = v.Colour("gold_light");
    // A halo of radius 220 fading to clear, then the disk. The disk's gradient centre sits 15
    // higher, so it is lit from above.
    art2d::Fill(screen, SCREEN, art2d::Circle(575, HORIZON - 70, 220),
                art2d::RadialGradient(575, HORIZON - 70, 220, sun.WithAlpha(0.55f), sun.WithAlpha(0)));
    art2d::Fill(screen, SCREEN, art2d::Circle(575, HORIZON - 70, 62),
                art2d::RadialGradient(575, HORIZON - 85, 70, sun, v.Colour("carrot")));
    DrawWorldsOnHorizon(screen, HORIZON, v);
    Meadow(screen, v);
    PathHome(screen, v);
    const HomePlace home{870, 690, 1.0f};
    DrawHome(screen, home, v);
    DrawHomeLight(screen, home, false, v);
    MeadowFlowers(screen, v);
    const Rgba shade = v.Colour("outline").WithAlpha(0.35f);
    // Shadows come before the basket and the hero so they lie beneath them. The hero's shadow is
    // centred at x = 735, under his box's middle and at the path's end.
    art2d::Shadow(screen, {200, 690, 240, 60}, art2d::Ellipse(320, 722, 90, 12), 16, shade);
    art2d::Shadow(screen, {600, 660, 270, 70}, art2d::Ellipse(735, 690, 110, 14), 18, shade);
    DrawBasketOfFinds(screen, {250, 612, 140, 112}, v);
    HeroWithGoldenEgg(screen, {630, 410, 210, 285}, v);
    Letter(screen, kit.bold, 96, 512, 150, v.Text("title"), 2,
           art2d::VerticalGradient(80, 150, v.Colour("title_top"), v.Colour("title_bottom")), v.Colour("outline"), 5,
           SCREEN, kit.misfits);
    return screen;
}

art2d::Canvas DrawGoodNightScreen(PictureKit& kit) {
    art2d::ArtValues& v = kit.values;
    art2d::Canvas screen(END_SCREEN_WIDTH, END_SCREEN_HEIGHT);
    // Kept as a paint so the crescent's cover can reuse it.
    const art2d::Paint sky = art2d::VerticalGradient(0, 640, v.Colour("night_sky_top"), v.Colour("night_sky_bottom"));
    art2d::Fill(screen, SCREEN, art2d::RoundedBox(SCREEN, 0), sky);
    Stars(screen, 90, 520, 1.0f);
    // A crescent: the full moon, then the sky over most of it.
    art2d::Fill(screen, SCREEN, art2d::Circle(900, 110, 52), art2d::Solid(v.Colour("moon")));
    // Offset 22 right and 14 up with radius 46, this leaves a sliver of the radius 52 moon on its
    // left and lower side.
    art2d::Fill(screen, SCREEN, art2d::Circle(922, 96, 46), sky);
    DrawPublisherLogo(screen, kit, 260, 40, 2.0f);
    Names(screen, kit, 276);
    // The meadow and the home in the night's colours, the lamp lit inside.
    art2d::Canvas land(END_SCREEN_WIDTH, END_SCREEN_HEIGHT);
    Meadow(land, v);
    const HomePlace home{640, 720, 0.8f};
    DrawHome(land, home, v);
    Veil(land, v.Colour("night_veil"), NIGHT);
    screen.Draw(land, 0, 0);
    // Drawn after the veiled land, so the lamp stays bright.
    DrawHomeLight(screen, home, true, v);
    // Fourteen lamp-coloured glows over the meadow: x wraps at 1000 from 120, and y lies in
    // 600..750.
    for (int i = 0; i < 14; ++i) {
        const float x = std::fmod(static_cast<float>(i) * 389.0f + 120.0f, 1000.0f);
        const float y = 600.0f + std::fmod(static_cast<float>(i) * 71.0f, 150.0f);
        art2d::Fill(screen, {x - 12, y - 12, 24, 24}, art2d::Circle(x, y, 11),
                    art2d::RadialGradient(x, y, 11, v.Colour("lamp").WithAlpha(0.9f), v.Colour("lamp").WithAlpha(0)));
    }
    DrawStudioLogo(screen, kit, 40, 656, 2.0f);
    return screen;
}

}  // namespace pictures
