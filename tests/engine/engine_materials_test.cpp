// Patterns and materials: the default programs, sharing, deletion and application.
#include <filesystem>
#include <string>

#include "graphics/engine/render_pattern.h"
#include "graphics/engine/scene_object.h"
#include "tests/engine/engine_fixture.h"

using namespace engine_test;
using namespace render;

namespace {

// Fixture that gives each material test an empty texture folder holding two 2x2 images: 'a' is
// opaque red and 'b' is opaque green. Materials can then be built by name with no other set-up.
class EngineMaterialTest : public NullEngineTest {
protected:
    void SetUp() override {
        NullEngineTest::SetUp();
        UseEmptyTextureDirectory(engine);
        // Names are passed to the engine without folder or extension, so 'a' and 'b' find these
        // files. No file is written for 'missing', which the Failures test relies on.
        WriteTga("maps/a.tga", 2, 2, 0xFFFF0000);
        WriteTga("maps/b.tga", 2, 2, 0xFF00FF00);
    }
    // Builds a name block and creates a material on default pattern number `pattern`. It returns
    // the entry index, which can be a shared existing entry, or -1 on failure; the tests check
    // this with ASSERT_GE.
    int Material(int pattern, const char* first = "a", const char* second = "") {
        sNAMES names(first, second);
        return engine->CreateDefaultMaterial(pattern, names.names);
    }
};

// Each of the four default patterns is checked by its name, stage count and blend mode. It is then
// checked by the colour operations that a material on it leaves on stages 0 to 2 of the device.
TEST_F(EngineMaterialTest, DefaultPatternPrograms) {
    struct Case {
        int pattern;
        const char* name;
        uint32_t stages, blend;
        uint32_t op0, op1, op2;  // colour operations of stages 0..2
    };
    // Operations past a pattern's stage count are Disable in every row. In texture blend, stage 1
    // blends the two textures by diffuse alpha and stage 2 modulates again.
    const Case cases[] = {
        {0, "default_solid", 1, PATTERN_SOLID, top::Modulate, top::Disable, top::Disable},
        {1, "default_alpha", 2, PATTERN_ALPHA, top::Modulate, top::Modulate, top::Disable},
        {2, "default_masked", 2, PATTERN_MASKED, top::Modulate, top::Modulate, top::Disable},
        {3, "default_textureblend", 3, PATTERN_SOLID, top::Modulate, top::BlendDiffuseAlpha, top::Modulate},
    };
    for (const Case& c : cases) {
        cTavik_RENDER_PATTERN* pattern = engine->patterns[engine->defaultPatterns[c.pattern]];
        EXPECT_STREQ(pattern->GetName(), c.name);
        EXPECT_EQ(pattern->GetStageCount(), c.stages);
        EXPECT_EQ(pattern->GetBlendMode(), c.blend);
        // Both textures exist, so creation must succeed for every pattern, including the one-stage
        // solid one that is given two names.
        int material = Material(c.pattern, "a", "b");
        ASSERT_GE(material, 0);
        engine->ApplyMaterial(material);
        const uint32_t ops[3] = {c.op0, c.op1, c.op2};
        for (uint32_t stage = 0; stage < 3; ++stage)
            EXPECT_EQ(StageStateOf(stage, StageState::ColorOp), ops[stage]) << c.name << " stage " << stage;
        // The alpha operation of the first stage past the pattern must be Disable: stage 1 for
        // solid, stage 2 for alpha and masked, and stage 3 for texture blend.
        EXPECT_EQ(StageStateOf(c.stages, StageState::AlphaOp), uint32_t(top::Disable)) << c.name;
    }
}

// Only the alpha pattern blends and turns z writes off. Alpha and masked both alpha-test under
// GreaterEqual, with references 6 and 180, so texels below those alphas are dropped.
TEST_F(EngineMaterialTest, BlendModesAndAlphaTestReferences) {
    struct Case {
        int pattern;
        uint32_t blend, alphaTest, alphaRef, zWrite;
    };
    // Fields run pattern, blend, alphaTest, alphaRef, zWrite. alphaRef is compared only where
    // alphaTest is 1.
    const Case cases[] = {{0, 0, 0, 0, 1}, {1, 1, 1, 6, 0}, {2, 0, 1, 180, 1}, {3, 0, 0, 0, 1}};
    for (const Case& c : cases) {
        engine->ApplyMaterial(Material(c.pattern));
        EXPECT_EQ(StateOf(RenderState::AlphaBlendEnable), c.blend) << c.pattern;
        EXPECT_EQ(StateOf(RenderState::AlphaTestEnable), c.alphaTest) << c.pattern;
        EXPECT_EQ(StateOf(RenderState::ZWriteEnable), c.zWrite) << c.pattern;
        if (c.alphaTest) {
            EXPECT_EQ(StateOf(RenderState::AlphaRef), c.alphaRef) << c.pattern;
            EXPECT_EQ(StateOf(RenderState::AlphaFunc), uint32_t(cmp::GreaterEqual));
        }
    }
}

// Flags given at load time must become sampler state when the material is applied. A later
// material loaded without flags must restore wrap addressing and linear filtering instead of
// keeping the previous stage state.
TEST_F(EngineMaterialTest, TextureFlagsClampAndPointWhereBound) {
    int texture = engine->LoadTexture("b", TEXFLAG_CLAMP | TEXFLAG_POINT);
    int material = engine->CreateMaterialFromTexture(0, texture);
    ASSERT_GE(material, 0);
    // The stored name reads "B" although "b" was loaded. This is what lets SharedByNamesInAnyCase
    // match names in any case.
    EXPECT_STREQ(engine->materials[material].names[0], "B");
    engine->ApplyMaterial(material);
    EXPECT_EQ(StageStateOf(0, StageState::AddressU), uint32_t(taddress::Clamp));
    EXPECT_EQ(StageStateOf(0, StageState::MinFilter), uint32_t(texf::Point));
    engine->ApplyMaterial(Material(0, "a"));
    EXPECT_EQ(StageStateOf(0, StageState::AddressU), uint32_t(taddress::Wrap));
    EXPECT_EQ(StageStateOf(0, StageState::MinFilter), uint32_t(texf::Linear));
}

// A material is matched by its pattern plus its names compared without case. The same names on
// another pattern make a new entry, yet both entries reuse the same two textures, hence counts of
// 2 and 2.
TEST_F(EngineMaterialTest, SharedByNamesInAnyCase) {
    int first = Material(1, "a", "b");
    EXPECT_EQ(Material(1, "A", "B"), first);
    EXPECT_NE(Material(2, "a", "b"), first);
    EXPECT_EQ(engine->GetMaterialCount(), 2u);
    EXPECT_EQ(engine->GetTextureCount(), 2u);
}

// An empty first name leaves texture slot -1. Applying such a material must not replace the
// texture already bound to stage 0.
TEST_F(EngineMaterialTest, EmptyNamesBindNothing) {
    int material = Material(0, "");
    ASSERT_GE(material, 0);
    EXPECT_EQ(engine->materials[material].textures[0], -1);
    // LoadTexture returns a table index. Its device texture is bound by hand so the test can see
    // whether ApplyMaterial replaces it.
    render::Texture* before = engine->textures[engine->LoadTexture("a", 0)].texture;
    engine->GetDevice()->SetTexture(0, before);
    engine->ApplyMaterial(material);
    render::Texture* bound = nullptr;
    engine->GetDevice()->GetTexture(0, &bound);
    EXPECT_EQ(bound, before);  // the texture bound before stays
    if (bound != nullptr) bound->Release();
}

// Trace: m0 = 0, m1 = 1, m2 = 2. Freeing 1 keeps the count at 3, and the next material reuses
// entry 1. Freeing the top entry 2 drops the count past the free entry 1 to 1. Deleting the
// distance material also unsets it.
TEST_F(EngineMaterialTest, DeletionAndReuse) {
    int m0 = Material(0, "a"), m1 = Material(0, "b"), m2 = Material(1, "a");
    EXPECT_EQ(engine->GetMaterialCount(), 3u);
    EXPECT_TRUE(engine->DeleteMaterial(m1));
    EXPECT_EQ(engine->GetMaterialCount(), 3u);
    EXPECT_EQ(Material(2, "b"), m1);  // the free entry is reused
    EXPECT_TRUE(engine->DeleteMaterial(m1));
    engine->SetDistanceMaterial(m2, 0.5f);
    EXPECT_TRUE(engine->DeleteMaterial(m2));
    EXPECT_EQ(engine->GetMaterialCount(), 1u);  // past every free entry below
    EXPECT_EQ(engine->distanceMaterial, -1);
    // Index 5 lies past the count and -1 lies below zero; both are refused.
    EXPECT_FALSE(engine->DeleteMaterial(5));
    EXPECT_FALSE(engine->DeleteMaterial(-1));
    EXPECT_TRUE(engine->DeleteMaterial(m0));
    EXPECT_EQ(engine->GetMaterialCount(), 0u);
}

TEST_F(EngineMaterialTest, ApplyingTheCurrentMaterialCountsOnce) {
    int material = Material(0);
    // Reset after the material is made so that only the two applies below are counted.
    engine->materialChangeCount = 0;
    // The second apply of the current material skips the device work, so the counter rises only
    // once.
    engine->ApplyMaterial(material);
    engine->ApplyMaterial(material);
    EXPECT_EQ(engine->GetMaterialChangeCount(), 1u);
}

// Applying -1 returns null, disables stage 0 and clears the current material.
TEST_F(EngineMaterialTest, NoMaterialDisablesTheStages) {
    int material = Material(0);
    engine->ApplyMaterial(material);
    EXPECT_EQ(engine->ApplyMaterial(-1), nullptr);
    EXPECT_EQ(StageStateOf(0, StageState::ColorOp), uint32_t(top::Disable));
    EXPECT_EQ(engine->currentMaterial, -1);
    engine->ApplyMaterial(material);
    // Deleting the current material also clears currentMaterial. Otherwise a new material in the
    // same entry could be skipped as already applied.
    engine->DeleteMaterial(material);
    EXPECT_EQ(engine->currentMaterial, -1);
    EXPECT_EQ(engine->ApplyMaterial(material), nullptr);  // freed
    // A new material in the same entry is applied in full.
    int again = Material(1);
    ASSERT_EQ(again, material);
    engine->ApplyMaterial(again);
    // Pattern 1 blends while pattern 0 did not, so reading 1 here proves the states were set anew.
    EXPECT_EQ(StateOf(RenderState::AlphaBlendEnable), 1u);
}

// Each failure must return -1 and leave no material. Four boxes come from three calls: default
// pattern 7 has no handle and reports -1, and a missing second texture reports the texture and
// then the material.
TEST_F(EngineMaterialTest, Failures) {
    sNAMES names("a");
    EXPECT_EQ(engine->CreateMaterial(99, names.names), -1);
    EXPECT_EQ(engine->CreateDefaultMaterial(7, names.names), -1);
    EXPECT_EQ(Material(0, "a", "missing"), -1);
    const auto& boxes = messages.GetBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_NE(boxes[0].text.find("Invalid material pattern handle: 99"), std::string::npos);
    EXPECT_NE(boxes[1].text.find("Invalid material pattern handle: -1"), std::string::npos);
    EXPECT_NE(boxes[2].text.find("Failed to create texture: 'missing'"), std::string::npos);
    EXPECT_NE(boxes[3].text.find("Failed to load material texture: 'a'"), std::string::npos);
    EXPECT_EQ(engine->GetMaterialCount(), 0u);
}

// Names live in fixed fields. An unterminated 128-character name makes creation fail and leaves
// the entry's name empty. A 100-character pattern name is cut to PATTERN_NAME_LENGTH - 1
// characters.
TEST_F(EngineMaterialTest, LongNamesAreCutInsideTheirFields) {
    sNAMES names;
    std::memset(names.names[0], 'x', sizeof(names.names[0]));  // no terminator in 128 characters
    EXPECT_EQ(engine->CreateDefaultMaterial(0, names.names), -1);
    EXPECT_EQ(std::strlen(engine->materials[0].names[0]), 0u);  // cleared after the failure
    cTavik_RENDER_PATTERN* pattern = engine->CreatePattern(std::string(100, 'p').c_str(), 1, PATTERN_SOLID);
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(std::strlen(pattern->GetName()), size_t(PATTERN_NAME_LENGTH - 1));
    // The pattern has one stage, so stage 1 is out of range. The error text carries the cut name.
    pattern->SetColorOp(1, top::Modulate, ta::Texture, ta::Diffuse);
    ASSERT_FALSE(messages.GetBoxes().empty());
    EXPECT_NE(messages.GetBoxes().back().text.find("Invalid stage 1 in pattern 'ppp"), std::string::npos);
}

// ApplyTextureFactors asks the object for a colour per source. The tinted object answers true only
// for source 0, and that colour must reach the TextureFactor state.
TEST_F(EngineMaterialTest, TextureFactorFromTheObject) {
    struct cTINTED : cTavik_SCENE_OBJECT {
        cTINTED() : cTavik_SCENE_OBJECT(SCENE_OBJECT_MESH_INSTANCE) {}
        bool GetFactorColor(int source, uint32_t* color) override {
            *color = 0xFF336699;
            return source == 0;
        }
    } tinted;
    cTavik_RENDER_PATTERN* alpha = engine->patterns[engine->defaultPatterns[1]];
    // Zeroed first so the expected value can only come from the object.
    engine->GetDevice()->SetRenderState(RenderState::TextureFactor, 0);
    alpha->ApplyTextureFactors(engine->GetDevice(), &tinted);
    EXPECT_EQ(StateOf(RenderState::TextureFactor), 0xFF336699u);
}

}  // namespace
