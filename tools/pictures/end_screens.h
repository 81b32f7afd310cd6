#pragma once
#include "tools/art2d/canvas.h"
#include "tools/pictures/image_sets.h"

namespace pictures {

constexpr int END_SCREEN_WIDTH = 1024;
constexpr int END_SCREEN_HEIGHT = 768;

// The farewell pictures shown full screen on quitting: the hero in a sunset meadow with the
// thanks, then the publisher's logo with the credits.
art2d::Canvas DrawThanksScreen(PictureKit& kit);
art2d::Canvas DrawCreditsScreen(PictureKit& kit);

}  // namespace pictures
