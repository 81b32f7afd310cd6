/*
 * Provides the PNG writer, built on libpng, plus tileable noise and colour helpers for the
 * generated textures. Noise derives everything from Hash, a seeded integer mix of lattice
 * coordinates: Value blends four lattice points smoothly, Fbm sums Value at doubling periods, and
 * Cells places one jittered point per lattice cell. Lattice indices wrap modulo the period, so a
 * texture sampled over u, v in 0..1 tiles.
 */
#include "tools/worldart/image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace worldart {

bool WritePng(const std::string& path, const Image& image) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by longjmp back to this setjmp. Both a failed setup and any later
    // write error end here, which frees the structs and closes the file.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(image.width) * 4);
    // Clamps to 0..1 and rounds to the nearest byte: 0.5 becomes 127.5 and rounds to 128.
    auto byte = [](float c) { return png_byte(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Color& c = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
            png_byte* p = &row[size_t(x) * 4];
            p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = byte(c.a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The result of fclose also catches a failing final flush.
    return std::fclose(file) == 0;
}

float Noise::Hash(int x, int y, int salt) const {
    uint32_t h =
        seed * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA6Bu ^ uint32_t(y) * 0xC2B2AE35u ^ uint32_t(salt) * 0x27D4EB2Fu;
    h ^= h >> 15, h *= 0x2C1B3C6Du, h ^= h >> 12, h *= 0x297A2D39u, h ^= h >> 15;
    // The low 24 bits map onto 0..1 inclusive.
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

float Noise::Value(float u, float v, int period) const {
    float x = u * float(period), y = v * float(period);
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    // Smoothstep, 3t² - 2t³, makes the slope zero at lattice points so no creases show. For
    // example, 0.25 becomes 0.15625 and 0.5 stays 0.5.
    fx = fx * fx * (3 - 2 * fx), fy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) {
        // The double modulo keeps negative indices in range: for i = -1 and period 4, -1 % 4 is
        // -1, plus 4 is 3, and 3 % 4 is 3. The period is also the salt, so each period gets its
        // own lattice.
        return Hash(((i % period) + period) % period, ((j % period) + period) % period, period);
    };
    float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    // Blends along x on both rows, then along y between the two results.
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float Noise::Fbm(float u, float v, int period, int octaves, float gain) const {
    float sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // period << o doubles the lattice each octave. Dividing by total keeps the sum in 0..1:
        // with gain 0.5 and 3 octaves, the weights 1, 0.5 and 0.25 total 1.75.
        sum += Value(u, v, period << o) * weight;
        total += weight;
        weight *= gain;
    }
    return sum / total;
}

float Noise::Cells(float u, float v, int period) const {
    float x = u * float(period), y = v * float(period);
    int cx = int(std::floor(x)), cy = int(std::floor(y));
    // Starts above any distance the 3×3 search can return. Only neighbouring cells are searched
    // because each cell's point lies inside its own cell.
    float best = 9;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            int gx = cx + i, gy = cy + j;
            int wx = ((gx % period) + period) % period, wy = ((gy % period) + period) % period;
            // Salts 7 and 11 give independent x and y jitter from the same wrapped cell.
            float px = float(gx) + Hash(wx, wy, 7), py = float(gy) + Hash(wx, wy, 11);
            best = std::min(best, std::hypot(px - x, py - y));
        }
    return std::min(best, 1.0f);
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

Color FromHex(const std::string& text) {
    // Parses as base 16. Alpha is read from the top byte only when the text has more than 6
    // characters. "FF8000" gives r 1, g 128/255, b 0 and a 1.
    uint32_t v = uint32_t(std::strtoul(text.c_str(), nullptr, 16));
    float a = text.size() > 6 ? float(v >> 24 & 255) / 255.0f : 1.0f;
    return {float(v >> 16 & 255) / 255.0f, float(v >> 8 & 255) / 255.0f, float(v & 255) / 255.0f, a};
}

}  // namespace worldart
