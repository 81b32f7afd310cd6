// The terrain with its levels of detail against full detail (SetLodFactor(0)), side by side in
// one run:
// - triangles per frame in the crack view (512 x 512 cells, strong relief, 800 x 600 on the GL
//   device) and on a flyover of a 1024 x 1024-cell terrain; goals: at most 50 % and 20 % of full
//   detail;
// - the flyover's frame time; goal: at most 60 % of full detail;
// - module refills and tile loads per frame with a still camera after warm-up; goal: 0;
// - CPU time of visibility plus submission per frame on the null device; goal: under 1 ms.
// The ratios are reported by the last benchmark, "Ratios".
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "environment/terrain.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"
#include "platform/render/null_device.h"
#include "tests/environment/fuzz/fuzz_environment_files.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

struct sRESULT {
    double triangles = 0.0, seconds = 0.0;
};
std::map<std::string, sRESULT> results;

float Relief(int x, int z) {
    return 260.0f * std::sin(float(x) * 0.09f) * std::cos(float(z) * 0.07f) + 120.0f * std::sin(float(x + z) * 0.23f);
}

// An engine (GL in a hidden window, or the null device) with the environment files in a scratch
// folder, and a terrain of `cells` x `cells` cells of size `cellSize` with the relief above.
class cBENCH_WORLD {
public:
    cBENCH_WORLD(bool gl, int cells, float cellSize) {
        std::filesystem::create_directories("bench_environment");
        std::filesystem::current_path("bench_environment");
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        render::SetNullRendering(!gl);
        if (gl) {
            SDL_Init(SDL_INIT_VIDEO);
            window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            engine = cTavik_ENGINE::Create(window, nullptr, false, kWidth, kHeight, 0, false);
            WriteFiles();
        } else {
            engine = environment_fuzz::CreateEngineWithFiles();
        }
        sTavik_TERRAIN_PARAMS params{cellSize, 0.0f, cells, cells};
        terrain = engine->CreateTerrain(&params);
        for (int z = 0; z < terrain->GetVerticesDeep(); ++z)
            for (int x = 0; x < terrain->GetVerticesAcross(); ++x) terrain->GetCell(x, z)->height = Relief(x, z);
        terrain->ComputeHeightBounds();
        terrain->ComputeHorizons();
        engine->SetFog(0xFFC8D8F0u, 4000.0f, 10000.0f);
    }
    ~cBENCH_WORLD() {
        delete engine;
        if (window) SDL_DestroyWindow(window);
        if (window) SDL_Quit();
        std::filesystem::current_path("..");
    }
    void Frame() {
        engine->BeginFrame();
        engine->RenderScene();
        engine->EndFrame();
    }
    void Look(float x, float y, float z, float tx, float ty, float tz) {
        engine->GetCamera()->SetPositionXYZ(x, y, z);
        engine->GetCamera()->LookAtXYZ(tx, ty, tz);
    }

    SDL_Window* window = nullptr;
    cTavik_ENGINE* engine = nullptr;
    cTavik_TERRAIN* terrain = nullptr;

private:
    static void WriteFiles() {
        // The null-device helper writes the same files; here only the files, the engine is ours.
        for (const char* name : {"grey_debug.tga", "terrain_depth.tga", "overlay_depth.tga", "grass.tga", "rock.tga",
                                 "far.tga", "sand.tga", "envmap.tga", "vegetation.tga", "vegetation_palette.tga"})
            environment_fuzz::WriteTexture(name);
        for (int i = 0; i < 32; ++i)
            environment_fuzz::WriteTexture("bump" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".tga");
        environment_fuzz::WriteText("terrain_types.txt", environment_fuzz::TERRAIN_TYPES);
        environment_fuzz::WriteText("terrain_param.txt", environment_fuzz::TERRAIN_PARAM);
        environment_fuzz::WriteText("water_01.txt", environment_fuzz::WATER);
        environment_fuzz::WriteText("vegetation.txt", environment_fuzz::VEGETATION);
    }
};

void Record(benchmark::State& state, const std::string& name, double triangles, double frames) {
    state.counters["triangles"] = triangles / frames;
    results[name].triangles = triangles / frames;
}

// The crack proof's view: 65 degrees down over the relief, levels 1 to 4 under factor 2.5.
void BM_CrackView(benchmark::State& state) {
    const bool full = state.range(0) == 0;
    cBENCH_WORLD world(true, 512, 16.0f);
    world.terrain->SetLodFactor(full ? 0.0f : 2.5f);
    world.Look(3800.0f, 1300.0f, 3000.0f, 3800.0f, 0.0f, 3606.0f);
    world.Frame();
    double triangles = 0.0, frames = 0.0;
    for (auto _ : state) {
        world.Frame();
        triangles += world.engine->GetTriangleCount();
        frames += 1.0;
    }
    Record(state, full ? "crack_full" : "crack_lod", triangles, frames);
}
BENCHMARK(BM_CrackView)->Arg(1)->Arg(0)->Iterations(4)->Unit(benchmark::kMillisecond);

// A low flight across a 1024 x 1024-cell terrain, one step per frame.
void BM_Flyover(benchmark::State& state) {
    const bool full = state.range(0) == 0;
    cBENCH_WORLD world(true, 1024, 8.0f);
    world.terrain->SetLodFactor(full ? 0.0f : 1.15f);
    double triangles = 0.0, frames = 0.0;
    float x = 500.0f;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        world.Look(x, 500.0f, 600.0f, x + 300.0f, 200.0f, 2500.0f);
        world.Frame();
        triangles += world.engine->GetTriangleCount();
        frames += 1.0;
        x += 40.0f;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    Record(state, full ? "flyover_full" : "flyover_lod", triangles, frames);
    results[full ? "flyover_full" : "flyover_lod"].seconds = elapsed.count() / frames;
}
BENCHMARK(BM_Flyover)->Arg(1)->Arg(0)->Iterations(8)->Unit(benchmark::kMillisecond);

// A still camera after warm-up: refills and tile loads per frame.
void BM_StillCamera(benchmark::State& state) {
    cBENCH_WORLD world(true, 512, 16.0f);
    world.Look(3800.0f, 1300.0f, 3000.0f, 3800.0f, 0.0f, 3606.0f);
    for (int i = 0; i < 3; ++i) world.Frame();
    double loads = 0.0, frames = 0.0;
    for (auto _ : state) {
        world.Frame();
        loads += world.terrain->GetModuleFillsThisFrame() + world.terrain->GetTileLoadsThisFrame();
        frames += 1.0;
    }
    state.counters["refills_per_frame"] = loads / frames;
}
BENCHMARK(BM_StillCamera)->Iterations(4)->Unit(benchmark::kMillisecond);

// Visibility and submission on the null device: what the terrain itself costs the CPU per frame.
void BM_VisibilityAndSubmission(benchmark::State& state) {
    cBENCH_WORLD world(false, 512, 16.0f);
    world.Look(3800.0f, 1300.0f, 3000.0f, 3800.0f, 0.0f, 3606.0f);
    world.engine->GetCamera()->Update();
    world.terrain->UpdateVisibility(false);
    for (auto _ : state) {
        world.terrain->UpdateVisibility(false);
        world.terrain->Render();
    }
}
BENCHMARK(BM_VisibilityAndSubmission)->Unit(benchmark::kMicrosecond);

void BM_Ratios(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(results.size());
    auto ratio = [](const char* a, const char* b) {
        return results[b].triangles > 0.0 ? results[a].triangles / results[b].triangles : 0.0;
    };
    state.counters["crack_triangles_lod_to_full"] = ratio("crack_lod", "crack_full");
    state.counters["flyover_triangles_lod_to_full"] = ratio("flyover_lod", "flyover_full");
    const double fullTime = results["flyover_full"].seconds;
    state.counters["flyover_time_lod_to_full"] = fullTime > 0.0 ? results["flyover_lod"].seconds / fullTime : 0.0;
}
BENCHMARK(BM_Ratios)->Iterations(1);

}  // namespace
