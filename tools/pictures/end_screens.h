#pragma once
#include "tools/art2d/canvas.h"
#include "tools/pictures/image_sets.h"

namespace pictures {

constexpr int END_SCREEN_WIDTH = 1024;
constexpr int END_SCREEN_HEIGHT = 768;

// The farewell pictures shown full screen on quitting, the same in every language, so they carry
// no words but names and logos. The first: the hero home at sunset with the golden egg and his
// basket of finds, the worlds he crossed along the horizon. The second: the publisher's and the
// studio's logos and the makers' names over the home by night.
art2d::Canvas DrawHomecomingScreen(PictureKit& kit);
art2d::Canvas DrawGoodNightScreen(PictureKit& kit);

}  // namespace pictures
