// "ANI" animation files, and .x models with their ANI in the animated-mesh target's layout.
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/engine/animation_key.h"
#include "tests/fuzz/seeds/seed_folder.h"

namespace {

// A bone chain of two frames skinning a strip of two quads, with one AnimationSet of its own.
const char kModel[] = R"(xof 0302txt 0032
Frame Root {
  Frame Lower {
    FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
    Frame Upper { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,1,0,1;; } }
  }
  Mesh Strip {
    6; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;0;, 0;2;0;, 1;2;0;;
    2; 4;0,2,3,1;, 4;2,4,5,3;;
    MeshMaterialList { 1; 2; 0, 0;; Material { 1;1;1;1;; 8; 0;0;0;; 0;0;0;; } }
    XSkinMeshHeader { 2; 2; 2; }
    SkinWeights { "Lower"; 4; 0,1,2,3; 1.0,1.0,0.5,0.5; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
    SkinWeights { "Upper"; 4; 2,3,4,5; 0.5,0.5,1.0,1.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-1,0,1;; }
  }
}
AnimationSet Walk {
  Animation { {Upper} AnimationKey { 4; 2; 0; 16; 1,0,0,0,0,1,0,0,0,0,1,0,0,1,0,1;;, 4800; 16; 0,1,0,0,-1,0,0,0,0,0,1,0,0,1,0,1;;; } }
  Animation { {Lower} AnimationKey { 4; 1; 0; 16; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;; } }
}
)";

class cAniImage {
public:
    void Int(int32_t value) {
        for (int i = 0; i < 4; ++i) bytes.push_back(char(uint32_t(value) >> (8 * i)));
    }
    void Name(const std::string& name) {
        Int(int32_t(name.size()));
        bytes += name;
    }
    void Keys(const std::vector<sTavik_ANIMATION_KEY>& keys) {
        Int(int32_t(keys.size()));
        bytes.append(reinterpret_cast<const char*>(keys.data()), keys.size() * sizeof(sTavik_ANIMATION_KEY));
    }
    std::string bytes;
};

// Two animations over the model's three tracks: "still" and "bend" (Upper turns a quarter).
std::string StripAnimations() {
    const float still[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float bent[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1};
    cAniImage image;
    image.Int(2);
    image.Name("still");
    image.Int(3);
    image.Keys({});
    image.Keys({MakeAnimationKey(0, still)});
    image.Keys({MakeAnimationKey(0, still), MakeAnimationKey(4800, still)});
    image.Name("bend");
    image.Int(2);
    image.Keys({MakeAnimationKey(0, still)});
    image.Keys({MakeAnimationKey(0, still), MakeAnimationKey(2400, bent), MakeAnimationKey(4800, bent)});
    return image.bytes;
}

// The animated-mesh target's input: 2-byte length of the .x part, the .x file, the ANI file.
std::string ModelWithAnimations(const std::string& model, const std::string& animations) {
    std::string input;
    input.push_back(char(model.size()));
    input.push_back(char(model.size() >> 8));
    return input + model + animations;
}

}  // namespace

void WriteModelSeeds(const std::filesystem::path& root) {
    const std::string animations = StripAnimations();
    cSeedFolder ani(root, "animation_list");
    ani.Write("strip.ani", animations);
    ani.Write("empty.ani", std::string(4, '\0'));
    cSeedFolder mesh(root, "animated_mesh");
    mesh.Write("strip", ModelWithAnimations(kModel, animations));
    mesh.Write("strip_without_ani", ModelWithAnimations(kModel, ""));
}
