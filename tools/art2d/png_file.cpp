/*
 * Turns a Canvas into something viewable. WritePng passes the canvas's bytes to libpng's
 * simplified write API as RGBA rows. OverBackdrop paints a two-tone checkerboard and draws the
 * canvas over it, so translucent pixels stay visible.
 */
#include "tools/art2d/png_file.h"

#include <png.h>

namespace art2d {

bool WritePng(const std::string& path, const Canvas& canvas, std::string& error) {
    const std::vector<uint8_t> bytes = canvas.ToBytes();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(canvas.Width());
    image.height = static_cast<png_uint_32>(canvas.Height());
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr)) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

Canvas OverBackdrop(const Canvas& canvas) {
    Canvas result(canvas.Width(), canvas.Height());
    const int cell = 16;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            // Squares of 16 pixels alternate, and an even (x/16 + y/16) is light. For example,
            // pixel (20, 3) lies in square (1, 0) and is dark.
            const bool light = ((x / cell) + (y / cell)) % 2 == 0;
            result.Set(x, y, light ? Rgba::Bytes(96, 112, 92) : Rgba::Bytes(70, 84, 68));
        }
    }
    result.Draw(canvas, 0, 0);
    return result;
}

}  // namespace art2d
