// The world's CPU work for one frame on the recording null device: the world update (elements,
// hero, push-out, stars and snow, camera controller), the engine camera, the visibility of the
// static sectors and the engine's frame (render queue submission), in a heavy level of our own:
// 2400 static platforms, 40 lifts, 300 bonuses, 60 walkers and 20 shooters around a running hero.
// Goal: under 2 ms per frame beside the 16.7 ms of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/world/world.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"
#include "platform/render/adapter.h"
#include "platform/system/message_capture.h"

namespace {

void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(name).parent_path());
    std::ofstream(name, std::ios::binary) << text;
}

// A box of 2 x 1 x 2 units (file units at mesh scale 0.01), its top at y = 0.
const char BOX[] =
    "xof 0302txt 0032\nMesh { 8; -100;0;-100;, -100;0;100;, 100;0;100;, 100;0;-100;, -100;-100;-100;, "
    "-100;-100;100;, 100;-100;100;, 100;-100;-100;; 6; 4;0,1,2,3;, 4;7,6,5,4;, 4;0,4,5,1;, 4;1,5,6,2;, "
    "4;2,6,7,3;, 4;3,7,4,0;; }\n";
const char FIGURE[] =
    "xof 0302txt 0032\nFrame Root { Mesh { 4; -50;0;0;, 50;0;0;, 50;150;0;, -50;150;0;; 1; 4;0,1,2,3;; } }\n";

void WriteDataSet() {
    Write("bench_world/gfx/box.x", BOX);
    for (const char* name : {"himmel", "hase_000", "osterhase_000", "figure"}) {
        Write(std::string("bench_world/gfx/") + name + ".x", name[0] == 'h' && name[1] == 'i' ? BOX : FIGURE);
    }
    Write("bench_world/effects/star_miracle_y.txt", "Name \"star\" Particle_Lifetime 1");
    Write("bench_world/effects/hurt.txt", "Name \"hurt\" Particle_Lifetime 1");
    Write("bench_world/data/elements.txt",
          "ELEMENT \"Block\" FILE \"gfx\\box.x\" SCALING 1 TYPE RECTFORM RADIUS 1\n"
          "ELEMENT \"Lift\" FILE \"gfx\\box.x\" SCALING 1 TYPE ELEVATOR RADIUS 1 SPEED 2\n"
          "ELEMENT \"Coin\" FILE \"gfx\\box.x\" SCALING 0.3 TYPE BONUS RADIUS 0.3 MISC 0 1 VERTICALOFFSET 1\n"
          "ELEMENT \"Walker\" FILE \"gfx\\figure.ani\" SCALING 1 TYPE ENEMY RADIUS 0.6 SPEED 1.5\n"
          "ELEMENT \"Shot\" FILE \"gfx\\box.x\" SCALING 0.2 TYPE BULLET RADIUS 0.2 SPEED 8 RANGE 2 RANGEISLIFETIME\n"
          "ELEMENT \"Shooter\" FILE \"gfx\\figure.ani\" SCALING 1 TYPE ENEMY_SHOOT RADIUS 0.6 RANGE 15 MISC 0 1 "
          "MISC 1 0.2 CHILD \"Shot\"\n");
}

// The level: a 60 x 40 field of platforms 2 units apart, the moving parts scattered over it.
void PlaceLevel(cLEVEL& level) {
    auto place = [&](int type, float x, float y, float z, cLomar_VECTOR3 second) {
        level.SetCurrentType(type);
        const int index = level.AddInstance(cLomar_VECTOR3(x, y, z), 0);
        if (index >= 0) level.GetInstance(index).secondPosition = second;
    };
    for (int i = 0; i < 60; ++i) {
        for (int j = 0; j < 40; ++j)
            place(0, float(i) * 2.0f, 15.0f, float(j) * 2.0f - 40.0f,
                  {float(i) * 2.0f, 15.0f, float(j) * 2.0f - 40.0f});
    }
    for (int i = 0; i < 40; ++i) place(1, float(i) * 3.0f, 18.0f, 5.0f, {float(i) * 3.0f, 24.0f, 5.0f});
    for (int i = 0; i < 300; ++i) place(2, float(i % 60) * 2.0f, 15.0f, float(i / 60) * 4.0f - 20.0f, {});
    for (int i = 0; i < 60; ++i) place(3, float(i) * 2.0f, 15.0f, -30.0f, {float(i) * 2.0f, 15.0f, -30.0f});
    for (int i = 0; i < 20; ++i) place(5, float(i) * 6.0f, 15.0f, 30.0f, {float(i) * 6.0f, 15.0f, 30.0f});
}

class cBENCH_WORLD {
public:
    cBENCH_WORLD() {
        WriteDataSet();
        std::filesystem::current_path("bench_world");
        render::SetNullRendering(true);
        engine = cTavik_ENGINE::Create(nullptr, nullptr, false, 640, 480, 32, false);
        world = std::make_unique<cWORLD>(engine);
        world->Init();
        PlaceLevel(*world->GetLevel());
        std::filesystem::create_directories("levels");
        world->GetLevel()->SaveLevelFile("levels\\000.lvl");
        world->StartLevel(0, 1000.0f);
        world->GetPlayer()->SetInvulnerable(true);
    }
    ~cBENCH_WORLD() {
        world.reset();
        delete engine;
        std::filesystem::current_path("..");
    }
    // One 60 Hz frame as the game runs it, the hero running in circles.
    void Frame(int n) {
        const float dt = 1.0f / 60.0f;
        engine->animationStep = engine->frameTime = dt;
        world->GetLevel()->rayTests = 0;
        world->Update(dt, INPUT_FORWARD | (n % 240 < 120 ? INPUT_LEFT : 0), 0.0f);
        engine->GetCamera()->Update();
        world->GetLevel()->UpdateVisibility(engine->GetCamera(), WORLD_VISIBILITY_DISTANCE, false);
        engine->BeginFrame();
        engine->RenderScene();
        engine->EndFrame();
        if (world->IsPlayerDead() || world->GetPlayer()->GetPosition().y < 0.0f) world->StartLevel(0, 1000.0f);
    }

    platform::cMessageCapture boxes;  // missing textures are error boxes, recorded here
    cTavik_ENGINE* engine = nullptr;
    std::unique_ptr<cWORLD> world;
};

void BM_WorldFrame(benchmark::State& state) {
    cBENCH_WORLD bench;
    int n = 0;
    for (int i = 0; i < 60; ++i) bench.Frame(n++);
    for (auto _ : state) bench.Frame(n++);
    state.counters["instances"] = double(bench.world->GetLevel()->GetInstanceCount());
    state.counters["visible_sectors"] = double(bench.world->GetLevel()->GetVisibleSectors());
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMillisecond);

}  // namespace
