// Animated meshes: frame tree, key times, materials, skinning, sampling, cross-fades, bones.
#include <cmath>
#include <cstring>

#include "graphics/engine/animated_mesh.h"
#include "graphics/engine/animated_mesh_instance.h"
#include "graphics/engine/render_pattern.h"
#include "tests/engine_objects/engine_fixture.h"

namespace {

using engine_test::sANI_IMAGE;
using engine_test::WriteText;
using engine_test::XText;

constexpr float kHalfPi = 1.5707963267948966f;

// A strip of two quads up the y axis skinned to two bones: Lower holds rows 0 and 1 (weights 1
// and 0.5), Upper rows 1 and 2 (0.5 and 1) about its joint at y = 1. The file's animations
// drive Upper and Lower (keys from 4800 ticks) and Root without keys.
const char kStripModel[] = R"(
Frame Root {
  Frame Lower {
    FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
    Frame Upper { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,1,0,1;; } }
  }
  Mesh Strip {
    6; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;0;, 0;2;0;, 1;2;0;;
    2; 4;0,2,3,1;, 4;2,4,5,3;;
    MeshNormals { 1; 0;0;-1;; 2; 4;0,0,0,0;, 4;0,0,0,0;; }
    XSkinMeshHeader { 2; 2; 2; }
    SkinWeights { "Lower"; 4; 0,1,2,3; 1.0,1.0,0.5,0.5; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
    SkinWeights { "Upper"; 4; 2,3,4,5; 0.5,0.5,1.0,1.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-1,0,1;; }
  }
}
AnimationSet Walk {
  Animation { {Upper} AnimationKey { 4; 2; 4800; 16; 1,0,0,0,0,1,0,0,0,0,1,0,0,1,0,1;;, 9600; 16; 1,0,0,0,0,1,0,0,0,0,1,0,0,1,0,1;;; } }
  Animation { {Lower} AnimationKey { 4; 1; 6000; 16; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;; } }
  Animation { {Root} }
}
)";

float Straight[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1};  // Upper at its joint
float Bent[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1};     // a quarter turn about z
float Still[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Tracks follow the model's track frames, newest first: Root, Lower, Upper.
//   0 "straight": Upper straight;  1 "bend": Upper straight at 0, bent from 0.5 s to 1 s;
//   2 "bent": Upper bent.  Root's track is empty; "short" has only Root's and Lower's tracks.
void WriteStripFiles(const char* name) {
    WriteText(std::string(name) + ".x", XText(kStripModel));
    sANI_IMAGE image;
    auto animation = [&](const char* title, std::vector<sTavik_ANIMATION_KEY> upper) {
        image.Name(title);
        image.Int(upper.empty() ? 2 : 3);
        image.Keys({});
        image.Keys({MakeAnimationKey(0, Still), MakeAnimationKey(4800, Still)});
        if (!upper.empty()) image.Keys(upper);
    };
    image.Int(4);
    animation("straight", {MakeAnimationKey(0, Straight), MakeAnimationKey(4800, Straight)});
    animation("bend", {MakeAnimationKey(0, Straight), MakeAnimationKey(2400, Bent), MakeAnimationKey(4800, Bent)});
    animation("bent", {MakeAnimationKey(0, Bent), MakeAnimationKey(4800, Bent)});
    animation("short", {});
    engine_test::WriteFile(std::string(name) + ".ani", image.bytes.data(), image.bytes.size());
}

class AnimatedMeshes : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteStripFiles("strip");
        mesh = engine->LoadAnimatedMesh("strip");
        ASSERT_NE(mesh, nullptr);
        instance = mesh->CreateInstance();
        instance->SetPosition(cLomar_VECTOR3(0, 0, 10));
    }
    sTavik_MESH_CONTAINER* Strip() { return mesh->GetModel()->root->firstChild->containers[0].get(); }
    d3dx::Vector3 Skinned(uint32_t vertex) { return Strip()->mesh->Position(vertex); }

    cTavik_ANIMATED_MESH* mesh = nullptr;
    cTavik_ANIMATED_MESH_INSTANCE* instance = nullptr;
};

TEST_F(AnimatedMeshes, FrameTreeTracksAndKeyTimes) {
    sTavik_MODEL* model = mesh->GetModel();
    sTavik_FRAME* root = model->root.get();
    ASSERT_NE(root->firstChild, nullptr);
    EXPECT_EQ(root->firstChild->name, "Root");
    EXPECT_EQ(root->firstChild->sibling->name, "Walk");
    EXPECT_EQ(model->FindFrame("Upper")->local.m[3][1], 1.0f);
    EXPECT_EQ(model->FindFrame("upper"), nullptr);  // names are case-sensitive
    // Track frames newest first, each with its target; key times start at 0.
    sTavik_FRAME* track = model->animatedFrames;
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->target, model->FindFrame("Root"));
    EXPECT_TRUE(track->keys.empty());
    track = track->nextAnimated;
    EXPECT_EQ(track->target, model->FindFrame("Lower"));
    EXPECT_EQ(track->keys[0].time, 1200u);
    track = track->nextAnimated;
    EXPECT_EQ(track->target, model->FindFrame("Upper"));
    EXPECT_EQ(track->keys[0].time, 0u);
    EXPECT_EQ(track->keys[1].time, 4800u);
    EXPECT_EQ(track->nextAnimated, nullptr);
    // Radius: the farthest vertex (1, 2, 0) in the bind pose.
    EXPECT_FLOAT_EQ(model->radius, std::sqrt(5.0f));
    EXPECT_EQ(mesh->GetMaxBoneCount(), 2u);
    EXPECT_EQ(instance->GetAnimationCount(), 4);
}

TEST_F(AnimatedMeshes, TopLevelFramesFollowTheFirst) {
    WriteText("three.x", XText("Frame A { } Frame B { } Frame C { }"));
    cTavik_ANIMATED_MESH* three = engine->LoadAnimatedMesh("three");
    ASSERT_NE(three, nullptr);
    const sTavik_FRAME* first = three->GetModel()->root->firstChild.get();
    EXPECT_EQ(first->name, "A");
    EXPECT_EQ(first->sibling->name, "C");
    EXPECT_EQ(first->sibling->sibling->name, "B");
    EXPECT_EQ(three->GetAnimationCount(), 0);  // no animation file: the file layer reports it
    EXPECT_FALSE(three->CreateInstance()->PlayAnimation(0, 0.0f, -1));
    EXPECT_EQ(boxes.GetBoxes().size(), 1u);
}

TEST_F(AnimatedMeshes, SkinnedStripMatchesHandComputation) {
    ASSERT_TRUE(instance->PlayAnimation(1, 0.0f, -1));
    Frame(0.5f);  // "bend" at 0.5 s: exactly its bent key
    // Upper turns a quarter about z at its joint (0, 1); the instance stands at z = 10.
    // (0, 2): wholly Upper -> (-1, 1). (1, 1): half Lower (1, 1), half Upper (0, 2) -> (0.5, 1.5).
    bool sawTop = false, sawMiddle = false, sawBase = false;
    for (uint32_t v = 0; v < Strip()->mesh->GetNumVertices(); ++v) {
        const d3dx::Vector3 p = Skinned(v);
        sawTop |= std::fabs(p.x + 1.0f) < 1e-5f && std::fabs(p.y - 1.0f) < 1e-5f && std::fabs(p.z - 10.0f) < 1e-5f;
        sawMiddle |= std::fabs(p.x - 0.5f) < 1e-5f && std::fabs(p.y - 1.5f) < 1e-5f;
        sawBase |= p.x == 1.0f && p.y == 0.0f && p.z == 10.0f;
    }
    EXPECT_TRUE(sawTop);
    EXPECT_TRUE(sawMiddle);
    EXPECT_TRUE(sawBase);
    EXPECT_EQ(engine->GetObjectCount(), 1u);
    EXPECT_EQ(engine->GetTriangleCount(), 4u);
    bool drewSkin = false;
    for (const auto& draw : Device()->draws()) drewSkin |= draw.call.primitiveCount == 4;
    EXPECT_TRUE(drewSkin);
}

TEST_F(AnimatedMeshes, PlainMeshesDrawAtTheirFrame) {
    WriteText("post.x", XText("Frame Post { FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,0,5,1;; }"
                              " Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } }"));
    cTavik_ANIMATED_MESH* post = engine->LoadAnimatedMesh("post");
    ASSERT_NE(post, nullptr);
    cTavik_ANIMATED_MESH_INSTANCE* placed = post->CreateInstance();
    placed->SetPosition(cLomar_VECTOR3(1, 0, 10));
    placed->SetScale(3.0f);
    instance->SetVisible(false);
    Frame(0.0f);
    ASSERT_EQ(Device()->draws().size(), 1u);
    // local x root (the instance's rotation) x post (scale 3, then the position).
    const render::Matrix& world = Device()->draws()[0].state.world;
    EXPECT_FLOAT_EQ(world.m[0][0], 6.0f);
    EXPECT_FLOAT_EQ(world.m[3][0], 1.0f);
    EXPECT_FLOAT_EQ(world.m[3][2], 25.0f);
    EXPECT_EQ(engine->GetTriangleCount(), 1u);
    EXPECT_EQ(Device()->draws()[0].state.Get(render::RenderState::Lighting), 1u);  // always lit
}

struct sREFUSED_CASE {
    const char* what;
    const char* body;
    bool loads;
};

TEST_F(AnimatedMeshes, LoadFailuresTable) {
    const sREFUSED_CASE cases[] = {
        {"bone naming no frame",
         "Frame F { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; XSkinMeshHeader { 1; 1; 1; }"
         " SkinWeights { \"Nobody\"; 1; 0; 1.0; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; } } }",
         false},
        {"animation of an unknown frame", "Frame F { } Frame G { } Animation { {G} {F} }", false},
        {"rotation keys", "Frame F { } Animation { {F} AnimationKey { 0; 1; 0; 4; 1;0;0;0;;; } }", false},
        {"two key blocks",
         "Frame F { } Animation { {F} AnimationKey { 4; 1; 0; 16; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;; }"
         " AnimationKey { 4; 1; 0; 16; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;; } }",
         false},
        {"mesh without faces is skipped", "Frame F { Mesh { 1; 0;0;0;; 0; ; } }", true},
        {"malformed text", "Frame F { Frame ", false},
    };
    for (const sREFUSED_CASE& c : cases) {
        WriteText("case.x", XText(c.body));
        cTavik_ANIMATED_MESH* loaded = engine->LoadAnimatedMesh("case");
        EXPECT_EQ(loaded != nullptr, c.loads) << c.what;
        delete loaded;
        EXPECT_EQ(engine->animatedMeshCount, 1u) << c.what;
    }
}

TEST_F(AnimatedMeshes, EveryCutOfTheModelFileIsRefusedOrLoads) {
    const std::string whole = XText(kStripModel);
    for (size_t keep = 0; keep < whole.size(); keep += 5) {
        WriteText("cut.x", whole.substr(0, keep));
        delete engine->LoadAnimatedMesh("cut");  // either way: no crash, nothing left behind
        ASSERT_EQ(engine->animatedMeshCount, 1u) << keep;
    }
}

TEST_F(AnimatedMeshes, TextureNamePrefixesChooseThePattern) {
    struct sCASE {
        const char* file;  // as written in the .x file
        const char* name;  // material texture name
        int pattern;       // default pattern
    } cases[] = {
        {"#leaf.tga", "#leaf", 2},
        {"_glass.dds", "_glass", 1},
        {"bark", "bark", 0},
        {"maps\\\\#fern.big.tga", "#fern", 2},
    };
    for (const sCASE& c : cases) {
        engine_test::WriteTga(std::string(c.name) + ".tga", 2, 2, [](int, int) { return 0xFFFFFFFFu; });
        WriteText("tex.x", XText(std::string("Frame F { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;"
                                             " MeshMaterialList { 1; 1; 0; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;;"
                                             " TextureFilename { \"") +
                                 c.file + "\"; } } } } }"));
        cTavik_ANIMATED_MESH* loaded = engine->LoadAnimatedMesh("tex");
        ASSERT_NE(loaded, nullptr) << c.file;
        const sTavik_MESH_CONTAINER* container = loaded->GetModel()->root->firstChild->containers[0].get();
        const sTavik_MATERIAL_ENTRY& material = engine->materials[container->materials[0]];
        EXPECT_STREQ(material.names[0], c.name) << c.file;
        EXPECT_EQ(material.pattern, engine->patterns[engine->defaultPatterns[c.pattern]]) << c.file;
        delete loaded;
    }
}

TEST_F(AnimatedMeshes, PlayRulesAndCrossFadeSequence) {
    EXPECT_FALSE(instance->PlayAnimation(0, 0.5f, -1));  // the current one
    EXPECT_FALSE(instance->PlayAnimation(-1, 0.5f, -1));
    EXPECT_FALSE(instance->PlayAnimation(4, 0.5f, -1));
    ASSERT_TRUE(instance->PlayAnimation(1, 0.5f, 1));
    EXPECT_EQ(instance->GetBlendFactor(), 0.0f);
    EXPECT_TRUE(instance->PlayAnimation(2, 0.25f, 3));  // queued
    EXPECT_TRUE(instance->PlayAnimation(3, 0.25f, 3));  // replaces the queued one
    EXPECT_EQ(instance->GetQueuedAnimation(), 3);
    const float factors[] = {0.25f, 0.5f, 0.75f};
    for (float factor : factors) {
        Frame(0.125f);
        EXPECT_EQ(instance->GetBlendFactor(), factor);
        EXPECT_TRUE(instance->IsBlending());
        EXPECT_EQ(instance->GetAnimation(), 1);
    }
    Frame(0.125f);  // the fade completes and the queued animation starts, endless
    EXPECT_EQ(instance->GetAnimation(), 3);
    EXPECT_EQ(instance->GetBlendFactor(), 0.0f);
    EXPECT_EQ(instance->GetQueuedAnimation(), -1);
    // A blend time at or below 0 switches at once.
    EXPECT_TRUE(instance->PlayAnimation(0, -1.0f, 2));
    EXPECT_EQ(instance->GetBlendFactor(), 1.0f);
    EXPECT_EQ(instance->GetCurrentTime(), 0.0);
}

TEST_F(AnimatedMeshes, PlayingEndsAfterTheLoopsAndTheEmptyTrackDoesNotHoldIt) {
    ASSERT_TRUE(instance->PlayAnimation(2, 0.0f, 1));
    Frame(0.5f);
    EXPECT_TRUE(instance->IsPlaying());  // Root's keyless track does not count
    Frame(0.6f);
    EXPECT_FALSE(instance->IsPlaying());
    EXPECT_TRUE(instance->Restart());
    Frame(0.1f);
    EXPECT_TRUE(instance->IsPlaying());
    // Loop count 0: the last pose at once, not playing. An animation lacking tracks samples
    // the tracks it has.
    ASSERT_TRUE(instance->PlayAnimation(3, 0.0f, 0));
    Frame(0.0f);
    EXPECT_FALSE(instance->IsPlaying());
    // A speed of 0 stops the clock but not a cross-fade.
    instance->SetSpeed(0.0f);
    ASSERT_TRUE(instance->PlayAnimation(1, 0.5f, -1));
    Frame(0.25f);
    EXPECT_EQ(instance->GetCurrentTime(), 0.0);
    EXPECT_EQ(instance->GetBlendFactor(), 0.5f);
}

TEST_F(AnimatedMeshes, TimesRunWhileCulledAndFadesOnlyWhileDrawn) {
    ASSERT_TRUE(instance->PlayAnimation(1, 0.5f, -1));
    instance->SetPosition(cLomar_VECTOR3(0, 0, -50));  // behind the camera
    Frame(0.25f);
    EXPECT_EQ(instance->GetCurrentTime(), 0.25);
    EXPECT_EQ(instance->GetBlendFactor(), 0.0f);
    engine->activeCamera = nullptr;  // no camera: clocks run, nothing is drawn
    engine->animationStep = 0.25f;
    engine->DrawAnimatedMeshes();
    EXPECT_EQ(instance->GetCurrentTime(), 0.5);
}

TEST_F(AnimatedMeshes, BoneAttachments) {
    cTavik_SCENE_OBJECT carried(SCENE_OBJECT_MESH_INSTANCE);
    const cLomar_VECTOR3 offset(1, 0, 0), none(0, 0, 0);
    EXPECT_FALSE(instance->Attach("Nobody", 0, &carried, &offset, &none, 2.0f));
    EXPECT_FALSE(instance->Attach("Upper", 5, &carried, &offset, &none, 2.0f));
    EXPECT_FALSE(instance->Attach("Upper", -1, &carried, &offset, &none, 2.0f));
    ASSERT_TRUE(instance->Attach("Upper", 1, &carried, &offset, &none, 2.0f));
    ASSERT_TRUE(instance->Attach("Lower", 2, nullptr, &offset, &none, 1.0f));  // skipped when placing
    ASSERT_TRUE(instance->PlayAnimation(2, 0.0f, -1));
    Frame(0.1f);
    // Upper bent: its right axis is +y, its joint at (0, 1, 10); one unit along the right axis.
    cLomar_VECTOR3 position, right;
    carried.GetPosition(&position);
    carried.GetRight(&right);
    EXPECT_NEAR(position.x, 0.0f, 1e-5);
    EXPECT_NEAR(position.y, 2.0f, 1e-5);
    EXPECT_NEAR(position.z, 10.0f, 1e-5);
    EXPECT_NEAR(right.y, 1.0f, 1e-5);
    EXPECT_EQ(carried.GetScale(), 2.0f);
    instance->Detach(1);
    EXPECT_EQ(instance->GetAttachment(1).frame, nullptr);
    EXPECT_EQ(instance->GetAttachment(1).object, &carried);
    EXPECT_EQ(instance->GetAttachment(1).scale, 2.0f);
    EXPECT_STREQ(instance->GetAttachment(1).boneName, "");
}

}  // namespace
