/*
 * Paints each GUI piece into the atlas canvas from distance shapes and records the texel
 * rectangles the GUI cuts from it. Most pieces go through DrawPanel, which layers shadow, fill,
 * rim, outer line and inner highlight in that order, so each layer covers the one before. The
 * callers choose the fill paint, so a body or caption can carry its own gradient. After painting,
 * each function registers its frames with AddFrame, except the emblem, which uses AddProgramFrame.
 * Callers choose every piece's place on the atlas, and these functions do not check for overlap.
 */
#include "tools/skin/pieces.h"

#include "tools/art2d/shapes.h"
#include "tools/skin/gui_names.h"

namespace skin {

using art2d::Box;
using art2d::Rgba;

namespace {

// Shadow, fill, rim, outer line and highlight of a rounded panel over `area`.
void DrawPanel(art2d::Canvas& canvas, const Box& area, const PanelLook& look, const art2d::Paint& fill) {
    // The panel sits `inset` texels inside the area to leave room for the shadow, and the shadow's
    // shape is the same panel moved one texel down.
    const Box panel = area.Inset(look.inset);
    const art2d::Distance shape = art2d::RoundedBox(panel, look.radius);
    const art2d::Distance shadowShape = art2d::RoundedBox({panel.x, panel.y + 1, panel.w, panel.h}, look.radius);
    art2d::Shadow(canvas, area, shadowShape, look.inset + 1, look.shadow);
    art2d::Fill(canvas, area, shape, fill);
    // The rim gradient runs over the panel's own height, not over the whole area.
    const art2d::Paint rim = art2d::VerticalGradient(panel.y, panel.y + panel.h, look.rimTop, look.rimBottom);
    art2d::Fill(canvas, area, art2d::Ring(shape, look.rim), rim);
    art2d::Fill(canvas, area, art2d::Ring(shape, 1.0f), art2d::Solid(look.outer));
    // The highlight is a 1-texel ring just inside the rim, with the radius reduced by the rim
    // width so it follows the inner curve, e.g. radius 8 and rim 2 give 6.
    const Box inner = panel.Inset(look.rim);
    art2d::Fill(canvas, area, art2d::Ring(art2d::RoundedBox(inner, look.radius - look.rim), 1.0f),
                art2d::Solid(look.highlight));
}

float F(int value) { return static_cast<float>(value); }

}  // namespace

// The piece is a square of side 2 * corner + middle, e.g. corner 12 and middle 24 give 48.
void DrawNineSlice(Atlas& atlas, int x, int y, int corner, int middle, const PanelLook& look, const int (&frames)[9]) {
    const int side = 2 * corner + middle;
    const Box area{F(x), F(y), F(side), F(side)};
    DrawPanel(atlas.canvas, area, look,
              art2d::VerticalGradient(F(y + corner), F(y + corner + middle), look.fillTop, look.fillBottom));
    // The piece is square, so the row offsets reuse the column offsets moved from x to y. Frames
    // are indexed row * 3 + column, e.g. row 2, column 1 takes frames[7] at (x + corner, y +
    // corner + middle), middle wide and corner high.
    const int columns[3] = {x, x + corner, x + corner + middle};
    const int widths[3] = {corner, middle, corner};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            atlas.AddFrame(frames[row * 3 + column], columns[column], columns[row] - x + y, widths[column],
                           widths[row]);
        }
    }
}

// The top row is `caption` high instead of `corner`, so the piece is caption + middle + corner
// high.
void DrawCaptionWindow(Atlas& atlas, int x, int y, int corner, int middle, int caption, const PanelLook& look,
                       const Rgba& captionTop, const Rgba& captionBottom, const Rgba& captionLine) {
    const int width = 2 * corner + middle;
    const int height = caption + middle + corner;
    const Box area{F(x), F(y), F(width), F(height)};
    const float band = F(y + caption);
    const art2d::Paint body = art2d::VerticalGradient(F(y + caption), band + F(middle), look.fillTop, look.fillBottom);
    const art2d::Paint bar = art2d::VerticalGradient(F(y) + look.inset, band, captionTop, captionBottom);
    // The fill switches paint at the band line: above it the caption gradient runs from the
    // panel's top edge (y + inset) down to the band, and below it the body gradient spans only the
    // middle rows.
    DrawPanel(atlas.canvas, area, look, [&](float px, float py) { return py < band ? bar(px, py) : body(px, py); });
    const Box panel = area.Inset(look.inset);
    // A 1-texel divider sits just above the band, between the left and right rims, and uses a
    // square-cornered box.
    const Box line{panel.x + look.rim, band - 1, panel.w - 2 * look.rim, 1};
    art2d::Fill(atlas.canvas, line, art2d::RoundedBox(line, 0), art2d::Solid(captionLine));
    const int columns[3] = {x, x + corner, x + corner + middle};
    const int widths[3] = {corner, middle, corner};
    const int rowFrames[3][3] = {
        {CAPTION_LEFT, CAPTION_MIDDLE, CAPTION_RIGHT}, {LEFT, BODY, RIGHT}, {BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT}};
    const int rows[3] = {y, y + caption, y + caption + middle};
    const int heights[3] = {caption, middle, corner};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            atlas.AddFrame(rowFrames[row][column], columns[column], rows[row], widths[column], heights[row]);
        }
    }
}

void DrawBar(Atlas& atlas, int x, int y, int end, int middle, int height, const PanelLook& look) {
    // The bar is 2 * end + middle wide, and its gradient spans its full height.
    const Box area{F(x), F(y), F(2 * end + middle), F(height)};
    DrawPanel(atlas.canvas, area, look, art2d::VerticalGradient(F(y), F(y + height), look.fillTop, look.fillBottom));
    atlas.AddFrame(BAR_LEFT, x, y, end, height);
    atlas.AddFrame(BAR_MIDDLE, x + end, y, middle, height);
    atlas.AddFrame(BAR_RIGHT, x + end + middle, y, end, height);
}

void DrawCloseButton(Atlas& atlas, int x, int y, int size, const PanelLook& look, const Rgba& mark) {
    const Box area{F(x), F(y), F(size), F(size)};
    DrawPanel(atlas.canvas, area, look, art2d::VerticalGradient(F(y), F(y + size), look.fillTop, look.fillBottom));
    // The cross runs from 33% to 67% of the size with a stroke of 7%, e.g. size 16 gives ends at
    // 5.28 and 10.72 and a thickness of 1.12.
    const float a = F(size) * 0.33f;
    const float b = F(size) * 0.67f;
    const float thick = F(size) * 0.07f;
    art2d::Fill(atlas.canvas, area, art2d::Capsule(F(x) + a, F(y) + a, F(x) + b, F(y) + b, thick), art2d::Solid(mark));
    art2d::Fill(atlas.canvas, area, art2d::Capsule(F(x) + b, F(y) + a, F(x) + a, F(y) + b, thick), art2d::Solid(mark));
    atlas.AddFrame(CLOSE, x, y, size, size);
}

void DrawTrack(Atlas& atlas, int x, int y, int width, const Rgba& top, const Rgba& bottom, const Rgba& rim) {
    // The track is three width-square frames stacked, so it is 3 * width high. The groove is inset
    // by 1 with a radius of width / 2 - 1, which rounds its ends, e.g. width 10 gives a radius of
    // 4. The gradient is set over the top `width` texels only.
    const Box area{F(x), F(y), F(width), F(3 * width)};
    const art2d::Distance groove = art2d::RoundedBox(area.Inset(1), F(width) / 2 - 1);
    art2d::Fill(atlas.canvas, area, groove, art2d::VerticalGradient(F(y), F(y + width), top, bottom));
    art2d::Fill(atlas.canvas, area, art2d::Ring(groove, 1), art2d::Solid(rim));
    atlas.AddFrame(TRACK_TOP, x, y, width, width);
    atlas.AddFrame(TRACK_MIDDLE, x, y + width, width, width);
    atlas.AddFrame(TRACK_BOTTOM, x, y + 2 * width, width, width);
}

void DrawThumb(Atlas& atlas, int x, int y, int width, int end, int middle, const PanelLook& look) {
    const Box area{F(x), F(y), F(width), F(2 * end + middle)};
    // The fill varies across the width: plain fillTop for the left 40%, then blending to
    // fillBottom at the right edge, e.g. t = 0.7 gives a mix of 0.5.
    DrawPanel(atlas.canvas, area, look, [&](float px, float) {
        const float t = (px - F(x)) / F(width);
        return art2d::Mix(look.fillTop, look.fillBottom, t < 0.4f ? 0.0f : (t - 0.4f) / 0.6f);
    });
    atlas.AddFrame(THUMB_TOP, x, y, width, end);
    atlas.AddFrame(THUMB_MIDDLE, x, y + end, width, middle);
    atlas.AddFrame(THUMB_BOTTOM, x, y + end + middle, width, end);
}

void DrawCaret(Atlas& atlas, int x, int y, int width, int height, const Rgba& colour) {
    // The caret spans 16% to 92% of the cell height. The capsule's end points are pulled in by its
    // radius, so the rounded ends stay inside that span, e.g. height 52 gives top y + 8.32 and
    // bottom y + 47.84.
    const float top = F(y) + F(height) * 0.16f;
    const float bottom = F(y) + F(height) * 0.92f;
    const float half = F(width) * 0.35f;
    const float cx = F(x) + F(width) / 2;
    const Box area{F(x), F(y), F(width), F(height)};
    art2d::Fill(atlas.canvas, area, art2d::Capsule(cx, top + half, cx, bottom - half, half), art2d::Solid(colour));
    atlas.AddFrame(CARET, x, y, width, height);
}

void DrawSegment(Atlas& atlas, int x, int y, int width, int height, const Rgba& top, const Rgba& bottom,
                 const Rgba& outer) {
    const Box area{F(x), F(y), F(width), F(height)};
    // The block keeps a margin of 2 texels at the sides and 5 at the top and bottom. The gloss
    // covers the top 30% of the block in white at 0.35 alpha.
    const Box block{F(x) + 2, F(y) + 5, F(width) - 4, F(height) - 10};
    const art2d::Distance shape = art2d::RoundedBox(block, 3);
    art2d::Fill(atlas.canvas, area, shape, art2d::VerticalGradient(block.y, block.y + block.h, top, bottom));
    art2d::Fill(atlas.canvas, area, art2d::Ring(shape, 1), art2d::Solid(outer));
    const Box gloss{block.x + 2, block.y + 2, block.w - 4, block.h * 0.3f};
    art2d::Fill(atlas.canvas, area, art2d::RoundedBox(gloss, 2), art2d::Solid({1, 1, 1, 0.35f}));
    atlas.AddFrame(SLIDER_SEGMENT, x, y, width, height);
}

void DrawEmblem(Atlas& atlas, int x, int y, int size, const PanelLook& look, const Rgba& rabbit) {
    const Box area{F(x), F(y), F(size), F(size)};
    // The medal circle's radius is half the size minus 2, and its shadow is the same circle moved
    // one texel down.
    const float c = F(size) / 2;
    const float cx = F(x) + c;
    const float cy = F(y) + c;
    const art2d::Distance medal = art2d::Circle(cx, cy, c - 2);
    art2d::Shadow(atlas.canvas, area, art2d::Circle(cx, cy + 1, c - 2), 2, look.shadow);
    art2d::Fill(atlas.canvas, area, medal, art2d::VerticalGradient(F(y), F(y + size), look.fillTop, look.fillBottom));
    art2d::Fill(atlas.canvas, area, art2d::Ring(medal, look.rim),
                art2d::VerticalGradient(F(y), F(y + size), look.rimTop, look.rimBottom));
    art2d::Fill(atlas.canvas, area, art2d::Ring(medal, 1), art2d::Solid(look.outer));
    // The rabbit's measurements are scaled by size / 51, so at size 51 they are in texels. The
    // ears are two tall ellipses above the centre and the head is an ellipse below it. The eyes
    // use the outer colour and the nose uses rimBottom.
    const float s = F(size) / 51.0f;
    const art2d::Paint fur = art2d::Solid(rabbit);
    art2d::Fill(atlas.canvas, area, art2d::Ellipse(cx - 6 * s, cy - 10 * s, 3.6f * s, 10 * s), fur);
    art2d::Fill(atlas.canvas, area, art2d::Ellipse(cx + 6 * s, cy - 10 * s, 3.6f * s, 10 * s), fur);
    art2d::Fill(atlas.canvas, area, art2d::Ellipse(cx, cy + 5 * s, 11 * s, 9.5f * s), fur);
    art2d::Fill(atlas.canvas, area, art2d::Circle(cx - 4 * s, cy + 3 * s, 1.6f * s), art2d::Solid(look.outer));
    art2d::Fill(atlas.canvas, area, art2d::Circle(cx + 4 * s, cy + 3 * s, 1.6f * s), art2d::Solid(look.outer));
    art2d::Fill(atlas.canvas, area, art2d::Circle(cx, cy + 8 * s, 1.5f * s), art2d::Solid(look.rimBottom));
    atlas.AddProgramFrame(EMBLEM, x, y, size, size);
}

}  // namespace skin
