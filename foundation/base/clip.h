#pragma once
#include <cstdint>

// Cohen-Sutherland out-code bits of a point against a rectangle; a point on an edge is inside.
constexpr uint8_t CLIP_LEFT = 1;    // x < xmin
constexpr uint8_t CLIP_RIGHT = 2;   // x > xmax
constexpr uint8_t CLIP_BOTTOM = 4;  // y < ymin
constexpr uint8_t CLIP_TOP = 8;     // y > ymax

uint8_t ClipOutCode(float x, float y, float xmin, float xmax, float ymin, float ymax);

// Clips the segment (x0, y0)-(x1, y1) to the rectangle. True when part of it is visible, the end
// points then holding the visible part; false when it lies wholly outside.
bool ClipLine(float& x0, float& y0, float& x1, float& y1, float xmin, float xmax, float ymin, float ymax);
