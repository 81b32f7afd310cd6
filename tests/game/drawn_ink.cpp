/*
 * Finds where a GUI control's drawn pictures actually show ink. DrawnQuads reads the control's
 * quads back from its batch owner's vertex batch, in screen coordinates. AddTexture loads a
 * material's texture as a per-texel show mask, which must happen before the queries. Covers tests
 * whether any showing texel lies under a screen box. InkBox returns the screen box around a quad's
 * showing texels. Both queries share TexelRange to turn a quad, or its overlap with a box, into a
 * texel range. InkBox caches its texel search per material and texture area.
 */
#include "tests/game/drawn_ink.h"

#include <algorithm>
#include <cmath>

#include "foundation/base/file.h"
#include "graphics/gui/control.h"
#include "graphics/gui/quad_batch.h"
#include "graphics/gui/window.h"
#include "platform/d3dx/image.h"

namespace game_test {
namespace {

constexpr uint8_t SHOWING = 128;  // alpha, and brightness where it counts
constexpr const char* TEXTURE_EXTENSIONS[] = {".DDS", ".JPG", ".PNG", ".TGA", ".BMP"};

}  // namespace

// Returns nothing for a control without an owner. It keeps only batch nodes whose key is one of
// the control's quad keys, and adds the batch owner's screen origin. For example, a corner at x
// 9.5 under an origin at x 100 becomes 110.
std::vector<sDRAWN_QUAD> DrawnQuads(cTavik_CONTROL& control) {
    std::vector<sDRAWN_QUAD> quads;
    cTavik_WINDOW* owner = control.GetOwner();
    if (owner == nullptr) return quads;
    cTavik_WINDOW* batchOwner = owner->GetBatchOwner();
    const cLomar_RECT origin = batchOwner->GetScreenRect();
    const std::vector<int32_t>& keys = control.GetQuadKeys();
    for (const sTavik_QUAD_BATCH_NODE* node = batchOwner->GetBatch().GetHead(); node != nullptr; node = node->next) {
        if (std::find(keys.begin(), keys.end(), node->key) == keys.end()) continue;
        // Vertices come in groups of four, and a short tail is skipped: 10 vertices give quads at
        // 0 and 4, and vertices 8 and 9 are ignored.
        for (uint32_t first = 0; first + 4 <= node->vertexCount; first += 4) {
            const sTavik_GUI_VERTEX& a = node->vertices[first];      // top left
            const sTavik_GUI_VERTEX& b = node->vertices[first + 3];  // bottom right
            // Dropping pieces with no width or height also keeps the quad-width and quad-height
            // divisions in TexelRange away from zero.
            if (b.x <= a.x || b.y <= a.y) continue;                  // an empty piece
            // The writer moved every corner by half a pixel.
            quads.push_back({node->material, a.x + 0.5f + origin.x, a.y + 0.5f + origin.y, b.x + 0.5f + origin.x,
                             b.y + 0.5f + origin.y, a.u, a.v, b.u, b.v});
        }
    }
    return quads;
}

// Extensions are tried in order, and the first file that exists decides the result. If that file
// is empty or fails to read, decode or convert, the function returns false without trying later
// extensions. Success replaces the material's previous mask.
bool cDRAWN_INK::AddTexture(int material, const std::string& name, bool lightOnly) {
    for (const char* extension : TEXTURE_EXTENSIONS) {
        const std::string path = "maps\\" + name + extension;
        if (!FileExists(path.c_str())) continue;
        cLomar_FILE file(path.c_str(), FILE_READ);
        const int length = file.GetLength();
        if (length <= 0) return false;
        std::vector<uint8_t> bytes(static_cast<size_t>(length));
        if (!file.ReadData(bytes.data(), length)) return false;
        d3dx::Image image, converted;
        if (d3dx::DecodeImage(bytes.data(), bytes.size(), &image, nullptr) != d3dx::Result::kOk ||
            d3dx::ConvertImage(image, d3dx::Format::A8R8G8B8, &converted) != d3dx::Result::kOk ||
            converted.levels.empty()) {
            return false;
        }
        const d3dx::ImageLevel& level = converted.levels[0];
        sALPHA& texture = textures[material];
        texture.width = static_cast<int>(level.width);
        texture.height = static_cast<int>(level.height);
        texture.shows.resize(static_cast<size_t>(level.width) * level.height);
        for (uint32_t y = 0; y < level.height; ++y) {
            for (uint32_t x = 0; x < level.width; ++x) {
                // Texels sit in rows of pitch bytes, with alpha as the fourth byte. A texel with
                // alpha 200 shows. With lightOnly set, a texel coloured 50, 60, 70 stays hidden
                // even at alpha 255, because its brightest channel is below 128.
                const uint8_t* bgra = &level.bits[y * level.pitch + x * 4];
                const bool light = std::max({bgra[0], bgra[1], bgra[2]}) >= SHOWING;
                texture.shows[y * level.width + x] = bgra[3] >= SHOWING && (light || !lightOnly);
            }
        }
        return true;
    }
    return false;
}

// Without a box it uses the quad's whole texture area. With a box it clips the quad to the box and
// interpolates the texture coordinates linearly. The range holds half-open columns, then half-open
// rows, clamped to the texture. For example, width 64 with u from 0.25 to 0.5 gives
// floor(16.001)=16 and ceil(31.999)=32, so columns 16 to 31.
bool cDRAWN_INK::TexelRange(const sALPHA& texture, const sDRAWN_QUAD& quad, const cLomar_RECT* box, int range[4]) {
    float u0 = quad.u0, u1 = quad.u1, v0 = quad.v0, v1 = quad.v1;
    if (box != nullptr) {
        const float qw = quad.x1 - quad.x0, qh = quad.y1 - quad.y0;
        const float left = std::max(box->x, quad.x0), right = std::min(box->x + box->width, quad.x1);
        const float top = std::max(box->y, quad.y0), bottom = std::min(box->y + box->height, quad.y1);
        // A box that only touches the quad's edge shares no area.
        if (left >= right || top >= bottom) return false;
        u0 = quad.u0 + (left - quad.x0) / qw * (quad.u1 - quad.u0);
        u1 = quad.u0 + (right - quad.x0) / qw * (quad.u1 - quad.u0);
        v0 = quad.v0 + (top - quad.y0) / qh * (quad.v1 - quad.v0);
        v1 = quad.v0 + (bottom - quad.y0) / qh * (quad.v1 - quad.v0);
    }
    constexpr float EDGE = 1e-3f;  // a texel the area only touches is not in it
    range[0] = std::max(0, static_cast<int>(std::floor(u0 * static_cast<float>(texture.width) + EDGE)));
    range[1] = std::min(texture.width, static_cast<int>(std::ceil(u1 * static_cast<float>(texture.width) - EDGE)));
    range[2] = std::max(0, static_cast<int>(std::floor(v0 * static_cast<float>(texture.height) + EDGE)));
    range[3] = std::min(texture.height, static_cast<int>(std::ceil(v1 * static_cast<float>(texture.height) - EDGE)));
    return range[0] < range[1] && range[2] < range[3];
}

// The cache key leaves out screen position, so one texture area drawn at several places is
// searched once. The fractions are then scaled to this quad. For example, x0 100, width 40 and
// fractions 0.25 to 0.75 give a box at x 110 that is 20 wide.
bool cDRAWN_INK::InkBox(const sDRAWN_QUAD& quad, cLomar_RECT& box) const {
    const auto key = std::make_tuple(quad.material, quad.u0, quad.v0, quad.u1, quad.v1);
    auto known = areaInk.find(key);
    if (known == areaInk.end()) known = areaInk.emplace(key, AreaInk(quad)).first;
    const std::array<float, 4>& f = known->second;
    if (f[2] <= f[0]) return false;
    const float w = quad.x1 - quad.x0, h = quad.y1 - quad.y0;
    box = {quad.x0 + f[0] * w, quad.y0 + f[1] * h, (f[2] - f[0]) * w, (f[3] - f[1]) * h};
    return true;
}

// The result is all zeros for an unknown material, an empty range or no showing texel. Starting
// left at the range's end and right at -1 lets the first showing texel set both.
std::array<float, 4> cDRAWN_INK::AreaInk(const sDRAWN_QUAD& quad) const {
    const auto found = textures.find(quad.material);
    int range[4];
    if (found == textures.end() || !TexelRange(found->second, quad, nullptr, range)) return {0, 0, 0, 0};
    const sALPHA& texture = found->second;
    int left = range[1], right = -1, top = range[3], bottom = -1;
    for (int y = range[2]; y < range[3]; ++y) {
        for (int x = range[0]; x < range[1]; ++x) {
            if (!texture.shows[static_cast<size_t>(y * texture.width + x)]) continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    if (right < 0) return {0, 0, 0, 0};
    // Texel edges as fractions of the quad's texture area, inside it.
    auto across = [&](int texel) {
        return std::clamp(
            (static_cast<float>(texel) / static_cast<float>(texture.width) - quad.u0) / (quad.u1 - quad.u0), 0.0f,
            1.0f);
    };
    auto down = [&](int texel) {
        return std::clamp(
            (static_cast<float>(texel) / static_cast<float>(texture.height) - quad.v0) / (quad.v1 - quad.v0), 0.0f,
            1.0f);
    };
    return {across(left), down(top), across(right), down(bottom)};
}

// Stops at the first showing texel under the box. It returns false for a material without a loaded
// texture.
bool cDRAWN_INK::Covers(const sDRAWN_QUAD& quad, const cLomar_RECT& box) const {
    const auto found = textures.find(quad.material);
    int range[4];
    if (found == textures.end() || !TexelRange(found->second, quad, &box, range)) return false;
    const sALPHA& texture = found->second;
    for (int y = range[2]; y < range[3]; ++y) {
        for (int x = range[0]; x < range[1]; ++x) {
            if (texture.shows[static_cast<size_t>(y * texture.width + x)]) return true;
        }
    }
    return false;
}

}  // namespace game_test
