// The engine's per-frame paths against the same work given to the render device directly, on the
// GL device (llvmpipe) at 640x480, in frames per second:
// - 8000 billboards and 128 screen quads per frame (engine: queue, project, cull, batch; device:
//   the same quads, already in screen space, drawn in the same 256- and 64-quad batches);
// - a full render queue of 30000 objects under 64 materials (engine: Add and Draw; device: the
//   objects drawn in the same order with each material applied once; hand-written GL: the same
//   draws, one texture per material, each object's vertices read from the object and streamed
//   through a ring).
// Goal: the engine's overhead under 10 %, and the device at 0.9 of hand-written GL or better. The
// ratios of the frame times are printed after the table.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/engine/hand_gl_queue.h"
#include "foundation/base/bitmap.h"
#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/render_pattern.h"
#include "graphics/engine/render_queue.h"
#include "graphics/engine/scene_object.h"
#include "platform/render/device.h"
#include "platform/render/resources.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kBillboards = 8000, kScreenQuads = 128;
constexpr int kQueueObjects = 30000, kQueueMaterials = 64;

// One engine on a hidden GL window for the whole program, with a few small textures.
class cBENCH_ENGINE {
public:
    cBENCH_ENGINE() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_Init(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        engine = cTavik_ENGINE::Create(window, nullptr, false, kWidth, kHeight, 0, false);
        std::filesystem::create_directories("bench_maps");
        engine->SetTextureDirectory("bench_maps");
        for (int m = 0; m < kQueueMaterials; ++m) materials.push_back(MakeMaterial(m));
    }
    ~cBENCH_ENGINE() {
        delete engine;
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
    int MakeMaterial(int n) {
        std::string name = "tex" + std::to_string(n);
        cLomar_BITMAP bitmap(8, 8, BITMAP_FORMAT_ARGB);
        for (int i = 0; i < 64; ++i)
            reinterpret_cast<uint32_t*>(bitmap.GetPixels())[i] = 0xFF000000u | uint32_t(n * 0x030507);
        bitmap.SaveTGA(("bench_maps/" + name + ".tga").c_str());
        char names[4][128] = {};
        std::snprintf(names[0], sizeof(names[0]), "%s", name.c_str());
        return engine->CreateDefaultMaterial(n % 3, names);
    }

    SDL_Window* window = nullptr;
    cTavik_ENGINE* engine = nullptr;
    std::vector<int> materials;
};

cBENCH_ENGINE& Bench() {
    static cBENCH_ENGINE bench;
    return bench;
}

cLomar_VECTOR3 BillboardPosition(int i) {
    return {float(i % 100) * 0.4f - 20.0f, float((i / 100) % 80) * 0.3f - 12.0f, 30.0f + float(i % 7)};
}

void SetFps(benchmark::State& state) {
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EngineSprites(benchmark::State& state) {
    cTavik_ENGINE* engine = Bench().engine;
    const std::vector<int>& materials = Bench().materials;
    std::vector<cLomar_VECTOR3> positions;
    for (int i = 0; i < kBillboards; ++i) positions.push_back(BillboardPosition(i));
    for (auto _ : state) {
        engine->BeginFrame();
        for (int i = 0; i < kBillboards; ++i)
            engine->QueueSquareBillboard(materials[i / 2000], &positions[size_t(i)], 0.3f, 0xFFFFFFFF);
        for (int q = 0; q < kScreenQuads; ++q)
            engine->QueueScreenQuad(materials[4 + q / 64], float(q % 16) * 40.0f, float(q / 16) * 30.0f, 30, 20,
                                    0xFFFFFFFF);
        engine->RenderScene();
        engine->EndFrame();
    }
    SetFps(state);
}

// The same quads, in screen space already, in the same batches through one device buffer.
void BM_DeviceSprites(benchmark::State& state) {
    cTavik_ENGINE* engine = Bench().engine;
    render::Device* device = engine->GetDevice();
    const std::vector<int>& materials = Bench().materials;
    cTavik_CAMERA* camera = engine->GetCamera();
    camera->Update();
    std::vector<sTavik_SCREEN_VERTEX> billboards, quads;
    for (int i = 0; i < kBillboards; ++i) {
        cLomar_VECTOR3 p = BillboardPosition(i);
        float s[4];
        camera->Project(&p, s);
        float h = s[3] * 0.3f * camera->GetHalfHeight() * camera->GetNear();
        const sTavik_SCREEN_VERTEX v[4] = {{s[0] - h, s[1] - h, s[2], s[3], 0xFFFFFFFF, 0, 0},
                                           {s[0] + h, s[1] - h, s[2], s[3], 0xFFFFFFFF, 1, 0},
                                           {s[0] + h, s[1] + h, s[2], s[3], 0xFFFFFFFF, 1, 1},
                                           {s[0] - h, s[1] + h, s[2], s[3], 0xFFFFFFFF, 0, 1}};
        billboards.insert(billboards.end(), v, v + 4);
    }
    for (int q = 0; q < kScreenQuads; ++q) {
        float x = float(q % 16) * 40.0f, y = float(q / 16) * 30.0f;
        const sTavik_SCREEN_VERTEX v[4] = {{x, y, 0.1f, 0.1f, 0xFFFFFFFF, 0, 0},
                                           {x + 30, y, 0.1f, 0.1f, 0xFFFFFFFF, 1, 0},
                                           {x + 30, y + 20, 0.1f, 0.1f, 0xFFFFFFFF, 1, 1},
                                           {x, y + 20, 0.1f, 0.1f, 0xFFFFFFFF, 0, 1}};
        quads.insert(quads.end(), v, v + 4);
    }
    cTavik_VERTEX_BUFFER* buffer = engine->billboardBuffer;
    auto drawBatches = [&](const std::vector<sTavik_SCREEN_VERTEX>& vertices, int perBatch, int perMaterial,
                           int firstMaterial) {
        int total = int(vertices.size() / 4);
        for (int first = 0; first < total; first += perBatch) {
            void* v = nullptr;
            uint16_t* unused = nullptr;
            buffer->Lock(&v, &unused);
            std::memcpy(v, &vertices[size_t(first) * 4], size_t(perBatch) * 4 * sizeof(sTavik_SCREEN_VERTEX));
            buffer->Unlock();
            buffer->SetMaterial(materials[size_t(firstMaterial + first / perMaterial)]);
            buffer->Draw(uint32_t(perBatch * 2));
        }
    };
    for (auto _ : state) {
        device->Clear(0, nullptr, render::clear::ZBuffer, 0, 1.0f, 0);
        device->BeginScene();
        drawBatches(billboards, 250, 2000, 0);  // batches that end at the material changes, as the engine's do
        drawBatches(quads, 64, 64, 4);
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    SetFps(state);
}

// A small screen-space triangle per object.
class cBENCH_OBJECT : public cTavik_SCENE_OBJECT {
public:
    explicit cBENCH_OBJECT(int i) : cTavik_SCENE_OBJECT(SCENE_OBJECT_MESH_INSTANCE) {
        float x = float(i % 200) * 3.2f, y = float(i / 200) * 3.2f;
        vertices[0] = {x, y, 0.5f, 1.0f, 0xFFFFFFFF, 0, 0};
        vertices[1] = {x + 3, y, 0.5f, 1.0f, 0xFFFFFFFF, 1, 0};
        vertices[2] = {x, y + 3, 0.5f, 1.0f, 0xFFFFFFFF, 0, 1};
    }
    void Render(int) override {
        render::Device* device = cTavik_ENGINE::Get()->GetDevice();
        device->SetVertexShader(render::fvf::kScreenVertex);
        device->DrawPrimitiveUP(render::PrimitiveType::TriangleList, 1, vertices, sizeof(sTavik_SCREEN_VERTEX));
    }
    const sTavik_SCREEN_VERTEX* Vertices() const { return vertices; }

private:
    sTavik_SCREEN_VERTEX vertices[3];
};

std::vector<std::unique_ptr<cBENCH_OBJECT>>& QueueObjects() {
    static std::vector<std::unique_ptr<cBENCH_OBJECT>> objects = [] {
        std::vector<std::unique_ptr<cBENCH_OBJECT>> list;
        for (int i = 0; i < kQueueObjects; ++i) list.push_back(std::make_unique<cBENCH_OBJECT>(i));
        return list;
    }();
    return objects;
}

void BM_EngineRenderQueue(benchmark::State& state) {
    cTavik_ENGINE* engine = Bench().engine;
    const std::vector<int>& materials = Bench().materials;
    std::vector<std::unique_ptr<cBENCH_OBJECT>>& objects = QueueObjects();
    for (auto _ : state) {
        engine->BeginFrame();
        for (int i = 0; i < kQueueObjects; ++i)
            engine->renderQueue->Add(materials[size_t(i % kQueueMaterials)], objects[size_t(i)].get());
        engine->renderQueue->Draw();
        engine->RenderScene();
        engine->EndFrame();
    }
    state.counters["entries"] = double(kQueueObjects);
    SetFps(state);
}

void BM_DeviceRenderQueue(benchmark::State& state) {
    cTavik_ENGINE* engine = Bench().engine;
    render::Device* device = engine->GetDevice();
    const std::vector<int>& materials = Bench().materials;
    std::vector<std::unique_ptr<cBENCH_OBJECT>>& objects = QueueObjects();
    for (auto _ : state) {
        device->Clear(0, nullptr, render::clear::ZBuffer, 0, 1.0f, 0);
        device->BeginScene();
        for (int m = 0; m < kQueueMaterials; ++m) {
            const sTavik_MATERIAL_ENTRY& material = engine->materials[size_t(materials[size_t(m)])];
            material.pattern->Apply(device, &material);
            for (int i = m; i < kQueueObjects; i += kQueueMaterials) objects[size_t(i)]->Render(materials[size_t(m)]);
        }
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    engine->currentMaterial = -1;
    SetFps(state);
}

// The same draws in hand-written GL on a context of its own.
void BM_HandGlRenderQueue(benchmark::State& state) {
    Bench();  // SDL and the engine's context exist first, as for the other runs
    std::vector<const sTavik_SCREEN_VERTEX*> triangles;
    for (const auto& object : QueueObjects()) triangles.push_back(object->Vertices());
    cHAND_GL_QUEUE hand(kWidth, kHeight, kQueueMaterials);
    for (auto _ : state) hand.DrawFrame(triangles);
    SetFps(state);
}

BENCHMARK(BM_EngineSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeviceSprites)->Unit(benchmark::kMillisecond);
// The three render-queue runs repeat in a random interleaving (see main), so that a spell of load
// from elsewhere on the machine falls on all of them alike; the ratios take each one's fastest
// repetition, the one least disturbed.
constexpr int kQueueRepetitions = 9;
double Fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }
void RepeatQueueRuns(benchmark::internal::Benchmark* run) {
    run->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(kQueueRepetitions)->ComputeStatistics("min", Fastest);
}

BENCHMARK(BM_EngineRenderQueue)->Apply(RepeatQueueRuns);
BENCHMARK(BM_DeviceRenderQueue)->Apply(RepeatQueueRuns);
BENCHMARK(BM_HandGlRenderQueue)->Apply(RepeatQueueRuns);

// The console table, then the ratios of the frame times of the pairs the goals compare.
class cRATIO_REPORTER : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Single runs, or the fastest of repetitions.
            const std::string& aggregate = run.aggregate_name;
            if (run.error_occurred || (!aggregate.empty() && aggregate != "min")) continue;
            wall[run.run_name.function_name] = run.GetAdjustedRealTime();
            cpu[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Frame time over frame time, by the clock and by the calling thread's processor time (the
    // draw overhead itself, whatever else the machine is running).
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("%-60s %8s %8s\n", "ratio of frame times", "wall", "cpu");
        Ratio("engine / device, sprites", "BM_EngineSprites", "BM_DeviceSprites");
        Ratio("engine / device, render queue (goal <= 1.1)", "BM_EngineRenderQueue", "BM_DeviceRenderQueue");
        Ratio("hand-written GL / device, render queue (goal >= 0.9)", "BM_HandGlRenderQueue", "BM_DeviceRenderQueue");
    }

private:
    void Ratio(const char* what, const std::string& a, const std::string& b) {
        if (wall.count(a) == 0 || wall.count(b) == 0 || wall[b] <= 0 || cpu[b] <= 0) return;
        std::printf("%-60s %8.3f %8.3f\n", what, wall[a] / wall[b], cpu[a] / cpu[b]);
    }
    std::map<std::string, double> wall, cpu;  // frame time of each benchmark, in its display unit
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);  // a later flag of the caller's wins
    argc = int(arguments.size());
    arguments.push_back(nullptr);
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    cRATIO_REPORTER reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
