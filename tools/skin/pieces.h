#pragma once
#include "tools/art2d/canvas.h"
#include "tools/skin/atlas.h"

namespace skin {

// How a framed panel looks: a rounded body with a gradient, a rim graded from top to bottom, a
// dark outer line, a faint inner highlight and a soft shadow around it.
struct PanelLook {
    art2d::Rgba fillTop, fillBottom;
    art2d::Rgba rimTop, rimBottom;
    art2d::Rgba outer;
    art2d::Rgba highlight;
    art2d::Rgba shadow;
    float radius = 8;  // corner radius, texels
    float rim = 2;     // rim width, texels
    float inset = 2;   // space kept for the shadow between the piece's edge and the panel
};

// Nine pieces cut from one panel: corners `corner` texels square, edges and body `middle` long.
// frames: the frame numbers of top-left, top, top-right, left, body, right, bottom-left, bottom,
// bottom-right. The fill's gradient runs over the body only, so stretched pieces stay seamless.
void DrawNineSlice(Atlas& atlas, int x, int y, int corner, int middle, const PanelLook& look, const int (&frames)[9]);

// A window with a caption bar: the caption row (frames 0, 2, 1) `caption` texels high over the body
// row (9, 11, 10) and the bottom row (5, 8, 6).
void DrawCaptionWindow(Atlas& atlas, int x, int y, int corner, int middle, int caption, const PanelLook& look,
                       const art2d::Rgba& captionTop, const art2d::Rgba& captionBottom, const art2d::Rgba& captionLine);

// The framed button's bar, a horizontal pill in three pieces (frames 13, 14, 15).
void DrawBar(Atlas& atlas, int x, int y, int end, int middle, int height, const PanelLook& look);

// The close button (frame 12): a rounded square with a cross, `size` texels square.
void DrawCloseButton(Atlas& atlas, int x, int y, int size, const PanelLook& look, const art2d::Rgba& mark);

// The scroll track (frames 17, 18, 19): a groove `width` wide with round ends one width high.
void DrawTrack(Atlas& atlas, int x, int y, int width, const art2d::Rgba& top, const art2d::Rgba& bottom,
               const art2d::Rgba& rim);

// The scroll thumb (frames 30, 31, 32): a capsule `width` wide with ends `end` high.
void DrawThumb(Atlas& atlas, int x, int y, int width, int end, int middle, const PanelLook& look);

// The edit box caret (frame 33): a bar over the height a line of text takes in a cell.
void DrawCaret(Atlas& atlas, int x, int y, int width, int height, const art2d::Rgba& colour);

// One volume slider segment (frame 34): a glossy rounded block with a margin around it.
void DrawSegment(Atlas& atlas, int x, int y, int width, int height, const art2d::Rgba& top, const art2d::Rgba& bottom,
                 const art2d::Rgba& outer);

// A round medal with a rabbit's head (frame 35), `size` texels square.
void DrawEmblem(Atlas& atlas, int x, int y, int size, const PanelLook& look, const art2d::Rgba& rabbit);

}  // namespace skin
