/*
 * Paints mock-ups of the title screen and the in-game HUD on an 800×600 canvas so that generated
 * art can be seen in place. Both start from the same sky-and-hills Landscape. They then draw
 * pieces of named canvases from `all` through Image, which cuts a rectangle given in texture
 * fractions, and text through Label. The canvases are looked up with std::map::at, which throws
 * std::out_of_range when a name is missing. Label sets the font's pixel size on every call, so
 * each label carries its own size.
 */
#include "tools/pictures/screen_preview.h"

#include <cmath>

#include "tools/art2d/shapes.h"
#include "tools/art2d/textured_quad.h"

namespace pictures {

using art2d::Box;
using art2d::Rgba;

namespace {

// The screen size; `s = W / 800` in PreviewTitleScreen is 1 here and would scale the title art if
// W changed.
constexpr float W = 800, H = 600;

art2d::Canvas Landscape() {
    art2d::Canvas screen(static_cast<int>(W), static_cast<int>(H));
    const Box all{0, 0, W, H};
    art2d::Fill(screen, all, art2d::RoundedBox(all, 0),
                art2d::VerticalGradient(0, 400, Rgba::Bytes(92, 160, 232), Rgba::Bytes(206, 232, 250)));
    // The hills are painted far to near, so the nearest one covers the others.
    art2d::Fill(screen, all, art2d::Ellipse(150, 520, 500, 170), art2d::Solid(Rgba::Bytes(132, 186, 110)));
    art2d::Fill(screen, all, art2d::Ellipse(650, 540, 450, 160), art2d::Solid(Rgba::Bytes(120, 176, 100)));
    art2d::Fill(screen, all, art2d::Ellipse(400, 700, 700, 200), art2d::Solid(Rgba::Bytes(84, 158, 66)));
    return screen;
}

// Text as a label draws it: `size` pixels high, its line's top at the area's vertical centre
// minus half the size.
void Label(art2d::Canvas& screen, art2d::FontFace& face, const Box& area, const char32_t* text, float size,
           int alignment, const Rgba& colour) {
    // The font's pixel size is the label height divided by 1.22: a size of 48 gives lround(39.34)
    // = 39.
    face.SetPixelSize(static_cast<int>(std::lround(size / 1.22f)));
    const float width = face.TextWidth(text);
    // Alignment 0 is left and 1 is right, with a pixel to spare at the area's right edge; any
    // other value centres.
    const float x = alignment == 0   ? area.x
                    : alignment == 1 ? area.x + area.w - 1 - width
                                     : area.x + (area.w - width) / 2;
    // The baseline lies 0.8 of the size below the line's top.
    face.DrawText(screen, x, area.y + area.h / 2 - size / 2 + 0.8f * size, text, colour);
}

// (u, v) is the corner and (du, dv) the extent of the cut, in texture fractions; `alpha` tints the
// whole quad.
void Image(art2d::Canvas& screen, const art2d::Canvas& set, const Box& area, float u, float v, float du, float dv,
           int alpha = 255) {
    art2d::DrawTexturedQuad(screen, area, set, {u, v, u + du, v + dv}, Rgba::Bytes(255, 255, 255, alpha));
}

}  // namespace

art2d::Canvas PreviewTitleScreen(const std::map<std::string, art2d::Canvas>& all, art2d::FontFace& bold) {
    art2d::Canvas screen = Landscape();
    const art2d::Canvas& sc = all.at("sc");
    const float s = W / 800;
    Image(screen, sc, {0, 0, 400 * s, 44 * s}, 0, 0, 0.78125f, 0.0859375f);
    Image(screen, sc, {400 * s, 0, 400 * s, 44 * s}, 0, 0.091796875f, 0.78125f, 0.0859375f);
    Image(screen, sc, {10, 50, 512 * s, 200 * s}, 0, 0.173828125f, 1.0f, 0.390625f, 239);
    Image(screen, all.at("fenwarde"), {W - 202, H - 57.6f, 192, 57.6f}, 0, 0, 1.0f, 0.3f);
    // The buttons pair up with their ys by index, counting up from the bottom of the screen; only
    // the last, at H − 300, is tinted red.
    const char32_t* buttons[] = {U"Quit", U"Credits", U"Help", U"Options", U"High scores", U"Start game"};
    const float ys[] = {H - 70, H - 140, H - 180, H - 220, H - 260, H - 300};
    for (int i = 0; i < 6; ++i) {
        Label(screen, bold, {20, ys[i], 400, 40}, buttons[i], 48, 0,
              i == 5 ? Rgba::Bytes(255, 128, 128) : Rgba::Bytes(255, 255, 255));
    }
    Label(screen, bold, {W - 200, 44 * s, 195, 14}, U"Version 1.03i", 18, 1, Rgba::Bytes(255, 255, 255, 208));
    Label(screen, bold, {3, H - 18, W, 18}, U"Brambleroo © 2026 Fenwarde - Burrowbyte Studio", 18, 0,
          Rgba::Bytes(255, 255, 255, 160));
    art2d::DrawTexturedQuad(screen, {237, H - 289, 40, 40}, all.at("mouse"), {0, 0, 1, 1}, Rgba::Bytes(255, 255, 255));
    return screen;
}

art2d::Canvas PreviewHud(const std::map<std::string, art2d::Canvas>& all, art2d::FontFace& bold) {
    art2d::Canvas screen = Landscape();
    const art2d::Canvas& icons = all.at("icons");
    const Rgba white = Rgba::Bytes(255, 255, 255);
    Label(screen, bold, {0, 5, W, 40}, U"2:45", 42, 2, white);
    // Each row holds u, v, du and dv for one counter's icon; the counters are stacked 60 pixels
    // apart.
    const float uv[3][4] = {{0, 0.51953125f, 0.484375f, 0.44921875f},
                            {0.4296875f, 0, 0.47265625f, 0.4453125f},
                            {0.484375f, 0.49609375f, 0.48828125f, 0.45703125f}};
    const char32_t* counts[] = {U"12", U"3", U"7"};
    for (int i = 0; i < 3; ++i) {
        const float y = 60.0f * static_cast<float>(i);
        Image(screen, icons, {W - 65, y + 5, 60, 60}, uv[i][0], uv[i][1], uv[i][2], uv[i][3]);
        Label(screen, bold, {W - 160, y + 8, 100, 60}, counts[i], 42, 1, white);
    }
    Image(screen, icons, {5, 5, 66, 79.8f}, 0, 0, 0.4296875f, 0.51953125f);
    Label(screen, bold, {50, 12, 60, 80}, U"3", 42, 2, white);
    // Giving the whole screen as the area centres the level name both ways.
    Label(screen, bold, {0, 0, W, H}, U"Clover Meadow", 62, 2, white);
    Label(screen, bold, {10, H - 40, 300, 40}, U"Level 1", 42, 0, white);
    Label(screen, bold, {W - 300, H - 40, 290, 40}, U"1250", 42, 1, white);
    const art2d::Canvas& eggs = all.at("eastereggs");
    for (int i = 0; i < 3; ++i) {
        // The eggs take three half-by-half cells of their sheet: (0, 0), (0, 0.5) and (0.5, 0).
        Image(screen, eggs, {20 + 64.0f * static_cast<float>(i), 300, 60, 60}, i == 2 ? 0.5f : 0, i == 1 ? 0.5f : 0,
              0.5f, 0.5f);
    }
    return screen;
}

}  // namespace pictures
