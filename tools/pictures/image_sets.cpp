#include "tools/pictures/image_sets.h"

#include <cmath>

#include "tools/pictures/end_screens.h"
#include "tools/pictures/lettering.h"
#include "tools/pictures/logos.h"
#include "tools/pictures/motifs.h"

namespace pictures {

using art2d::Box;
using art2d::Rgba;

namespace {

constexpr int SET_SIZE = 256;       // texels of every image set
constexpr float TITLE_WIDTH = 176;  // the game's name between the rabbit head and the set's right edge

art2d::Canvas Fenwarde(PictureKit& kit) {
    art2d::Canvas set(SET_SIZE, SET_SIZE);
    DrawPublisherLogo(set, kit, 2, 2, 1);
    return set;
}

// The band over the title screen's top edge, 400 x 22 texels, drawn as two halves; its last two
// rows stay clear, so the logo area that starts right below the second half never shows its edge.
art2d::Canvas TitleBand(art2d::ArtValues& v) {
    art2d::Canvas band(401, 22);  // one column more, so each half's right edge samples band
    const Box all{0, 0, 401, 22};
    art2d::Fill(band, all, art2d::RoundedBox({-4, -4, 409, 23}, 0),
                art2d::VerticalGradient(0, 22, v.Colour("wood_top"), v.Colour("wood_bottom")));
    art2d::Fill(band, all, art2d::RoundedBox({-4, 15, 409, 3}, 0), art2d::Solid(v.Colour("gold")));
    art2d::Fill(band, all, art2d::RoundedBox({-4, 18, 409, 1.5f}, 0), art2d::Solid(v.Colour("outline")));
    for (int i = 0; i < 20; ++i) {
        const float x = 10.0f + 20.0f * static_cast<float>(i);
        const Rgba colour = i % 3 == 0 ? v.Colour("carrot") : i % 3 == 1 ? v.Colour("clover") : v.Colour("gold");
        for (int k = 0; k < 5; ++k) {
            const float a = static_cast<float>(k) * 1.2566f;
            art2d::Fill(band, all, art2d::Circle(x + std::cos(a) * 2.6f, 7.5f + std::sin(a) * 2.6f, 2.0f),
                        art2d::Solid(colour));
        }
        art2d::Fill(band, all, art2d::Circle(x, 7.5f, 1.4f), art2d::Solid(v.Colour("cream")));
    }
    return band;
}

// The largest em up to `size` pixels at which `text` is at most `width` pixels wide.
int FittedSize(art2d::FontFace& face, int size, std::u32string_view text, float width) {
    for (; size > 8; --size) {
        face.SetPixelSize(size);
        if (face.TextWidth(text) <= width) {
            break;
        }
    }
    return size;
}

// The title logo keeps to the top 80 of its area's 100 rows: on a 640 x 480 screen the area is drawn
// 1.6 times its size and the menu's first button starts 85 rows down.
void TitleLogo(art2d::Canvas& set, PictureKit& kit, float top) {
    art2d::ArtValues& v = kit.values;
    DrawRabbitHead(set, {4, top + 4, 58, 72}, v);
    const art2d::Paint title =
        art2d::VerticalGradient(top + 18, top + 50, v.Colour("title_top"), v.Colour("title_bottom"));
    const Box lettering{62, top, SET_SIZE - 62, 80};  // right of the head, above the menu
    const std::string name = v.Text("title");
    Letter(set, kit.bold, FittedSize(kit.bold, 38, art2d::DecodeUtf8(name), TITLE_WIDTH), 162, top + 48, name, 2, title,
           v.Colour("outline"), 3, lettering, kit.misfits);
    Letter(set, kit.bold, 16, 162, top + 70, v.Text("subtitle"), 2, art2d::Solid(v.Colour("cream")),
           v.Colour("outline"), 1.5f, lettering, kit.misfits);
}

art2d::Canvas Sc(PictureKit& kit) {
    art2d::Canvas set(SET_SIZE, SET_SIZE);
    const art2d::Canvas band = TitleBand(kit.values);
    set.Draw(band.Crop(0, 0, 201, 22), 0, 0);
    // The second half's area starts half a texel above row 24: row 23 repeats its top row.
    set.Draw(band.Crop(200, 0, 201, 1), 0, 23);
    set.Draw(band.Crop(200, 0, 201, 22), 0, 24);
    TitleLogo(set, kit, 46);
    DrawStudioLogo(set, kit, 1, 218, 1);
    return set;
}

art2d::Canvas Icons(PictureKit& kit) {
    art2d::Canvas set(SET_SIZE, SET_SIZE);
    DrawRabbitHead(set, {4, 4, 102, 125}, kit.values);
    DrawClover(set, {114, 4, 113, 106}, kit.values);
    DrawCarrot(set, {4, 137, 116, 107}, kit.values);
    DrawCoin(set, {128, 131, 117, 109}, kit.values);
    return set;
}

art2d::Canvas Help(PictureKit& kit) {
    art2d::Canvas set(SET_SIZE, SET_SIZE);
    DrawRabbit(set, {2, 2, 64, 77}, kit.values);
    DrawClover(set, {103, 22, 28, 28}, kit.values);
    DrawCoin(set, {78, 38, 28, 28}, kit.values);
    DrawCarrot(set, {75, 1, 38, 40}, kit.values);
    DrawBeetle(set, {134, 4, 48, 60}, kit.values);
    DrawEarHeart(set, {188, 3, 63, 79}, kit.values);
    DrawGoalScene(set, {3, 91, 207, 147}, kit.values);
    return set;
}

art2d::Canvas EasterEggs(PictureKit& kit) {
    art2d::Canvas set(SET_SIZE, SET_SIZE);
    DrawEgg(set, {4, 4, 120, 120}, kit.values.Colour("egg_red"), kit.values);
    DrawEgg(set, {4, 132, 120, 120}, kit.values.Colour("egg_blue"), kit.values);
    DrawEgg(set, {132, 4, 120, 120}, kit.values.Colour("egg_gold"), kit.values);
    DrawCarrot(set, {144, 144, 96, 96}, kit.values);
    return set;
}

art2d::Canvas Mouse(PictureKit& kit) {
    art2d::Canvas cursor(64, 64);
    DrawPointer(cursor, 3.0f * 64.0f / 40.0f, 4.0f * 64.0f / 40.0f, 40, kit.values);
    return cursor;
}

}  // namespace

std::map<std::string, art2d::Canvas> DrawAllPictures(PictureKit& kit) {
    std::map<std::string, art2d::Canvas> all;
    all.emplace("fenwarde", Fenwarde(kit));
    all.emplace("sc", Sc(kit));
    all.emplace("icons", Icons(kit));
    all.emplace("help", Help(kit));
    all.emplace("eastereggs", EasterEggs(kit));
    all.emplace("mouse", Mouse(kit));
    all.emplace("endscreen1", DrawHomecomingScreen(kit));
    all.emplace("endscreen2", DrawGoodNightScreen(kit));
    return all;
}

}  // namespace pictures
