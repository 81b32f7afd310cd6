// Particle description files, the shared pool, emission, effects and drawing as billboards.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "foundation/base/errors.h"
#include "foundation/base/random.h"
#include "graphics/engine/particle_emitter.h"
#include "graphics/engine/particle_system.h"
#include "tests/engine_objects/engine_fixture.h"

namespace {

using engine_test::EngineTest;
using engine_test::WriteText;

struct sKEYWORD_CASE {
    const char* text;
    std::function<bool(const sTavik_PARTICLE_DESC&)> check;
};

TEST(ParticleDescription, KeywordTable) {
    const sKEYWORD_CASE cases[] = {
        {"Name \"sparks\"", [](auto& d) { return std::strcmp(d.name, "sparks") == 0; }},
        {"animation 3", [](auto& d) { return d.animation; }},
        {"Animation 0", [](auto& d) { return !d.animation; }},
        {"Emmision_Speed 0.25", [](auto& d) { return d.emissionInterval == 0.25f; }},
        {"Particle_Lifetime 2.5", [](auto& d) { return d.particleLifetime == 2.5f; }},
        {"Lifetime_Randomize 0.5", [](auto& d) { return d.lifetimeRandomize == 0.5f; }},
        {"First_Frame 3 Last_Frame 7", [](auto& d) { return d.firstFrame == 3 && d.lastFrame == 7; }},
        {"Fadein_Time 0.1 Fadeout_Time 0.4", [](auto& d) { return d.fadeInTime == 0.1f && d.fadeOutTime == 0.4f; }},
        {"Start_Color_ARGB 255 255 0 0", [](auto& d) { return d.startColor == 0xFFFF0000u; }},
        {"End_Color_ARGB 0 1 2 259", [](auto& d) { return d.endColor == 0x00010203u; }},  // low bytes
        {"Start_Size 1.5 End_Size 0.5", [](auto& d) { return d.startSize == 1.5f && d.endSize == 0.5f; }},
        {"Init_Dir_Theta 0.75", [](auto& d) { return d.directionSpread == 0.75f; }},
        {"Gravitation 0 -9.8 1",
         [](auto& d) { return d.gravityX == 1.0f && d.gravityY == -9.8f && d.gravityZ == 0.0f; }},
        {"Emission_Speed 4 Lifetime 3",
         [](auto& d) { return d.emissionInterval == 0.0f && d.particleLifetime == 0.0f; }},
        {"Unknown words 12 are skipped Start_Size 2", [](auto& d) { return d.startSize == 2.0f; }},
        {"Start_Size 2 ; End_Size 3", [](auto& d) { return d.startSize == 2.0f && d.endSize == 0.0f; }},  // ';' ends it
        {"Name \"abcdefghijklmnopqrstuvwxyz0123456789\" End_Size 4",
         [](auto& d) { return std::strcmp(d.name, "abcdefghijklmnopqrstuvwxyz01234") == 0 && d.endSize == 4.0f; }},
        {"Name \"abcdefghijklmnopqrstuvwxyz01234\" End_Size 5",
         [](auto& d) { return std::strlen(d.name) == 31 && d.endSize == 5.0f; }},
        {"Name \"abcdefghijklmnopqrstuvwxyz012\" End_Size 6 Start_Size 7",  // 29 characters: nothing skipped
         [](auto& d) { return std::strlen(d.name) == 29 && d.endSize == 6.0f && d.startSize == 7.0f; }},
    };
    for (const sKEYWORD_CASE& c : cases) {
        WriteText("case.txt", c.text);
        sTavik_PARTICLE_DESC desc;
        ASSERT_TRUE(ReadParticleDescription("case.txt", &desc)) << c.text;
        EXPECT_TRUE(c.check(desc)) << c.text;
    }
}

TEST(ParticleDescription, MissingFileFailsQuietlyAndLeavesALogLine) {
    platform::cMessageCapture boxes;
    std::remove("particles.log");
    SetLogFileName("particles.log");
    sTavik_PARTICLE_DESC desc;
    EXPECT_FALSE(ReadParticleDescription("no_such_effect.txt", &desc));
    SetLogFileName(nullptr);
    EXPECT_TRUE(boxes.GetBoxes().empty());
    std::ifstream log("particles.log", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "Particle description file not found: 'no_such_effect.txt'\r\n");
}

class Particles : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LomarSrand(7);
        std::memset(&desc, 0, sizeof desc);
        desc.particleLifetime = 1.0f;
        desc.startColor = 0xFFFFFFFF;
        desc.endColor = 0xFFFFFFFF;
        desc.startSize = desc.endSize = 1.0f;
        // The camera looks along +z from the origin; emitters stand in front of it.
        engine->SetFog(0, 0.0f, 1000.0f);
    }
    cTavik_PARTICLE_SYSTEM* Clone() { return engine->CloneParticleSystem(&desc); }

    sTavik_PARTICLE_DESC desc;
    const cLomar_VECTOR3 ahead{0.0f, 0.0f, 20.0f};
};

TEST_F(Particles, LoadingGoesThroughTheTable) {
    WriteText("smoke.txt", "Name \"smoke\" Particle_Lifetime 3");
    cTavik_PARTICLE_SYSTEM* smoke = engine->LoadParticleSystem("SMOKE.TXT");
    ASSERT_NE(smoke, nullptr);
    EXPECT_STREQ(smoke->GetDescription().name, "smoke");
    EXPECT_EQ(smoke->GetIndex(), 0);
    EXPECT_EQ(engine->particleSystemCount, 1u);
    EXPECT_FALSE(smoke->IsEffect());
    // A missing file: null, no box, the table unchanged.
    EXPECT_EQ(engine->LoadParticleSystem("nothing.txt"), nullptr);
    EXPECT_EQ(engine->particleSystemCount, 1u);
    EXPECT_TRUE(boxes.GetBoxes().empty());
}

TEST_F(Particles, PoolHolds511AndRefillsAsParticlesDie) {
    desc.emissionInterval = 0.0f;  // one particle every update
    desc.particleLifetime = 1000.0f;
    cTavik_PARTICLE_SYSTEM* system = Clone();
    system->CreateEmitter(&ahead);
    EXPECT_EQ(system->CountFreeParticles(), 511);
    for (int i = 0; i < 520; ++i) system->Update(0.001f);
    EXPECT_EQ(system->CountParticles(), 511);
    EXPECT_EQ(system->CountFreeParticles(), 0);
    // A second system finds the pool empty; deleting the first gives every entry back.
    cTavik_PARTICLE_SYSTEM* other = Clone();
    other->CreateEmitter(&ahead);
    other->Update(0.001f);
    EXPECT_EQ(other->CountParticles(), 0);
    delete system;
    EXPECT_EQ(other->CountFreeParticles(), 511);
    other->Update(0.001f);
    EXPECT_EQ(other->CountParticles(), 1);
}

TEST_F(Particles, ZeroLifetimeParticlesDieAtOnce) {
    desc.particleLifetime = 0.0f;
    cTavik_PARTICLE_SYSTEM* system = Clone();
    system->CreateEmitter(&ahead);
    engine->ClearBillboards();
    system->Update(0.0f);  // spawned with no life: freed before it is drawn
    EXPECT_EQ(system->CountParticles(), 0);
    EXPECT_EQ(engine->billboardCount, 0u);
}

TEST_F(Particles, SpawnTimingFollowsTheInterval) {
    desc.emissionInterval = 0.25f;
    cTavik_PARTICLE_SYSTEM* system = Clone();
    system->Update(0.1f);
    EXPECT_EQ(system->CountParticles(), 0);  // no emitter: no emission
    system->CreateEmitter(&ahead);
    const int expected[] = {1, 1, 1, 2, 2, 2};  // countdown 0, then 0.25 s per spawn at 0.1 s steps
    for (int count : expected) {
        system->Update(0.1f);
        EXPECT_EQ(system->CountParticles(), count);
    }
    // Particles live their lifetime: after 1 s more only the newest are left.
    for (int i = 0; i < 10; ++i) system->Update(0.1f);
    EXPECT_LE(system->CountParticles(), 5);
}

TEST_F(Particles, ParticlesFallByGravityAndAtlasCellsFollowTheFrame) {
    desc.gravityX = 1.0f;
    desc.gravityY = -9.8f;
    desc.animation = true;
    desc.firstFrame = 9;
    ASSERT_TRUE(cTavik_PARTICLE_SYSTEM::SetAtlas("", 8, 4));
    EXPECT_FALSE(cTavik_PARTICLE_SYSTEM::SetAtlas("", 0, 4));  // an empty atlas is refused
    cTavik_PARTICLE_SYSTEM* system = Clone();
    const cLomar_VECTOR3 up(0.0f, 2.0f, 0.0f);
    system->SetDirection(&up);
    system->CreateEmitter(&ahead);
    system->Update(0.5f);  // spawned, then moved by the velocity before this step
    const sTavik_PARTICLE* p = system->GetParticles();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->y, 1.0f);
    EXPECT_FLOAT_EQ(p->vy, 2.0f - 4.9f);
    EXPECT_FLOAT_EQ(p->vx, 0.5f);
    EXPECT_FLOAT_EQ(p->u0, 0.125f);
    EXPECT_FLOAT_EQ(p->u1, 0.25f);
    EXPECT_FLOAT_EQ(p->v0, 0.25f);
    EXPECT_FLOAT_EQ(p->v1, 0.5f);
}

TEST_F(Particles, FrameRangesAsWideAsTheIntegersDrawInsideThem) {
    ASSERT_TRUE(cTavik_PARTICLE_SYSTEM::SetAtlas("", 1, 1));
    desc.firstFrame = -2;
    desc.lastFrame = 2147483647;  // last - first + 1 does not fit an int
    cTavik_PARTICLE_SYSTEM* system = Clone();
    system->CreateEmitter(&ahead);
    for (int i = 0; i < 20; ++i) system->Update(0.001f);
    for (const sTavik_PARTICLE* p = system->GetParticles(); p != nullptr; p = p->next) {
        EXPECT_GE(p->v0, -2.0f);  // one cell per row: v0 is the frame
        EXPECT_LE(p->v0, -2.0f + 32767.0f);
    }
}

TEST_F(Particles, EffectsDeleteThemselvesAndDeleteParticleEffectsKeepsLoadedSystems) {
    desc.emissionInterval = 0.1f;
    cTavik_PARTICLE_SYSTEM* kind = Clone();
    const cLomar_VECTOR3 direction(0, 1, 0);
    ASSERT_TRUE(kind->SpawnEffect(&ahead, &direction, 0.3f));
    ASSERT_TRUE(kind->SpawnEffect(&ahead, &direction, 5.0f));
    ASSERT_EQ(engine->particleSystemCount, 3u);
    cTavik_PARTICLE_SYSTEM* shortEffect = engine->particleSystems[1];
    EXPECT_TRUE(shortEffect->IsEffect());
    cLomar_VECTOR3 where;
    shortEffect->GetEmitters()->GetPosition(&where);
    EXPECT_FLOAT_EQ(where.z, 20.0f);
    // The short effect emits for 0.3 s, then lives until its last particle has died.
    for (int i = 0; i < 10; ++i) engine->UpdateParticleSystems(), engine->animationStep = 0.1f;
    EXPECT_EQ(engine->particleSystemCount, 3u);
    for (int i = 0; i < 10; ++i) engine->UpdateParticleSystems();
    EXPECT_EQ(engine->particleSystemCount, 2u);
    // The still-emitting one goes with DeleteParticleEffects; its particles return to the pool.
    engine->DeleteParticleEffects();
    ASSERT_EQ(engine->particleSystemCount, 1u);
    EXPECT_EQ(engine->particleSystems[0], kind);
    EXPECT_EQ(kind->CountFreeParticles(), 511);
}

TEST_F(Particles, DrawnAsBillboardsWithColourAndFades) {
    desc.startColor = 0xFFFF0000;  // opaque red at birth
    desc.endColor = 0x000000FF;    // transparent blue at death
    desc.fadeInTime = 0.5f;
    desc.startSize = 2.0f;
    desc.endSize = 0.0f;
    cTavik_PARTICLE_SYSTEM* system = Clone();
    cTavik_PARTICLE_EMITTER* emitter = system->CreateEmitter(&ahead);
    emitter->SetScale(2.0f);
    engine->ClearBillboards();
    system->Update(0.25f);  // born, then 0.25 s old: life left 0.75
    ASSERT_EQ(engine->billboardCount, 1u);
    const sTavik_BILLBOARD& b = engine->billboards[0];
    EXPECT_FLOAT_EQ(b.width, (0.0f + 2.0f * 0.75f) * 2.0f);
    EXPECT_FLOAT_EQ(b.z, 20.0f);
    // Colour at t = 0.75 of the way back to birth: channel = end + ((start - end) x 192) >> 8.
    const uint32_t red = (0 + (255 * 192 >> 8)), blue = 255 + ((0 - 255) * 192 >> 8);
    EXPECT_EQ((b.color >> 16) & 0xFF, red);
    EXPECT_EQ(b.color & 0xFF, blue);
    // Alpha: 191 from the blend, x 0.5 of the fade-in (128/256), x the distance fade.
    const float fade = 1.0f - 400.0f / (0.4f * 1000.0f * 1000.0f);
    const uint32_t alpha = ((191u * 128u) >> 8) * uint32_t(int(fade * 256.0f)) >> 8;
    EXPECT_EQ(b.color >> 24, alpha);
    // Hidden emitters, particles beyond the fade distance and a missing camera queue nothing.
    engine->ClearBillboards();
    emitter->SetVisible(false);
    system->Update(0.0f);
    EXPECT_EQ(engine->billboardCount, 0u);
    emitter->SetVisible(true);
    engine->SetFog(0, 0.0f, 30.0f);  // fade reaches 0 at sqrt(0.4) x 30 = 19 units
    system->Update(0.0f);
    EXPECT_EQ(engine->billboardCount, 0u);
    engine->SetFog(0, 0.0f, 0.0f);
    system->Update(0.0f);
    EXPECT_EQ(engine->billboardCount, 0u);
    engine->SetFog(0, 0.0f, 1000.0f);
    engine->activeCamera = nullptr;
    system->Update(0.0f);
    EXPECT_EQ(engine->billboardCount, 0u);
}

}  // namespace
