// Sky art: the dome's base and cloud layer textures, night, sun and moon, the sky palette, and
// the dome and cloud meshes.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "tools/envart/envart.h"
#include "tools/envart/hex_rows.h"
#include "tools/envart/paint.h"
#include "tools/envart/tga.h"

namespace envart {

using worldart::Color;
using worldart::FromHex;
using worldart::Image;
using worldart::Mix;
using worldart::Noise;

namespace {

// Clouds: white with alpha from tileable noise, so the layer blends over the dome's colour.
Image CloudLayer() {
    const Noise n(101);
    return Paint(256, [&](float u, float v) {
        // Fbm values up to 0.45 give clear sky, and 0.45 to about 0.783 ramp the cover from 0 to
        // 1. Alpha peaks at 0.85, so even thick cloud lets some dome colour through.
        const float cover = std::clamp((n.Fbm(u, v, 4, 5) - 0.45f) * 3.0f, 0.0f, 1.0f);
        return Color{1.0f, 1.0f, 1.0f, cover * 0.85f};
    });
}

// A disc of one colour whose alpha fades out from the centre: d is 0 at the centre and 1 at the
// middle of each edge.
Image SoftDisc(int side, Color inner, float coreRadius) {
    return Paint(side, [&](float u, float v) {
        const float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.0f;
        // Alpha is 1 inside coreRadius, falls linearly to 0 at d = 1 and is then squared. For the
        // sun (core 0.35), d = 0.675 gives 0.5 and so alpha 0.25.
        const float core = d < coreRadius ? 1.0f : std::max(0.0f, 1.0f - (d - coreRadius) / (1.0f - coreRadius));
        return Color{inner.r, inner.g, inner.b, core * core};
    });
}

Image Night() {
    const Noise n(131);
    return Paint(256, [&](float u, float v) {
        // int(u * 256) recovers the texel column, so each star is a single texel picked by hashing
        // its coordinates; hashes above 0.995 become white.
        const float star = n.Hash(int(u * 256), int(v * 256)) > 0.995f ? 1.0f : 0.0f;
        return Mix(FromHex("080c20"), FromHex("ffffff"), star);
    });
}

// Rows of the palette source: 5 lines of 7 hex colours; comment lines start with ';'.
bool WriteSkyPalette(const std::string& dataDir, const std::string& out) {
    // Five rows of seven colours; each colour fills a 30 x 30 block, hence 7 x 30 = 210 wide and 5
    // x 30 = 150 high.
    const std::vector<std::vector<Color>> rows = ReadHexRows(dataDir + "/sky_palette.txt", 5, 7);
    Image image(210, 150);
    for (int row = 0; row < int(rows.size()); ++row)
        for (int key = 0; key < int(rows[row].size()); ++key)
            for (int y = row * 30; y < row * 30 + 30; ++y)
                for (int x = key * 30; x < key * 30 + 30; ++x) image.At(x, y) = rows[row][key];
    // Fails unless all five rows are present; short rows still pass.
    return rows.size() == 5 && WriteTga(out + "/sky_palette.tga", image, 24);
}

// Formats with the stream's default precision of six significant digits.
std::string F(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// A mesh of rings x segments around y: ring i at radius(i), height(i); planar coordinates so
// the cloud layers scroll in straight lines; white vertices.
template <typename RadiusFn, typename HeightFn>
std::string RingMesh(int rings, int segments, RadiusFn radius, HeightFn height, float uvScale) {
    // Vertices come ring by ring, segments to a ring, over rings + 1 rings. The dome's 8 rings of
    // 24 give 9 x 24 = 216 vertices and 8 x 24 x 2 = 384 triangles.
    std::ostringstream x;
    const int count = (rings + 1) * segments;
    std::ostringstream positions, normals, uvs, colors;
    for (int i = 0; i <= rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            const float a = 2.0f * PI * float(j) / float(segments);
            const float px = std::cos(a) * radius(i), pz = std::sin(a) * radius(i), py = height(i);
            // The tiny addend keeps the division finite for a vertex at the origin; normals point
            // away from the origin.
            const float length = std::sqrt(px * px + py * py + pz * pz) + 1e-6f;
            // DirectX .x text lists end their last element with ";;" and separate the others with
            // ";,".
            const char* sep = i == rings && j == segments - 1 ? ";;\n" : ";,\n";
            positions << F(px) << ";" << F(py) << ";" << F(pz) << sep;
            normals << F(px / length) << ";" << F(py / length) << ";" << F(pz / length) << sep;
            // Texture coordinates are x and z times uvScale: the dome's rim at radius 1000 times
            // 0.002 maps to ±2.
            uvs << F(px * uvScale) << ";" << F(pz * uvScale) << sep;
            // Each vertex colour entry starts with its vertex index, followed by opaque white.
            colors << i * segments + j << "; 1;1;1;1;" << sep;
        }
    }
    std::ostringstream faces;
    int faceCount = 0;
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            // The modulo joins the last segment back to the first; c and d are the same corners
            // one ring further on.
            const int a = i * segments + j, b = i * segments + (j + 1) % segments;
            const int c = a + segments, d = b + segments;
            // Each quad splits into the triangles a, c, b and b, c, d; faceCount counts triangles.
            faces << (faceCount ? ",\n" : "") << "3;" << a << "," << c << "," << b << ";,\n3;" << b << "," << c << ","
                  << d << ";";
            faceCount += 2;
        }
    }
    // The same face list is written twice because MeshNormals indexes its normals the same way as
    // the positions.
    x << "xof 0302txt 0032\nMesh {\n"
      << count << ";\n"
      << positions.str() << faceCount << ";\n"
      << faces.str() << ";\nMeshNormals {\n"
      << count << ";\n"
      << normals.str() << faceCount << ";\n"
      << faces.str() << ";\n}\nMeshTextureCoords {\n"
      << count << ";\n"
      << uvs.str() << "}\nMeshVertexColors {\n"
      << count << ";\n"
      << colors.str() << "}\n}\n";
    return x.str();
}

// Binary mode writes the text byte for byte; the result is false when the stream failed to open or
// a write failed.
bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

}  // namespace

// The dome's ring 0 has radius 1000.01 at height -40, and ring 8 has a radius of about 0.01 at
// height 860; the 0.01 keeps the top ring off radius zero.
bool WriteSkyArt(const std::string& dataDir, const std::string& out) {
    // The dome: a flattened hemisphere of radius 1000 file units (loaded at a tenth, then scaled).
    const std::string dome = RingMesh(
        8, 24, [](int i) { return 1000.0f * std::cos(float(i) / 8.0f * PI * 0.5f) + 0.01f; },
        [](int i) { return 900.0f * std::sin(float(i) / 8.0f * PI * 0.5f) - 40.0f; }, 0.002f);
    // The cloud mesh is a flat disc at height 600: radius 900 at ring 0, shrinking by 225 a ring
    // to 0.01 at ring 4.
    const std::string clouds = RingMesh(
        4, 24, [](int i) { return 900.0f * (1.0f - float(i) / 4.0f) + 0.01f; }, [](int) { return 600.0f; }, 0.002f);
    // sky_base uses core radius 1, giving full alpha throughout the inscribed circle. The meshes
    // go into the gfx subfolder, which main creates first, and the chain stops at the first failed
    // write.
    return WriteTga(out + "/sky_base.tga", SoftDisc(64, FromHex("ffffff"), 1.0f)) &&
           WriteTga(out + "/sky_clouds.tga", CloudLayer()) && WriteTga(out + "/night.tga", Night()) &&
           WriteTga(out + "/sun.tga", SoftDisc(64, FromHex("fff4d0"), 0.35f)) &&
           WriteTga(out + "/moon.tga", SoftDisc(64, FromHex("d8dce8"), 0.8f)) && WriteSkyPalette(dataDir, out) &&
           WriteText(out + "/gfx/sky.x", dome) && WriteText(out + "/gfx/clouds.x", clouds);
}

}  // namespace envart
