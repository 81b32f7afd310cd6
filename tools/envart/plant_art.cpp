// The plant atlas (128 x 128 cells, 8 to a row, alpha-masked), the vegetation palette and the
// two object meshes.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "tools/envart/envart.h"
#include "tools/envart/hex_rows.h"
#include "tools/envart/tga.h"
#include "tools/worldart/xfile_writer.h"

namespace envart {

using worldart::Color;
using worldart::FromHex;
using worldart::Image;
using worldart::Mix;
using worldart::Noise;
using worldart::Shade;

namespace {

// Side of one atlas cell in texels; the 1024 x 1024 atlas holds 8 x 8 cells, and the drawing
// helpers work in cell-local coordinates 0..127 offset by cellX, cellY.
constexpr int CELL = 128;

// A blade from (x0, bottom) bending to (x1, top), width tapering to 0.
void Blade(Image& image, int cellX, int cellY, float x0, float x1, float top, float width, Color c) {
    // Rows run from the tip down to the cell's bottom row 127, so every blade stands on the cell's
    // ground line.
    for (int y = int(top); y < CELL; ++y) {
        // With top 30, row 127 gives t = 0 and row 30 gives 97 / 97 = 1.
        const float t = (float(CELL - 1 - y)) / (float(CELL - 1) - top);  // 0 at the ground, 1 at the tip
        // The offset grows with t squared, so the stem rises nearly straight and bends toward x1
        // near the tip. The half-width drops from width / 2 + 0.5 to 0.5, so width 5 gives 3 at
        // the ground and the tip stays one texel wide.
        const float centre = x0 + (x1 - x0) * t * t, half = width * (1.0f - t) * 0.5f + 0.5f;
        // Columns outside 0..127 are skipped, so a leaning blade is clipped at its cell's sides
        // instead of painting into the neighbour.
        for (int x = int(centre - half); x <= int(centre + half); ++x)
            if (x >= 0 && x < CELL) image.At(cellX + x, cellY + y) = Shade(c, 0.7f + 0.5f * t);
    }
}

// Fills a ragged disc centred at cx, cy in cell coordinates, clipped to the cell, lighter at the
// top and darker at the bottom.
void Blob(Image& image, int cellX, int cellY, float cx, float cy, float radius, Color c, const Noise& n) {
    for (int y = int(cy - radius); y <= int(cy + radius); ++y) {
        for (int x = int(cx - radius); x <= int(cx + radius); ++x) {
            if (x < 0 || y < 0 || x >= CELL || y >= CELL) continue;
            const float dx = float(x) - cx, dy = float(y) - cy;
            // The outline radius is radius times 0.75 plus a quarter of the noise at that texel,
            // so the disc's edge wobbles with the 16-cell noise.
            const float edge = radius * (0.75f + 0.25f * n.Value(float(x) / CELL, float(y) / CELL, 16));
            if (dx * dx + dy * dy > edge * edge) continue;
            // Brightness runs from 1.15 at the top row (dy = -radius) to 0.75 at the bottom row
            // (dy = radius).
            image.At(cellX + x, cellY + y) = Shade(c, 0.75f + 0.4f * (1.0f - (dy + radius) / (2 * radius)));
        }
    }
}

// Kinds other than grass, reed, flower, fern and clover fall through to the bush-and-tree branch.
void DrawPlant(Image& image, int slot, const std::string& kind, Color c) {
    // Slots fill rows of 8: slot 10 lands at column 2, row 1, which is texel 256, 128.
    const int cellX = slot % 8 * CELL, cellY = slot / 8 * CELL;
    const Noise n(uint32_t(1000 + slot));
    // r(i) hashes the slot and i, so a plant's shape depends only on its slot; the offsets 50,
    // 100, 150 and so on give each blade property its own hash.
    auto r = [&](int i) { return n.Hash(slot, i); };
    if (kind == "grass" || kind == "reed") {
        // Grass gets 22 thin blades of width 5; reeds get 9 wider ones of width 7, plus a dark
        // blob as a head at 64, 20.
        const int blades = kind == "grass" ? 22 : 9;
        for (int i = 0; i < blades; ++i) {
            // Roots start at 30 plus 68 times a hash; the lean subtracts 0.5 from a hash so that
            // tips bend either way.
            const float x0 = 30.0f + 68.0f * r(i), lean = (r(i + 50) - 0.5f) * 50.0f;
            Blade(image, cellX, cellY, x0, x0 + lean, 8.0f + 50.0f * r(i + 100), kind == "grass" ? 5.0f : 7.0f,
                  Shade(c, 0.8f + 0.4f * r(i + 150)));
        }
        if (kind == "reed") Blob(image, cellX, cellY, 64.0f, 20.0f, 6.0f, FromHex("5a3a20"), n);
    } else if (kind == "flower") {
        // Six stems from scattered roots all bend to x 64 and end at row 40, under four blossoms
        // of radius 9 in the plant's colour.
        for (int i = 0; i < 6; ++i)
            Blade(image, cellX, cellY, 50.0f + 28.0f * r(i), 64.0f, 40.0f, 4.0f, FromHex("4a7a30"));
        for (int i = 0; i < 4; ++i)
            Blob(image, cellX, cellY, 40.0f + 48.0f * r(i + 9), 34.0f + 24.0f * r(i + 20), 9.0f, c, n);
    } else if (kind == "fern" || kind == "clover") {
        for (int i = 0; i < 12; ++i) {
            // Twelve fronds fan out symmetrically: lean runs from -55 at i = 0 to +55 at i = 11.
            const float lean = (float(i) / 11.0f - 0.5f) * 110.0f;
            // Outer fronds end lower: lean ±55 gives top 60, while i = 5 (lean -5) gives about
            // 32.7.
            Blade(image, cellX, cellY, 64.0f, 64.0f + lean, 30.0f + 30.0f * std::fabs(lean) / 55.0f, 9.0f,
                  Shade(c, 0.85f + 0.3f * r(i)));
        }
    } else {  // bush and tree: a trunk under clustered leaf blobs
        // Only "tree" gets the trunk, a straight blade 10 wide from row 30 to the ground; every
        // other kind reaching here is drawn as a bush.
        const bool tree = kind == "tree";
        if (tree) Blade(image, cellX, cellY, 64.0f, 64.0f, 30.0f, 10.0f, FromHex("5a4030"));
        for (int i = 0; i < 14; ++i) {
            // Tree leaves sit higher in the cell (20 plus 60 times a hash) than bush leaves (50
            // plus 50 times a hash), leaving the trunk visible below.
            const float y = tree ? 20.0f + 60.0f * r(i) : 50.0f + 50.0f * r(i);
            Blob(image, cellX, cellY, 30.0f + 68.0f * r(i + 30), y, 14.0f + 8.0f * r(i + 60),
                 Shade(c, 0.8f + 0.4f * r(i + 90)), n);
        }
    }
}

// Each non-comment line of plant_art.txt is "kind hex" and takes the next slot, so line order
// decides atlas position.
bool WritePlantAtlas(const std::string& dataDir, const std::string& out) {
    Image atlas(1024, 1024);
    for (Color& c : atlas.pixels) c = Color{0.3f, 0.4f, 0.2f, 0.0f};  // transparent, plant-coloured edges
    std::ifstream in(dataDir + "/plant_art.txt");
    std::string line;
    int slot = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ';') continue;
        std::istringstream words(line);
        std::string kind, hex;
        // A line missing its kind or colour fails the whole atlas before anything is written.
        if (!(words >> kind >> hex)) return false;
        DrawPlant(atlas, slot++, kind, FromHex(hex));
    }
    // Fewer than 21 plants, which includes a missing source file, fail without writing
    // vegetation.tga.
    return slot >= 21 && WriteTga(out + "/vegetation.tga", atlas);
}

bool WriteVegetationPalette(const std::string& dataDir, const std::string& out) {
    // Two rows of up to 32 colours become a 32 x 2 image, one texel per colour.
    const std::vector<std::vector<Color>> rows = ReadHexRows(dataDir + "/vegetation_palette.txt", 2, 32);
    Image image(32, 2);
    for (int row = 0; row < int(rows.size()); ++row)
        for (int k = 0; k < int(rows[row].size()); ++k) image.At(k, row) = rows[row][k];
    // Fails unless both rows are present; a short row still passes, and its missing texels keep
    // the values the image was created with.
    return rows.size() == 2 && WriteTga(out + "/vegetation_palette.tga", image, 24);
}

bool WriteObjects(const std::string& out) {
    using worldart::Paint;
    // One seed shades all three 64 x 64 object textures.
    const Noise n(7);
    Image bark(64, 64), stone(64, 64), needles(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float u = float(x) / 64.0f, v = float(y) / 64.0f;
            // Scaling u by 0.2 stretches the bark noise five times along x.
            bark.At(x, y) = Shade(FromHex("5a4232"), 0.7f + 0.5f * n.Value(u * 0.2f, v, 32));
            stone.At(x, y) = Mix(FromHex("6a665e"), FromHex("a8a298"), n.Fbm(u, v, 4, 4));
            needles.At(x, y) = Shade(FromHex("2c5a2e"), 0.7f + 0.5f * n.Value(u, v, 32));
        }
    }
    // The material names match the PNG files written at the end.
    worldart::Model boulder = worldart::Ellipsoid({120, 80, 100}, Paint{"obj_stone", {}, 1.0f}, 10, 14);
    worldart::Roughen(&boulder, 18.0f, 5);
    worldart::Model pine =
        worldart::Cylinder(0, 30, 200, 15, 10, Paint{"obj_bark", {}, 1.0f}, Paint{"obj_bark", {}, 1.0f});
    for (int i = 0; i < 4; ++i) {
        // Four needle tiers with base values 150, 320, 490 and 660 and r values 260, 205, 150 and
        // 95. Each cone spans 260 upward with 0 at its top end, so the tiers overlap and narrow
        // toward the crown.
        const float base = 150.0f + float(i) * 170.0f, r = 260.0f - float(i) * 55.0f;
        pine.Append(worldart::Cylinder(base, r, base + 260.0f, 0, 14, Paint{"obj_needles", {}, 1.0f},
                                       Paint{"obj_needles", {}, 1.0f}),
                    worldart::Translate({0, 0, 0}));
    }
    // The meshes go into the objects subfolder, which main creates beforehand; the chain stops at
    // the first failed write.
    return worldart::WritePng(out + "/obj_bark.png", bark) && worldart::WritePng(out + "/obj_stone.png", stone) &&
           worldart::WritePng(out + "/obj_needles.png", needles) &&
           worldart::WriteStaticX(out + "/objects/boulder.x", boulder) &&
           worldart::WriteStaticX(out + "/objects/pine.x", pine);
}

}  // namespace

// Runs atlas, palette and object meshes in that order and stops at the first failure, so a bad
// plant_art.txt leaves the palette and objects unwritten.
bool WriteVegetationArt(const std::string& dataDir, const std::string& out) {
    return WritePlantAtlas(dataDir, out) && WriteVegetationPalette(dataDir, out) && WriteObjects(out);
}

}  // namespace envart
