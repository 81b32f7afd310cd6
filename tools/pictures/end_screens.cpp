#include "tools/pictures/end_screens.h"

#include <cmath>

#include "tools/pictures/lettering.h"
#include "tools/pictures/motifs.h"

namespace pictures {

using art2d::Box;

namespace {

const Box SCREEN{0, 0, END_SCREEN_WIDTH, END_SCREEN_HEIGHT};

void Hills(art2d::Canvas& canvas, art2d::ArtValues& v) {
    art2d::Fill(canvas, SCREEN, art2d::Ellipse(200, 640, 620, 200), art2d::Solid(v.Colour("hill_far")));
    art2d::Fill(canvas, SCREEN, art2d::Ellipse(900, 660, 560, 190), art2d::Solid(v.Colour("hill_far")));
    art2d::Fill(canvas, SCREEN, art2d::Ellipse(512, 820, 900, 190),
                art2d::VerticalGradient(630, 768, v.Colour("grass"), v.Colour("hill_near")));
}

}  // namespace

art2d::Canvas DrawThanksScreen(PictureKit& kit) {
    art2d::ArtValues& v = kit.values;
    art2d::Canvas screen(END_SCREEN_WIDTH, END_SCREEN_HEIGHT);
    art2d::Fill(screen, SCREEN, art2d::RoundedBox(SCREEN, 0),
                art2d::VerticalGradient(0, 600, v.Colour("dusk_top"), v.Colour("dusk_bottom")));
    art2d::Fill(screen, SCREEN, art2d::Circle(760, 520, 110),
                art2d::RadialGradient(760, 520, 110, v.Colour("gold_light"), v.Colour("carrot")));
    Hills(screen, v);
    for (int i = 0; i < 40; ++i) {
        const float x = std::fmod(static_cast<float>(i) * 263.0f, 1024.0f);
        const float y = std::fmod(static_cast<float>(i) * 97.0f, 260.0f);
        art2d::Fill(screen, SCREEN, art2d::Circle(x, y, 1.2f + static_cast<float>(i % 3) * 0.5f),
                    art2d::Solid(art2d::Rgba::Bytes(255, 250, 230, 200)));
    }
    DrawCarrot(screen, {560, 600, 90, 84}, v);
    DrawClover(screen, {130, 640, 80, 76}, v);
    DrawRabbit(screen, {300, 330, 300, 380}, v);
    const art2d::Paint title = art2d::VerticalGradient(90, 160, v.Colour("title_top"), v.Colour("title_bottom"));
    Letter(screen, kit.bold, 84, 512, 160, v.Text("thanks"), 2, title, v.Colour("outline"), 5, SCREEN, kit.misfits);
    Letter(screen, kit.bold, 34, 512, 220, v.Text("thanks_sub"), 2, art2d::Solid(v.Colour("cream")),
           v.Colour("outline"), 3, SCREEN, kit.misfits);
    return screen;
}

art2d::Canvas DrawCreditsScreen(PictureKit& kit) {
    art2d::ArtValues& v = kit.values;
    art2d::Canvas screen(END_SCREEN_WIDTH, END_SCREEN_HEIGHT);
    art2d::Fill(screen, SCREEN, art2d::RoundedBox(SCREEN, 0),
                art2d::RadialGradient(512, 300, 700, v.Colour("night_bottom"), v.Colour("night_top")));
    const art2d::Paint gold = art2d::VerticalGradient(60, 150, v.Colour("title_top"), v.Colour("title_bottom"));
    Letter(screen, kit.bold, 96, 512, 160, v.Text("publisher"), 2, gold, v.Colour("outline"), 5, SCREEN, kit.misfits);
    Letter(screen, kit.bold, 30, 512, 210, v.Text("presented"), 2, art2d::Solid(v.Colour("cream")), v.Colour("outline"),
           2, SCREEN, kit.misfits);
    float y = 300;
    for (const auto& [role, name] : kit.credits) {
        // Roles end left of the middle, names start right of it.
        Letter(screen, kit.regular, 30, 490, y, role, 1, art2d::Solid(v.Colour("gold")), v.Colour("outline"), 0,
               {0, 0, 512, END_SCREEN_HEIGHT}, kit.misfits);
        Letter(screen, kit.bold, 30, 540, y, name, 0, art2d::Solid(v.Colour("cream")), v.Colour("outline"), 0,
               {512, 0, END_SCREEN_WIDTH - 512, END_SCREEN_HEIGHT}, kit.misfits);
        y += 48;
    }
    DrawEgg(screen, {90, 590, 120, 120}, v.Colour("egg_red"), v);
    DrawEgg(screen, {814, 590, 120, 120}, v.Colour("egg_blue"), v);
    DrawRabbitHead(screen, {462, 625, 100, 122}, v);
    Letter(screen, kit.bold, 34, 512, 600, v.Text("farewell"), 2, art2d::Solid(v.Colour("cream")), v.Colour("outline"),
           2, SCREEN, kit.misfits);
    return screen;
}

}  // namespace pictures
