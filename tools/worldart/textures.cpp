/*
 * Turns each recipe record into a square procedural image and writes it out as a PNG. PaintTexture
 * reads the kind, size and seed from the record, looks the kind up in a static table of painter
 * functions, and calls that painter once per pixel with u and v at the pixel centre. Each painter
 * blends the record's colours by values from a Noise seeded from the record. The "effects" kind
 * skips the table and the size check and goes to a separate atlas painter. WriteTextures runs this
 * for every record in order and stops at the first failure.
 */
#include "tools/worldart/textures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace worldart {

namespace {

// Everything a painter reads: the pixel size, the seeded noise, up to four colours and one number,
// all taken from one record.
struct Recipe {
    int size;
    Noise noise;
    Color c1, c2, c3;
    float p;   // optional parameter of the kind
    Color c4;  // the same word read as a colour (the sky's distant hills)
};

using Painter = std::function<Color(const Recipe&, float u, float v)>;

Color Grass(const Recipe& r, float u, float v) {
    float base = r.noise.Fbm(u, v, 4, 5);
    // The blend is stretched by 1.6 and shifted, so only base values from about 0.19 to 0.81
    // blend; for example base 0.5 gives weight 0.5, and base 0.1 clamps to pure c1.
    Color c = Mix(r.c1, r.c2, std::clamp(base * 1.6f - 0.3f, 0.0f, 1.0f));
    float blades = r.noise.Value(u * 1.0f, v * 0.25f, 64);  // short strokes
    // u times size is the pixel column, so each speck covers exactly one pixel whatever the
    // texture size.
    float speck = r.noise.Hash(int(u * r.size), int(v * r.size), 3);
    c = Shade(c, 0.85f + 0.3f * blades);
    if (speck > 0.985f) c = Mix(c, r.c3, 0.8f);  // flowers or dry tips
    return c;
}

Color Earth(const Recipe& r, float u, float v) {
    float n = r.noise.Fbm(u, v, 4, 5);
    Color c = Mix(r.c1, r.c2, n);
    float pebble = r.noise.Cells(u, v, 12);
    // Near the cell points the pebble colour takes over, up to a weight of 0.66 when pebble is 0
    // (0.22 times 3).
    if (pebble < 0.22f) c = Mix(c, r.c3, (0.22f - pebble) * 3.0f);
    // The parameter darkens the lower half: block sides span the texture once from top to bottom.
    float deep = r.p * std::clamp((v - 0.45f) / 0.55f, 0.0f, 1.0f);
    // For example, with p at 0.3 the bottom row is shaded by 0.7 times the noise factor, while
    // rows above v 0.45 get no darkening.
    return Shade(c, (0.9f + 0.2f * r.noise.Value(u, v, 64)) * (1 - deep));
}

Color Rock(const Recipe& r, float u, float v) {
    float n = r.noise.Fbm(u, v, 4, 6);
    float crack = std::fabs(r.noise.Fbm(u, v, 6, 3) - 0.5f);
    Color c = Mix(r.c1, r.c2, n);
    // Cracks are the thin lines where the second fbm passes 0.5; the weight is 1 on the line and
    // falls to 0 at a distance of 0.02.
    if (crack < 0.02f) c = Mix(c, r.c3, 1 - crack / 0.02f);
    // p sets how many strata bands run down the texture, and n bends them so they do not lie
    // straight.
    float strata = 0.5f + 0.5f * std::sin((v * r.p + n * 2.0f) * 2 * kPi);
    return Shade(c, 0.88f + 0.16f * strata);
}

Color Planks(const Recipe& r, float u, float v) {
    // p is truncated to a whole board count of at least 1, and each board is 1/boards of the
    // height; within is the position inside the current board, from 0 to 1.
    const int boards = std::max(1, int(r.p));
    float row = v * float(boards);
    int board = int(row);
    float within = row - float(board);
    // Hashing the board index shifts the grain along v, so neighbouring boards do not show the
    // same pattern.
    float grain = r.noise.Value(u * 0.25f, v * 2.0f + r.noise.Hash(board, 0) * 7, 32);
    float rings = 0.5f + 0.5f * std::sin((grain * 8 + u * 3) * 2 * kPi);
    Color c = Mix(r.c1, r.c2, 0.35f * rings + 0.5f * r.noise.Hash(board, 1));
    if (within < 0.06f || within > 0.94f) c = r.c3;  // gap between boards
    // fmod(u * 2, 1) repeats across each half of the width, which places two nails per board, at
    // 0.08 into each half and at the board's middle.
    float nail = std::hypot(std::fmod(u * 2, 1.0f) - 0.08f, within - 0.5f);
    if (nail < 0.035f) c = Mix(c, Color{0.25f, 0.25f, 0.27f, 1}, 0.9f);
    return c;
}

Color Bark(const Recipe& r, float u, float v) {
    // Scaling v by 0.125 stretches the ridges along v. Below 0.38 the groove colour is mixed in,
    // and it reaches full weight at 0.13.
    float ridges = r.noise.Fbm(u, v * 0.125f, 8, 4);
    float fine = r.noise.Value(u, v, 64);
    Color c = Mix(r.c1, r.c2, ridges);
    if (ridges < 0.38f) c = Mix(c, r.c3, (0.38f - ridges) * 4);
    return Shade(c, 0.85f + 0.3f * fine);
}

Color Birch(const Recipe& r, float u, float v) {
    Color c = Mix(r.c1, r.c2, r.noise.Fbm(u, v, 4, 3) * 0.5f);
    float mark = r.noise.Value(u * 0.5f, v * 4, 16);
    if (mark > 0.72f) c = Mix(c, r.c3, std::min(1.0f, (mark - 0.72f) * 6));
    return c;
}

Color Leaves(const Recipe& r, float u, float v) {
    float cell = r.noise.Cells(u, v, 16);
    float tone = r.noise.Hash(int(u * 16), int(v * 16), 5);
    Color c = Mix(r.c1, r.c2, std::clamp(1.2f - cell * 1.5f + 0.3f * tone, 0.0f, 1.0f));
    float vein = r.noise.Fbm(u, v, 8, 3);
    // The tips appear only when c3 is present; PaintTexture sets its alpha to zero when the record
    // leaves that word empty.
    if (r.c3.a > 0 && cell < 0.12f) c = Mix(c, r.c3, 0.5f * (1 - cell / 0.12f));  // sunlit leaf tips
    return Shade(c, 0.8f + 0.35f * vein);
}

Color Ice(const Recipe& r, float u, float v) {
    float n = r.noise.Fbm(u, v, 3, 5);
    float streak = std::fabs(r.noise.Value(u + v * 0.4f, v * 0.2f, 8) - 0.5f);
    Color c = Mix(r.c1, r.c2, n);
    if (streak < 0.03f) c = Mix(c, r.c3, 0.7f);
    return c;
}

Color Snow(const Recipe& r, float u, float v) {
    float n = r.noise.Fbm(u, v, 4, 5);
    // Squaring n pulls most of the blend toward c1.
    Color c = Mix(r.c1, r.c2, n * n);
    if (r.noise.Hash(int(u * r.size), int(v * r.size), 2) > 0.992f) c = r.c3;  // glitter
    return c;
}

Color Bricks(const Recipe& r, float u, float v) {
    // Each brick is 1/rows high and 2/rows wide, and odd rows shift by half a brick. Doubling fy
    // in edge puts both distances on one scale, so the mortar is equally thick on every side. The
    // bevel ramps from 0.8 to 1.05 over edge values from 0 to 0.125.
    const float rows = std::max(1.0f, r.p);
    float y = v * rows;
    int row = int(y);
    float x = u * rows * 0.5f + (row % 2 ? 0.5f : 0.0f);
    int col = int(x);
    float fx = x - float(col), fy = y - float(row);
    float edge = std::min({fx, 1 - fx, fy * 2, (1 - fy) * 2});
    Color stone = Mix(r.c1, r.c2, r.noise.Hash(col, row, 4) * 0.7f + 0.3f * r.noise.Fbm(u, v, 8, 3));
    stone = Shade(stone, 0.8f + 0.25f * std::min(1.0f, edge * 8));
    return edge < 0.05f ? r.c3 : stone;
}

Color Paint(const Recipe& r, float u, float v) {
    float n = r.noise.Fbm(u, v, 4, 3);
    return Mix(r.c1, r.c2, n);
}

Color Fur(const Recipe& r, float u, float v) {
    float strands = r.noise.Value(u * 0.5f, v * 3.0f, 48);
    float clumps = r.noise.Fbm(u, v, 6, 3);
    return Shade(Mix(r.c1, r.c2, clumps), 0.85f + 0.2f * strands);
}

Color Sky(const Recipe& r, float u, float v) {
    // v runs from the zenith (0) past the horizon (0.625, the dome's rim) to below it; clouds
    // drift above a ridge of distant hills whose foot fades into the colour of the world's fog.
    Color c = Mix(r.c1, r.c2, std::pow(std::clamp(v / 0.6f, 0.0f, 1.0f), 1.5f));
    // Clouds appear only where the band is nonzero, which peaks at v 0.4 and fades to nothing at
    // 0.15 and 0.65.
    float cloud = r.noise.Fbm(u, v * 0.5f, 8, 5, 0.55f);
    float band = std::clamp(1 - std::fabs(v - 0.4f) * 4.0f, 0.0f, 1.0f);
    c = Mix(c, r.c3, std::clamp((cloud - 0.45f) * 4.0f, 0.0f, 1.0f) * band);
    // A hazy far line wanders between v 0.51 and 0.56. The factor of 400 makes its edge fully
    // blended within 0.0025 of v, so it reads as a hard silhouette.
    float far = 0.51f + 0.05f * r.noise.Fbm(u + 0.37f, 0.2f, 4, 4);
    if (v > far) c = Mix(c, Mix(r.c2, Color{0.25f, 0.45f, 0.35f, 1}, 0.55f), std::clamp((v - far) * 400, 0.0f, 1.0f));
    float ridge = 0.545f + 0.035f * r.noise.Fbm(u, 0.5f, 6, 4) + 0.012f * r.noise.Value(u, 0.25f, 24);
    if (v > ridge) {
        // Just below the ridge the hill is dark green, and over the next 0.08 of v it blends into
        // c4.
        Color hill = Mix(Color{0.16f, 0.36f, 0.20f, 1}, r.c4, std::clamp((v - ridge) / 0.08f, 0.0f, 1.0f));
        c = Mix(c, hill, std::clamp((v - ridge) * 400, 0.0f, 1.0f));
    }
    return c;
}

Color Shadow(const Recipe&, float u, float v) {
    float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
    float a = std::clamp(1 - d, 0.0f, 1.0f);
    // Alpha is 0.8 at the centre and falls off quadratically to zero at a distance of 0.5 in u,v.
    return {0, 0, 0, a * a * 0.8f};
}

Color EditGrid(const Recipe& r, float u, float v) {
    float fu = std::min(u, 1 - u), fv = std::min(v, 1 - v);
    bool line = fu < 0.04f || fv < 0.04f;
    // Texels within 0.04 of any border are drawn in c1; the inside uses c2's colour at alpha 0.15.
    return line ? r.c1 : Color{r.c2.r, r.c2.g, r.c2.b, 0.15f};
}

Color Star(const Recipe& r, float u, float v) {
    float dx = u - 0.5f, dy = v - 0.5f;
    float d = std::hypot(dx, dy) * 2;
    float rays = std::max(std::exp(-std::fabs(dx) * 60) * std::exp(-std::fabs(dy) * 6),
                          std::exp(-std::fabs(dy) * 60) * std::exp(-std::fabs(dx) * 6));
    // A gaussian core plus two thin exponential rays along the axes give a four-pointed glow, with
    // colour taken from c1 and shape carried only in alpha.
    float a = std::clamp(std::exp(-d * d * 18) + rays, 0.0f, 1.0f);
    return {r.c1.r, r.c1.g, r.c1.b, a};
}

Color Flake(const Recipe& r, float u, float v) {
    float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
    float a = std::clamp(1 - d, 0.0f, 1.0f);
    // The radial falloff is smoothstepped, so the edge of the flake stays soft.
    return {r.c1.r, r.c1.g, r.c1.b, a * a * (3 - 2 * a)};
}

Color Wing(const Recipe& r, float u, float v) {
    float vein = std::fabs(r.noise.Fbm(u, v, 4, 2) - 0.5f);
    Color c = Mix(r.c1, r.c2, v);
    // Thin veins where the fbm is near 0.5 are drawn at 0.9 alpha; the rest of the wing is half
    // transparent.
    c.a = vein < 0.03f ? 0.9f : 0.45f;
    return c;
}

const std::map<std::string, Painter>& Painters() {
    // Built once on first use; the keys are the kind words of the recipe lines.
    static const std::map<std::string, Painter> painters = {
        {"grass", Grass}, {"earth", Earth},   {"rock", Rock}, {"planks", Planks}, {"bark", Bark},
        {"birch", Birch}, {"leaves", Leaves}, {"ice", Ice},   {"snow", Snow},     {"bricks", Bricks},
        {"paint", Paint}, {"fur", Fur},       {"sky", Sky},   {"shadow", Shadow}, {"editgrid", EditGrid},
        {"star", Star},   {"flake", Flake},   {"wing", Wing},
    };
    return painters;
}

}  // namespace

Image PaintEffectsAtlas(int size, uint32_t seed);

Image PaintTexture(const Record& recipe, std::string* error) {
    const std::string& kind = recipe.Word(1);
    // Field 2 is the size (128 when absent) and field 3 is the seed (1 when absent).
    int size = int(recipe.Number(2, 128));
    uint32_t seed = uint32_t(recipe.Number(3, 1));
    if (kind == "effects") return PaintEffectsAtlas(size, seed);
    auto it = Painters().find(kind);
    // An unknown kind, or a size outside 4 to 1024, returns a 0 by 0 image, which is how callers
    // detect the error.
    if (it == Painters().end() || size < 4 || size > 1024) {
        *error = "line " + std::to_string(recipe.line) + ": unknown texture kind or size '" + kind + "'";
        return Image(0, 0);
    }
    Recipe r{
        size, Noise(seed), recipe.Colour(4), recipe.Colour(5), recipe.Colour(6), recipe.Number(7, 0), recipe.Colour(7)};
    // Zeroing c3's alpha is how painters such as Leaves learn that no third colour was given.
    if (recipe.Word(6).empty()) r.c3.a = 0;
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Pixel centres give u and v strictly inside 0 to 1; for example, at size 128 the
            // first column gets u = 0.5/128, about 0.0039.
            Color c = it->second(r, (float(x) + 0.5f) / float(size), (float(y) + 0.5f) / float(size));
            // Only these five kinds keep the alpha their painter returned; every other kind is
            // forced opaque.
            if (kind != "shadow" && kind != "editgrid" && kind != "star" && kind != "flake" && kind != "wing") c.a = 1;
            image.At(x, y) = c;
        }
    return image;
}

bool WriteTextures(const ParamFile& recipes, const std::string& folder, std::string* error) {
    for (const Record& recipe : recipes.records) {
        Image image = PaintTexture(recipe, error);
        // An empty image means PaintTexture has already set error, so it is passed on as it
        // stands.
        if (image.width == 0) return false;
        // Field 0 gives the file name.
        if (!WritePng(folder + "/" + recipe.Word(0) + ".png", image)) {
            *error = "cannot write " + folder + "/" + recipe.Word(0) + ".png";
            return false;
        }
    }
    return true;
}

}  // namespace worldart
