#pragma once
// Uncompressed TGA files of the environment art (bottom row first, as the readers expect).
#include <string>

#include "tools/worldart/image.h"

namespace envart {

// 32-bit with alpha, or 24-bit (alpha dropped) when `bits` is 24. False when it cannot be written.
bool WriteTga(const std::string& path, const worldart::Image& image, int bits = 32);

}  // namespace envart
