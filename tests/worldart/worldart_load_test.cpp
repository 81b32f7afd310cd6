// Every generated model, animation, effect, texture and sound loads through the engine and the
// sound manager as the world loads them, with the sizes the level designers build against.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <iterator>

#include "foundation/app/sound_manager.h"
#include "graphics/engine/animated_mesh.h"
#include "graphics/engine/animated_mesh_instance.h"
#include "graphics/engine/mesh.h"
#include "platform/render/adapter.h"
#include "platform/system/message_capture.h"
#include "tests/worldart/worldart_fixture.h"
#include "tools/worldart/music.h"
#include "tools/worldart/params.h"
#include "tools/worldart/sounds.h"
#include "tools/worldart/textures.h"

namespace {

using worldart_test::Names;

// The art is generated at most once per program before any engine exists. Each test then gets a
// fresh engine on null rendering, set up as the world sets it up.
class WorldArtLoad : public ::testing::Test {
protected:
    void SetUp() override {
        worldart_test::GenerateOnce();
        render::SetNullRendering(true);
        engine = cTavik_ENGINE::Create(nullptr, nullptr, false, 640, 480, 32, false);
        ASSERT_NE(engine, nullptr);
        worldart_test::SetUpLikeTheWorld(engine);
    }
    void TearDown() override {
        delete engine;
        render::SetNullRendering(false);
    }
    // Box of a loaded static mesh in world units.
    static void Box(cTavik_MESH* mesh, float low[3], float high[3]) {
        std::fill(low, low + 3, FLT_MAX);
        std::fill(high, high + 3, -FLT_MAX);
        d3dx::Mesh* d = mesh->GetD3dxMesh();
        for (uint32_t v = 0; v < d->GetNumVertices(); ++v) {
            const d3dx::Vector3 p = d->Position(v);
            const float c[3] = {p.x, p.y, p.z};
            for (int i = 0; i < 3; ++i) low[i] = std::min(low[i], c[i]), high[i] = std::max(high[i], c[i]);
        }
    }

    platform::cMessageCapture boxes;
    cTavik_ENGINE* engine = nullptr;
};

TEST_F(WorldArtLoad, EveryStaticModelLoadsWithItsTextures) {
    const std::vector<std::string> animated = Names("gfx", ".ani");
    int loaded = 0;
    for (const std::string& name : Names("gfx", ".x")) {
        // A .x file whose base name also exists as .ani belongs to an animated model and is
        // skipped. binary_search works here because Names returns a sorted list.
        if (std::binary_search(animated.begin(), animated.end(), name)) continue;
        cTavik_MESH* mesh = engine->LoadMesh(("gfx\\" + name + ".x").c_str(), 0);
        ASSERT_NE(mesh, nullptr) << name;
        EXPECT_GT(mesh->GetD3dxMesh()->GetNumFaces(), 0u) << name;
        ++loaded;
    }
    EXPECT_GT(loaded, 80);
    // Every message box the loads raised is counted as a failure.
    for (const auto& box : boxes.GetBoxes()) ADD_FAILURE() << box.text;
}

// Sizes and origins the level files rely on: x, y, z extent and the top (or bottom) at y = 0.
TEST_F(WorldArtLoad, ModelsHaveTheirCatalogueSizes) {
    // A size of 0 skips that axis. When topAtZero is false the bottom must be at y = 0 instead,
    // and the centring check in x is loosened from 0.02 to 0.6.
    const struct {
        const char* name;
        float x, y, z;
        bool topAtZero;  // else the bottom stands on y = 0 (a bridge's posts stand above its planks)
    } cases[] = {
        {"block_meadow_2x2", 2, 0.95f, 2, true},
        {"block_snow_6x6", 6, 1.79f, 6, true},
        {"block_easter_1x1", 1, 0.74f, 1, true},
        {"ice_4x4", 4, 1.37f, 4, true},
        {"plank_1x1", 1, 0.25f, 1, true},
        {"wall_stone", 2, 3, 2, true},
        {"wall_hedge", 2, 2, 2, true},
        {"pillar_stone", 1.344f, 4, 1.344f, true},
        {"lift_wood", 2, 0.3f, 2, true},
        {"raft", 2.1f, 0.36f, 2.4f, true},
        {"spring", 1.2f, 0.5f, 1.2f, true},
        {"tree_oak", 0, 0, 0, false},
        {"house", 0, 4.4f, 0, false},
        {"snowman", 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        // Unlike the loop above, the name is passed without the .x extension.
        cTavik_MESH* mesh = engine->LoadMesh((std::string("gfx\\") + c.name).c_str(), 0);
        ASSERT_NE(mesh, nullptr) << c.name;
        float low[3], high[3];
        Box(mesh, low, high);
        const float size[3] = {c.x, c.y, c.z};
        for (int i = 0; i < 3; ++i) {
            if (size[i] > 0) {
                EXPECT_NEAR(high[i] - low[i], size[i], 0.03f) << c.name << " axis " << i;
            }
        }
        EXPECT_NEAR(c.topAtZero ? high[1] : low[1], 0.0f, 0.02f) << c.name;
        // A box centred in x has low[0] close to -high[0]; for example, -1 and 1 sum to 0.
        EXPECT_NEAR(low[0] + high[0], 0.0f, c.topAtZero ? 0.02f : 0.6f) << c.name << " is centred in x";
    }
}

TEST_F(WorldArtLoad, AnimatedModelsCarryTheirClips) {
    const struct {
        const char* name;
        int clips;
    } cases[] = {{"hase_000", 9}, {"osterhase_000", 9}, {"beetle", 2},  {"wasp", 1},
                 {"fox", 1},      {"shooter", 2},       {"hedgehog", 2}};
    for (const auto& c : cases) {
        cTavik_ANIMATED_MESH* mesh = engine->LoadAnimatedMesh((std::string("gfx\\") + c.name + ".ani").c_str());
        ASSERT_NE(mesh, nullptr) << c.name;
        EXPECT_GE(mesh->GetAnimationCount(), c.clips) << c.name;
        EXPECT_GT(mesh->GetMaxBoneCount(), 0u) << c.name;
        int trackFrames = 0;
        // Animated frames form a linked list. Every clip must have exactly one track per animated
        // frame, and every track at least two keys.
        for (sTavik_FRAME* f = mesh->GetModel()->animatedFrames; f != nullptr; f = f->nextAnimated) ++trackFrames;
        for (int a = 0; a < mesh->GetAnimationCount(); ++a) {
            const sTavik_ANIMATION* animation = mesh->GetAnimations()->Get(a);
            EXPECT_EQ(int(animation->tracks.size()), trackFrames) << c.name << " clip " << a;
            for (const auto& track : animation->tracks) EXPECT_GE(track.keys.size(), 2u);
        }
    }
    for (const auto& box : boxes.GetBoxes()) ADD_FAILURE() << box.text;
}

// Skinned hero vertices after one drawn frame of an animation, at scale 1 at the origin.
class HeroPoses : public WorldArtLoad {
protected:
    std::vector<d3dx::Vector3> Posed(int animation, float seconds) {
        cTavik_ANIMATED_MESH* hero = engine->LoadAnimatedMesh("gfx\\hase_000.ani");
        EXPECT_NE(hero, nullptr);
        if (hero == nullptr) return {};
        cTavik_ANIMATED_MESH_INSTANCE* instance = hero->CreateInstance();
        instance->SetPosition(cLomar_VECTOR3(0, 0, 0));
        // The second and third arguments are passed as the world passes them; only the clip index
        // and the step vary between calls.
        instance->PlayAnimation(animation, 0.0f, -1);
        // The camera stands 300 units back at height 50, looking at the hero. The far plane and
        // fog are pushed out to 5000.
        engine->GetCamera()->SetPositionXYZ(0, 50, -300);
        engine->GetCamera()->LookAtXYZ(0, 50, 0);
        engine->GetCamera()->SetFar(5000);
        engine->SetFog(0, 4000, 5000);
        engine->BeginFrame();
        // The step is set inside the frame before RenderScene. The one drawn frame advances the
        // clip by `seconds`, and the skinned positions are then read from the container meshes.
        engine->animationStep = seconds;
        engine->RenderScene();
        engine->EndFrame();
        std::vector<d3dx::Vector3> out;
        // This is a depth-first walk with an explicit stack that pushes each frame's first child
        // and next sibling, so every frame's containers are visited.
        std::vector<sTavik_FRAME*> frames{hero->GetModel()->root.get()};
        while (!frames.empty()) {
            sTavik_FRAME* f = frames.back();
            frames.pop_back();
            for (auto& container : f->containers)
                for (uint32_t v = 0; v < container->mesh->GetNumVertices(); ++v)
                    out.push_back(container->mesh->Position(v));
            if (f->firstChild) frames.push_back(f->firstChild.get());
            if (f->sibling) frames.push_back(f->sibling.get());
        }
        // The vertices are already copied into `out`, so the model can be deleted before
        // returning.
        delete hero;
        return out;
    }
    // The highest y among vertices beyond |x| > 17 (the hands and arms).
    static float HandHeight(const std::vector<d3dx::Vector3>& v) {
        float top = -1e9f;
        for (const auto& p : v)
            if (std::fabs(p.x) > 17) top = std::max(top, p.y);
        return top;
    }
};

TEST_F(HeroPoses, TracksDriveTheirOwnBones) {
    // Standing (breathe), the hands hang at the sides; the jump raises the arms over the head,
    // which only happens when each track reaches the bone it was written for.
    const std::vector<d3dx::Vector3> standing = Posed(6, 0.1f), jumping = Posed(2, 0.1f);
    // Clip 6 is breathing and clip 2 is the jump. The hands must stay below 56 when standing and
    // rise above 62 when jumping.
    ASSERT_FALSE(standing.empty());
    EXPECT_LT(HandHeight(standing), 56.0f);
    EXPECT_GT(HandHeight(jumping), 62.0f);
    // The feet stay on the ground while breathing.
    float lowest = 1e9f;
    for (const auto& p : standing) lowest = std::min(lowest, p.y);
    EXPECT_NEAR(lowest, 0.0f, 2.0f);
}

TEST_F(WorldArtLoad, EveryParticleDescriptionLoads) {
    const std::vector<std::string> effects = Names("effects", ".txt");
    // These effects must exist by name. The list from Names is sorted, as binary_search requires.
    for (const char* needed : {"star_miracle_y", "hurt", "goal_sparkle", "smoke"})
        EXPECT_TRUE(std::binary_search(effects.begin(), effects.end(), needed)) << needed;
    for (const std::string& name : effects) {
        cTavik_PARTICLE_SYSTEM* system = engine->LoadParticleSystem(("effects\\" + name + ".txt").c_str());
        ASSERT_NE(system, nullptr) << name;
        const sTavik_PARTICLE_DESC& d = system->GetDescription();
        EXPECT_GT(d.particleLifetime, 0.0f) << name;
        EXPECT_LE(d.firstFrame, d.lastFrame) << name;
        // The last frame must be below 64 because the atlas was set up as 8 by 8 cells in
        // SetUpLikeTheWorld.
        EXPECT_LT(d.lastFrame, 64) << name;
        EXPECT_NE(d.startColor >> 24, 0u) << name << " starts visible";
    }
}

TEST(WorldArtAtlas, CellNineteenIsASoftDot) {
    worldart::Record recipe;
    recipe.words = {"effects", "effects", "256", "86"};
    std::string error;
    worldart::Image atlas = worldart::PaintTexture(recipe, &error);
    ASSERT_EQ(atlas.width, 256) << error;
    // A 256-pixel atlas of 8 by 8 cells has 32-pixel cells. Cell 19 sits in column 19 % 8 = 3 and
    // row 19 / 8 = 2, so x0 = 96 and y0 = 64, and its centre is at (112, 80).
    const int x0 = 19 % 8 * 32, y0 = 19 / 8 * 32;
    // Starting above any possible alpha makes the first comparison always pass. The loop then
    // walks right from the centre, and alpha must never rise.
    float previous = 2;
    for (int r = 0; r < 16; ++r) {  // from the centre to the edge the alpha falls steadily
        float a = atlas.At(x0 + 16 + r, y0 + 16).a;
        EXPECT_LE(a, previous + 1e-6f);
        previous = a;
    }
    EXPECT_GT(atlas.At(x0 + 16, y0 + 16).a, 0.95f);
    EXPECT_EQ(atlas.At(x0, y0).a, 0.0f);
}

TEST(WorldArtSounds, TheSoundListLoadsEveryWave) {
    worldart_test::GenerateOnce();
    platform::cMessageCapture boxes;
    CreateSoundManager(nullptr, 1000, 64);
    cOrlen_SOUND_MANAGER* sound = cOrlen_SOUND_MANAGER::GetInstance();
    ASSERT_NE(sound, nullptr);
    // A clean load shows no message box.
    sound->LoadSoundList("sfx.txt");
    EXPECT_TRUE(boxes.GetBoxes().empty());
    // A 2D entry has range 0, so a positional play of it is never heard; 3D entries are.
    const cLomar_VECTOR3 here(0, 0, 0);
    for (int slot : {0, 6}) {
        // Play2D must return a handle of at least 0, while Play3D of the same slot returns -1.
        EXPECT_GE(sound->Play2D(slot, 127, 0), 0) << slot;
        EXPECT_EQ(sound->Play3D(slot, here, false), -1) << slot << " is a 2D sound";
    }
    for (int slot : {1, 2, 3, 5, 13, 14, 16, 17, 20, 21, 23, 24})
        EXPECT_GE(sound->Play3D(slot, here, false), 0) << slot << " is a positional sound";
    // The manager is a global instance, so it is destroyed here so that other tests do not see it.
    DestroySoundManager();
}

TEST(WorldArtGenerator, SameSourcesGiveTheSameBytes) {
    worldart_test::GenerateOnce();
    std::string error;
    // A second run writes into "again". Each of its files is compared with the file at the same
    // relative path in the working folder, where GenerateOnce wrote the first run.
    ASSERT_TRUE(worldart::GenerateWorldArt(WORLD_DATA, "again", &error)) << error;
    int compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("again")) {
        if (!entry.is_regular_file()) continue;
        const auto relative = std::filesystem::relative(entry.path(), "again");
        std::ifstream a(entry.path(), std::ios::binary), b(relative, std::ios::binary);
        std::string bytesA{std::istreambuf_iterator<char>(a), {}}, bytesB{std::istreambuf_iterator<char>(b), {}};
        EXPECT_TRUE(bytesA == bytesB) << relative;
        ++compared;
    }
    // At least 151 files must have been compared, so that an empty second run cannot pass.
    EXPECT_GT(compared, 150);
}

TEST(WorldArtMusic, TheSongFillsEveryBarWithoutClipping) {
    worldart::ParamFile score;
    std::string error;
    ASSERT_TRUE(score.Load(std::string(WORLD_DATA) + "/music.txt", &error)) << error;
    const std::vector<float> samples = worldart::RenderMusic(score, &error);
    // One step is a quarter of a beat. For example, tempo 120 gives 60 / 120 / 4 = 0.125 s, so a
    // 16-step bar lasts 2 s and holds 2 times kMusicRate frames.
    const float stepSeconds = 60.0f / score.Number("tempo") / 4;
    const size_t barFrames = size_t(16 * stepSeconds * worldart::kMusicRate);
    // The first word of the song record is the keyword "song" itself, so every remaining word is
    // one bar.
    const size_t bars = score.Find("song")->words.size() - 1;
    // The total is checked as two samples per frame, and each bar's peak must be audible (above
    // 0.2) but below 1, so it does not clip.
    ASSERT_EQ(samples.size(), barFrames * bars * 2) << error;
    for (size_t b = 0; b < bars; ++b) {
        float peak = 0;
        for (size_t i = b * barFrames * 2; i < (b + 1) * barFrames * 2; ++i)
            peak = std::max(peak, std::fabs(samples[i]));
        EXPECT_GT(peak, 0.2f) << "bar " << b;
        EXPECT_LT(peak, 1.0f) << "bar " << b;
    }
}

TEST(WorldArtMusic, AScoreNamingAMissingBarIsRefused) {
    worldart::ParamFile score;
    worldart::Record line;
    // The smallest score: one voice, a part A that names a bar called "nothing" which is never
    // defined, and a song that plays A.
    line.words = {"voice", "lead", "pulse", "0.01", "0.1", "0.5", "0.1", "0.3", "0"};
    score.records.push_back(line);
    line.words = {"part", "A", "nothing"};
    score.records.push_back(line);
    line.words = {"song", "A"};
    score.records.push_back(line);
    std::string error;
    // Rendering yields no samples, and the error must name the missing bar.
    EXPECT_TRUE(worldart::RenderMusic(score, &error).empty());
    EXPECT_NE(error.find("nothing"), std::string::npos) << error;
}

TEST(WorldArtGenerator, BadRecipeLinesAreReportedWithTheirLine) {
    const struct {
        std::vector<std::string> words;
        bool texture;  // else a sound line
    } cases[] = {
        {{"odd", "marble", "64", "1", "ffffff", "000000"}, true},    // unknown kind
        {{"huge", "paint", "4096", "1", "ffffff", "000000"}, true},  // size out of range
        {{"7", "3D", "odd", "1", "20", "whistle", "0.5"}, false},    // unknown recipe
        {{"7", "3D", "long", "1", "20", "chime", "60"}, false},      // a minute of sound
    };
    for (const auto& c : cases) {
        worldart::Record line;
        line.words = c.words;
        line.line = 12;
        std::string error;
        if (c.texture) {
            // A refused texture has width 0, and a refused sound is an empty sample list.
            EXPECT_EQ(worldart::PaintTexture(line, &error).width, 0) << c.words[0];
        } else {
            EXPECT_TRUE(worldart::Synthesize(line, &error).empty()) << c.words[0];
        }
        EXPECT_NE(error.find("line 12"), std::string::npos) << error;
    }
}

TEST(WorldArtGenerator, MissingSourcesAreReported) {
    std::string error;
    // With no source folder, generation fails, and the error must name themes.txt.
    EXPECT_FALSE(worldart::GenerateWorldArt("no-such-folder", "nowhere", &error));
    EXPECT_NE(error.find("themes.txt"), std::string::npos) << error;
}

}  // namespace
