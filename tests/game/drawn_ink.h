#pragma once
// What GUI controls leave on the screen: the quads a control has written into its window's batch,
// and which of their texels show. A texture is read from the data set the way the engine reads it,
// so a text's ink is that of the glyphs the font really drew and a picture's that of its image set.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/base/rect.h"

class cTavik_CONTROL;

namespace game_test {

// One quad of a control, in screen pixels, with its texture area (fractions of the texture).
struct sDRAWN_QUAD {
    int material;
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

// The quads of every list the control holds, in the order written; moved to screen pixels.
std::vector<sDRAWN_QUAD> DrawnQuads(cTavik_CONTROL& control);

class cDRAWN_INK {
public:
    // Reads "maps\<name>" with the first extension the engine would find as the material's texture;
    // false when there is no such file or it does not decode. A texel shows when its alpha is at
    // least one half; with `lightOnly` it must be light as well (a font page's letters, not the
    // dark rim around them).
    bool AddTexture(int material, const std::string& name, bool lightOnly);
    bool HasTexture(int material) const { return textures.count(material) != 0; }
    // The screen box of the quad's texels that show; false for none or an unknown material.
    bool InkBox(const sDRAWN_QUAD& quad, cLomar_RECT& box) const;
    // Whether a texel of the quad that shows lies inside the screen box.
    bool Covers(const sDRAWN_QUAD& quad, const cLomar_RECT& box) const;

private:
    struct sALPHA {
        int width = 0, height = 0;
        std::vector<bool> shows;  // rows top to bottom
    };
    // The texel range of the quad's texture area that lies inside the screen box (all of it for
    // a null box); false when empty.
    std::array<float, 4> AreaInk(const sDRAWN_QUAD& quad) const;
    static bool TexelRange(const sALPHA& texture, const sDRAWN_QUAD& quad, const cLomar_RECT* box, int range[4]);
    std::map<int, sALPHA> textures;
    // Ink of a texture area as fractions of the quad (left, top, right, bottom), by material and area.
    mutable std::map<std::tuple<int, float, float, float, float>, std::array<float, 4>> areaInk;
};

}  // namespace game_test
