#pragma once
#include <string>

#include "tools/art2d/canvas.h"

namespace art2d {

// Writes the canvas as an 8-bit RGBA PNG; false with `error` when the file cannot be written.
bool WritePng(const std::string& path, const Canvas& canvas, std::string& error);

// The canvas over a dark warm backdrop, opaque: a picture a person can look at to judge
// translucent art.
Canvas OverBackdrop(const Canvas& canvas);

}  // namespace art2d
