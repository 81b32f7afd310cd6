/*
 * Builds the in-use pictures for the two styles. Each one lays out sample screens with a Mockup on
 * a blank canvas and then puts the result over the backdrop. The big style shows an options dialog
 * and a name entry on an 800 x 820 canvas. The small style shows an editor window and a file
 * selector on a 480 x 320 canvas. All positions and sizes are fixed pixel values.
 */
#include "tools/skin/skin_preview.h"

#include "tools/art2d/png_file.h"
#include "tools/skin/gui_names.h"
#include "tools/skin/mockup.h"

namespace skin {

using art2d::Box;
using art2d::Rgba;

namespace {

const Rgba LABEL = Rgba::Bytes(80, 175, 255, 223);
const Rgba WHITE = Rgba::Bytes(255, 255, 255);
const Rgba HOVER = Rgba::Bytes(255, 128, 128);

// The area is split evenly into segments, and the first `value` of them are drawn white, the rest
// translucent grey, e.g. 300 wide with 20 segments gives 15 each, and value 12 lights 12 of them.
void Slider(Mockup& m, const Box& area, int segments, int value) {
    const float w = area.w / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        m.Piece(SLIDER_SEGMENT, {area.x + static_cast<float>(i) * w, area.y, w, area.h},
                i < value ? WHITE : Rgba::Bytes(160, 160, 160, 160));
    }
}

void OptionsDialog(Mockup& m, float x, float y) {
    m.Window({x, y, 600, 420}, false, true);
    m.Text({x + 20, y + 10, 560, 50}, U"Options", 52, LABEL, 2);
    m.Text({x + 20, y + 75, 560, 50}, U"Music", 52, LABEL, 0);
    m.Text({x + 20, y + 125, 560, 50}, U"Sounds", 52, LABEL, 0);
    Slider(m, {x + 275, y + 80, 300, 40}, 20, 12);
    Slider(m, {x + 275, y + 130, 300, 40}, 20, 15);
    // A label and its value share one box, the label left-aligned and the value right-aligned, so
    // they sit on the same line; "Language" and "English" below work the same way.
    m.Text({x + 20, y + 155 + 20, 560, 50}, U"Controls", 52, LABEL, 0);
    m.Text({x + 20, y + 155 + 20, 560, 50}, U"Keyboard", 48, HOVER, 1);
    m.Text({x + 20, y + 225, 560, 50}, U"Language", 52, LABEL, 0);
    m.Text({x + 20, y + 225, 560, 50}, U"English", 48, WHITE, 1);
    m.Text({x + 20, y + 350, 560, 50}, U"OK", 48, WHITE, 2);
}

void NameEntry(Mockup& m, float x, float y, float w) {
    m.Window({x, y, w, 200}, false, true);
    m.Text({x + 10, y + 15, w - 20, 50}, U"Your name, hero?", 52, LABEL, 2);
    const Box field{x + 10, y + 70, w - 20, 50};
    m.BoxFrame(field);
    m.Text({field.x + 10, field.y, field.w - 20, field.h}, U"HOPPEL", 52, Rgba::Bytes(255, 240, 214), 2);
    // The caret is placed a fixed 95 pixels right of the field's centre, not after the measured
    // text.
    m.Piece(CARET, {field.x + field.w / 2 + 95, field.y - 1, 4, 52}, WHITE);
    m.Text({x + 10, y + 135, w - 20, 50}, U"Done", 48, WHITE, 2);
    // The emblem is drawn 51 pixels square, the size DrawEmblem scales its rabbit against.
    m.Piece(EMBLEM, {x + w - 70, y + 135, 51, 51}, WHITE);
}

void FileSelector(Mockup& m, float x, float y) {
    m.Window({x, y, 200, 203}, true, true);
    m.Text({x + 6, y, 170, 20}, U"Load map", 15, Rgba::Bytes(255, 246, 230), 2);
    // The close button is 16 pixels square, 3 pixels in from the window's right edge and 2 down.
    m.Piece(CLOSE, {x + 200 - 16 - 3, y + 2, 16, 16}, Rgba::Bytes(230, 220, 206));
    const Box list{x + 5, y + 23, 190, 135};
    m.BoxFrame(list);
    const char32_t* rows[] = {U"000.dat", U"001.dat", U"002.dat", U"003.dat",
                              U"004.dat", U"005.dat", U"006.dat", U"007.dat"};
    // Each row sits 15 pixels below the one before, so the eighth row ends 123 pixels into the
    // 135-high list.
    for (int i = 0; i < 8; ++i) {
        const Rgba colour = i == 2   ? Rgba::Bytes(255, 198, 72)
                            : i == 4 ? Rgba::Bytes(255, 224, 152)
                                     : Rgba::Bytes(255, 238, 208);
        m.Text({list.x + 3, list.y + 3 + 15 * static_cast<float>(i), 150, 15}, rows[i], 16, colour, 0);
    }
    // The up and down buttons are 14-square bars at the top and bottom of the list's right edge.
    m.Bar({list.x + list.w - 14, list.y, 14, 14});
    m.Text({list.x + list.w - 14, list.y, 14, 14}, U"U", 14, Rgba::Bytes(255, 238, 208), 2);
    m.Bar({list.x + list.w - 14, list.y + list.h - 14, 14, 14});
    m.Text({list.x + list.w - 14, list.y + list.h - 14, 14, 14}, U"D", 14, Rgba::Bytes(255, 238, 208), 2);
    // The track starts 16 pixels below the list's top and is 135 - 32 = 103 high, so its middle
    // piece stretches to 83.
    const Box track{list.x + list.w - 12, list.y + 16, 10, list.h - 32};
    m.Piece(TRACK_TOP, {track.x, track.y, 10, 10}, WHITE);
    m.Piece(TRACK_MIDDLE, {track.x, track.y + 10, 10, track.h - 20}, WHITE);
    m.Piece(TRACK_BOTTOM, {track.x, track.y + track.h - 10, 10, 10}, WHITE);
    // The thumb is 14 wide, 2 pixels left of the 10-wide track, so it overhangs both sides; its
    // 7-high ends leave a middle 26 high.
    const Box thumb{track.x - 2, track.y + 20, 14, 40};
    m.Piece(THUMB_TOP, {thumb.x, thumb.y, 14, 7}, Rgba::Bytes(230, 220, 206));
    m.Piece(THUMB_MIDDLE, {thumb.x, thumb.y + 7, 14, thumb.h - 14}, Rgba::Bytes(230, 220, 206));
    m.Piece(THUMB_BOTTOM, {thumb.x, thumb.y + thumb.h - 7, 14, 7}, Rgba::Bytes(230, 220, 206));
    m.Bar({x + 5, y + 170, 93, 24});
    m.Text({x + 5, y + 170, 93, 24}, U"OK", 19, Rgba::Bytes(255, 238, 208), 2);
    m.Bar({x + 102, y + 170, 93, 24});
    m.Text({x + 102, y + 170, 93, 24}, U"Cancel", 19, Rgba::Bytes(255, 224, 152), 2);
}

void EditorWindow(Mockup& m, float x, float y) {
    m.Window({x, y, 150, 160}, true, false);
    m.Text({x + 6, y, 138, 20}, U"Options", 15, Rgba::Bytes(255, 246, 230), 2);
    const char32_t* buttons[] = {U"Load", U"Save as", U"Save", U"Play!"};
    // "Play!" sits 27 pixels below "Save", a wider gap than the 22 between the other buttons.
    const float offsets[] = {0, 22, 44, 71};
    for (int i = 0; i < 4; ++i) {
        m.Text({x + 5, y + 23 + offsets[i], 140, 20}, buttons[i], 18, Rgba::Bytes(255, 238, 208), 2);
    }
    const Box entry{x + 5, y + 125, 140, 24};
    m.BoxFrame(entry);
    m.Text({entry.x + 4, entry.y, 100, entry.h}, U"level_7", 16, Rgba::Bytes(255, 238, 208), 0);
    m.Piece(CARET, {entry.x + 52, entry.y + 4, 2, 16}, WHITE);
}

}  // namespace

art2d::Canvas PreviewBigStyle(const Atlas& atlas, art2d::FontFace& face) {
    // The options dialog covers 20 to 440 and the name entry 470 to 670 down this 820-high canvas.
    art2d::Canvas screen(800, 820);
    Mockup m(screen, atlas, face);
    OptionsDialog(m, 100, 20);
    NameEntry(m, 10, 470, 780);
    return art2d::OverBackdrop(screen);
}

art2d::Canvas PreviewSmallStyle(const Atlas& atlas, art2d::FontFace& face) {
    art2d::Canvas screen(480, 320);
    Mockup m(screen, atlas, face);
    EditorWindow(m, 20, 20);
    FileSelector(m, 220, 40);
    return art2d::OverBackdrop(screen);
}

}  // namespace skin
