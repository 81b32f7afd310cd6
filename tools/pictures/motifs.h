#pragma once
#include "tools/art2d/art_source.h"
#include "tools/art2d/canvas.h"
#include "tools/art2d/shapes.h"

namespace pictures {

// Small drawings fitted into a box. Each uses the palette of the pictures source; shapes get a
// dark outline so they read at icon size.
void DrawRabbitHead(art2d::Canvas& canvas, const art2d::Box& box, art2d::ArtValues& palette);
void DrawRabbit(art2d::Canvas& canvas, const art2d::Box& box, art2d::ArtValues& palette);
void DrawCarrot(art2d::Canvas& canvas, const art2d::Box& box, art2d::ArtValues& palette);
void DrawClover(art2d::Canvas& canvas, const art2d::Box& box, art2d::ArtValues& palette);
void DrawCoin(art2d::Canvas& canvas, const art2d::Box& box, art2d::ArtValues& palette);
// An Easter egg painted in `colour` with light bands.
void DrawEgg(art2d::Canvas& canvas, const art2d::Box& box, const art2d::Rgba& colour, art2d::ArtValues& palette);
void DrawBeetle(art2d::Canvas& canvas, const art2d::Box& box, art2d::ArtValues& palette);
void DrawEarHeart(art2d::Canvas& canvas, const art2d::Box& box, art2d::ArtValues& palette);
// A meadow with hills, the golden goal arch and the hero running towards it.
void DrawGoalScene(art2d::Canvas& canvas, const art2d::Box& box, art2d::ArtValues& palette);
// A four-pointed glint centred on (x, y), `size` pixels from tip to tip.
void DrawGlint(art2d::Canvas& canvas, float x, float y, float size, const art2d::Rgba& colour);
// The mouse pointer, its tip at (tipX, tipY), `size` texels tall.
void DrawPointer(art2d::Canvas& canvas, float tipX, float tipY, float size, art2d::ArtValues& palette);

// Fills the shape over a dark outline `width` pixels wide.
void FillOutlined(art2d::Canvas& canvas, const art2d::Box& area, const art2d::Distance& shape,
                  const art2d::Paint& paint, const art2d::Rgba& line, float width);

}  // namespace pictures
