/*
 * Draws GUI pieces onto a target canvas by sampling frame rectangles out of an atlas texture.
 * Piece turns a frame's texel rectangle into UVs and stretches it over a box. Row lays three
 * frames across a width, keeping the two ends at their atlas widths and stretching the middle.
 * Window and BoxFrame stack three such rows, and Bar is a single row. Text sizes the face from the
 * requested line height and places the text by alignment. The Mockup only keeps references to the
 * canvas, atlas and face, so they must outlive it.
 */
#include "tools/skin/mockup.h"

#include <cmath>

#include "tools/art2d/textured_quad.h"
#include "tools/skin/gui_names.h"

namespace skin {

using art2d::Box;
using art2d::Rgba;

Mockup::Mockup(art2d::Canvas& canvas, const Atlas& atlas, art2d::FontFace& face)
    : canvas(canvas), atlas(atlas), face(face) {}

float Mockup::Width(int frame) const { return static_cast<float>(atlas.Find(frame).w); }
float Mockup::Height(int frame) const { return static_cast<float>(atlas.Find(frame).h); }

// UVs are the frame's texel edges divided by the atlas side, e.g. a 16-wide frame at x = 32 on a
// 256 atlas spans u 0.125 to 0.1875.
void Mockup::Piece(int frame, const Box& area, const Rgba& tint) {
    const FrameRect& r = atlas.Find(frame);
    const float s = static_cast<float>(atlas.size);
    const art2d::UvRect uv{static_cast<float>(r.x) / s, static_cast<float>(r.y) / s, static_cast<float>(r.x + r.w) / s,
                           static_cast<float>(r.y + r.h) / s};
    art2d::DrawTexturedQuad(canvas, area, atlas.canvas, uv, tint);
}

// The middle piece takes whatever width the two ends leave, e.g. width 200 with 10-wide ends gives
// a 180-wide middle starting at x + 10.
void Mockup::Row(float y, float height, const int (&frames)[3], float width, float x, const Rgba& tint) {
    const float left = Width(frames[0]);
    const float right = Width(frames[2]);
    Piece(frames[0], {x, y, left, height}, tint);
    Piece(frames[1], {x + left, y, width - left - right, height}, tint);
    Piece(frames[2], {x + width - right, y, right, height}, tint);
}

// Each row's height comes from its left corner frame, so the corners keep their atlas height and
// only the body row stretches vertically.
void Mockup::Window(const Box& area, bool caption, bool active) {
    // The body and border rows share this slightly translucent white tint (alpha 239); an inactive
    // caption is tinted grey instead.
    const Rgba body = Rgba::Bytes(255, 255, 255, 239);
    float y = area.y;
    if (caption) {
        const Rgba bar = active ? Rgba::Bytes(255, 255, 255) : Rgba::Bytes(223, 223, 223);
        Row(y, Height(CAPTION_LEFT), {CAPTION_LEFT, CAPTION_MIDDLE, CAPTION_RIGHT}, area.w, area.x, bar);
        y += Height(CAPTION_LEFT);
    } else {
        Row(y, Height(TOP_LEFT), {TOP_LEFT, TOP, TOP_RIGHT}, area.w, area.x, body);
        y += Height(TOP_LEFT);
    }
    // The body fills the height between the top row and the bottom row, e.g. y = 20, h = 420, a
    // 30-high caption and a 10-high bottom row give a body 380 high.
    const float bodyHeight = area.y + area.h - y - Height(BOTTOM_LEFT);
    Row(y, bodyHeight, {LEFT, BODY, RIGHT}, area.w, area.x, body);
    Row(y + bodyHeight, Height(BOTTOM_LEFT), {BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT}, area.w, area.x, body);
}

void Mockup::BoxFrame(const Box& area) {
    const Rgba white = Rgba::Bytes(255, 255, 255);
    const float top = Height(BOX_TOP_LEFT);
    const float bottom = Height(BOX_BOTTOM_LEFT);
    Row(area.y, top, {BOX_TOP_LEFT, BOX_TOP, BOX_TOP_RIGHT}, area.w, area.x, white);
    Row(area.y + top, area.h - top - bottom, {BOX_LEFT, BOX_CENTER, BOX_RIGHT}, area.w, area.x, white);
    Row(area.y + area.h - bottom, bottom, {BOX_BOTTOM_LEFT, BOX_BOTTOM, BOX_BOTTOM_RIGHT}, area.w, area.x, white);
}

void Mockup::Bar(const Box& area) {
    Row(area.y, area.h, {BAR_LEFT, BAR_MIDDLE, BAR_RIGHT}, area.w, area.x, Rgba::Bytes(255, 255, 255));
}

void Mockup::Text(const Box& area, std::u32string_view text, float size, const Rgba& colour, int alignment) {
    // The face's pixel size is the line height divided by 1.2 and rounded, e.g. size 52 gives 43.
    face.SetPixelSize(static_cast<int>(std::lround(size / 1.2f)));
    const float width = face.TextWidth(text);
    // Right alignment keeps a one-pixel margin from the right edge, and any alignment other than 0
    // or 1 centres the text.
    const float x = alignment == 0   ? area.x
                    : alignment == 1 ? area.x + area.w - 1 - width
                                     : area.x + (area.w - width) / 2;
    // The line box of height `size` is centred in the area, and the baseline sits 0.8 of it down,
    // e.g. y = 10, h = 50, size 52 gives top 9 and baseline 50.6.
    const float top = area.y + area.h / 2 - size / 2;
    face.DrawText(canvas, x, top + 0.8f * size, text, colour);
}

}  // namespace skin
