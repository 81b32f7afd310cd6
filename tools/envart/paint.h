#pragma once
// Square textures painted by a function of the texel's position.
#include "tools/worldart/image.h"

namespace envart {

constexpr float PI = 3.14159265f;

// A tileable texture: f(u, v) in 0..1 over the square gives the colour.
template <typename Fn>
worldart::Image Paint(int side, Fn f) {
    worldart::Image image(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) image.At(x, y) = f(float(x) / float(side), float(y) / float(side));
    return image;
}

}  // namespace envart
