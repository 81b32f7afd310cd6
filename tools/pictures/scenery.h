#pragma once
#include "tools/art2d/art_source.h"
#include "tools/art2d/canvas.h"
#include "tools/art2d/shapes.h"

namespace pictures {

// Landscape pieces of the end pictures, placed in pixels of the picture.

// The six worlds behind the hero along the horizon, left to right: the egg garden, the crystal
// heights, the frost peaks, the red canyon, the whispering pine wood and the amber valley. Their
// feet reach below `horizon`, where nearer hills cover them; they are veiled by the evening haze.
void DrawWorldsOnHorizon(art2d::Canvas& canvas, float horizon, art2d::ArtValues& palette);

// The hero's home: a grassy mound with a round door, a round window and a stove pipe, its door's
// middle at `cx`, standing on the ground line `ground`, `scale` times its size at 1 (420 wide);
// the mound's foot fades out just below the ground line into whatever ground lies there.
struct HomePlace {
    float cx, ground, scale;
};
void DrawHome(art2d::Canvas& canvas, const HomePlace& home, art2d::ArtValues& palette);
// The lamp in the home's window with its glow, drawn over whatever darkens the scene; with
// `heroInside` the hero's shadow shows in the window.
void DrawHomeLight(art2d::Canvas& canvas, const HomePlace& home, bool heroInside, art2d::ArtValues& palette);

// Mixes every drawn pixel of the layer `amount` of the way towards the colour, keeping its alpha:
// haze over far things, night over a landscape.
void Veil(art2d::Canvas& layer, const art2d::Rgba& colour, float amount);

// A wicker basket holding the bonuses gathered on the way: carrots, a clover, a coin and eggs.
void DrawBasketOfFinds(art2d::Canvas& canvas, const art2d::Box& box, art2d::ArtValues& palette);

// A small five-petalled flower of `size` pixels across.
void DrawFlower(art2d::Canvas& canvas, float x, float y, float size, const art2d::Rgba& petals,
                art2d::ArtValues& palette);

}  // namespace pictures
