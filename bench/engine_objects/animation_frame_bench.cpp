// CPU time of one engine frame on the recording null device: 30 animated instances of a
// 2,000-vertex model skinned to 20 bones (sampled, skinned in software and drawn), and 511 live
// particles queued and drawn as billboards. The frame budget at 60 Hz is 16.7 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/engine/animated_mesh.h"
#include "graphics/engine/animated_mesh_instance.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/particle_emitter.h"
#include "graphics/engine/particle_system.h"
#include "platform/render/adapter.h"
#include "platform/system/message_capture.h"

namespace {

// The constants must keep kRows a multiple of kBones: with 200 rows and 20 bones each bone owns 10
// rows, so row r belongs to bone r / 10 (0..19).
constexpr int kBones = 20;
constexpr int kColumns = 10, kRows = 200;  // 2,000 vertices
constexpr int kRowsPerBone = kRows / kBones;
constexpr int kInstances = 30;
constexpr float kFrameBudgetMs = 16.7f;

// Sixteen comma-separated values of an identity 4x4 whose 14th entry, the y translation in the
// row-vector layout of .x matrices, is ty; Matrix(10) ends in "0,10,0,1".
std::string Matrix(float ty) {
    std::ostringstream text;
    text << "1,0,0,0,0,1,0,0,0,0,1,0,0," << ty << ",0,1";
    return text.str();
}

// Bones Bone0..Bone19 in a chain up the y axis, a grid of 10 x 200 vertices, each row weighted
// to its bone and the next, and one .x animation per bone.
std::string ModelText() {
    std::ostringstream x;
    x << "xof 0302txt 0032\nFrame Model {\n";
    // Every bone but Bone0 is placed 10 units above its parent, so Bone b rests at y = 10 * b,
    // level with its rows of vertices.
    for (int b = 0; b < kBones; ++b) {
        x << "Frame Bone" << b << " { FrameTransformMatrix { " << Matrix(b == 0 ? 0.0f : float(kRowsPerBone))
          << ";; }\n";
    }
    // All frames close only here, so each Bone b + 1 is nested in Bone b and the bones form one
    // chain.
    for (int b = 0; b < kBones; ++b) x << "}";
    // Vertex (c, r, 0) is written for each column and row; the last of the 2,000 ends with ";" and
    // every other with ",", as .x lists need.
    x << "\nMesh Skin { " << kColumns * kRows << ";";
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            x << c << ";" << r << ";0;" << (r == kRows - 1 && c == kColumns - 1 ? ";" : ",");
    // Each pair of neighbouring rows and columns makes a quad: 9 * 199 = 1,791 faces.
    const int quads = (kColumns - 1) * (kRows - 1);
    x << quads << ";";
    int written = 0;
    for (int r = 0; r + 1 < kRows; ++r)
        for (int c = 0; c + 1 < kColumns; ++c) {
            const int v = r * kColumns + c;
            // A face joins v, the vertex above it, that vertex's right neighbour and v + 1; the
            // last face closes the list with ";;".
            x << "4;" << v << "," << v + kColumns << "," << v + kColumns + 1 << "," << v + 1
              << (++written == quads ? ";;" : ";,");
        }
    // Up to 2 weights per vertex and per face, for the 20 bones.
    x << "XSkinMeshHeader { 2; 2; " << kBones << "; }\n";
    for (int b = 0; b < kBones; ++b) {
        std::vector<int> vertices;
        std::vector<float> weights;
        for (int r = 0; r < kRows; ++r) {
            const int bone = r / kRowsPerBone;
            // Row 13 gives bone 1 and f = 0.3, so Bone1 gets 0.7 and Bone2 gets 0.3.
            const float f = float(r % kRowsPerBone) / float(kRowsPerBone);
            float w = bone == b ? 1.0f - f : (bone + 1 == b ? f : 0.0f);
            // Zero weights are dropped: in row 10, f = 0, so Bone0's weight is 0 and only Bone1
            // lists that row, with weight 1.
            if (w <= 0.0f) continue;
            for (int c = 0; c < kColumns; ++c) vertices.push_back(r * kColumns + c), weights.push_back(w);
        }
        x << "SkinWeights { \"Bone" << b << "\"; " << vertices.size() << "; ";
        for (size_t i = 0; i < vertices.size(); ++i) x << vertices[i] << (i + 1 == vertices.size() ? ";" : ",");
        for (size_t i = 0; i < weights.size(); ++i) x << weights[i] << (i + 1 == weights.size() ? ";" : ",");
        // The offset matrix moves a vertex down by the bone's rest height 10 * b, into the bone's
        // own space.
        x << Matrix(-float(b * kRowsPerBone)) << ";; }\n";
    }
    x << "} }\nAnimationSet Sway {\n";
    for (int b = 0; b < kBones; ++b)
        x << "Animation { {Bone" << b << "} AnimationKey { 4; 1; 0; 16; " << Matrix(0) << ";;; } }\n";
    x << "}\n";
    return x.str();
}

// One animation: every bone swings about z over one second.
void WriteAnimations(const char* path) {
    std::vector<uint8_t> bytes;
    // Writes each 32-bit value low byte first.
    auto put = [&](int32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    };
    put(1);
    put(4);
    bytes.insert(bytes.end(), {'s', 'w', 'a', 'y'});
    put(kBones);
    for (int track = 0; track < kBones; ++track) {
        // Track 0 holds Bone19 and the last track holds Bone0.
        const int bone = kBones - 1 - track;  // tracks follow the track frames, newest first
        put(3);
        for (int k = 0; k < 3; ++k) {
            // Keys at times 0, 2400 and 4800 turn the bone by -0.08, 0.08 and -0.08 radians, so it
            // swings out and back.
            const float angle = (k == 1 ? 0.08f : -0.08f);
            const float c = std::cos(angle), s = std::sin(angle);
            // A rotation about z, plus the bone's rest offset of 10 (0 for Bone0), so the bone
            // turns while keeping its place in the chain.
            const float m[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, bone == 0 ? 0.0f : float(kRowsPerBone), 0, 1};
            const sTavik_ANIMATION_KEY key = MakeAnimationKey(uint32_t(k * 2400), m);
            // Keys are copied as raw struct bytes, so their layout follows sTavik_ANIMATION_KEY in
            // memory, unlike the header values written above.
            const auto* p = reinterpret_cast<const uint8_t*>(&key);
            bytes.insert(bytes.end(), p, p + sizeof key);
        }
    }
    FILE* file = std::fopen(path, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// Members are built in declaration order, so boxes exists before the engine is created and is
// destroyed after the destructor has deleted it.
struct sScene {
    platform::cMessageCapture boxes;
    cTavik_ENGINE* engine = nullptr;

    sScene(bool animated, bool particles) {
        std::filesystem::create_directories("bench_engine_objects");
        // The working directory is changed for the whole process; the model files are written
        // there, and the destructor goes back with "..".
        std::filesystem::current_path("bench_engine_objects");
        // Null rendering is switched on before Create, so the engine is built on the null device.
        render::SetNullRendering(true);
        engine = cTavik_ENGINE::Create(nullptr, nullptr, false, 1024, 768, 32, false);
        if (animated) AddModels();
        if (particles) AddParticles();
    }
    ~sScene() {
        delete engine;
        std::filesystem::current_path("..");
    }
    void AddModels() {
        const std::string text = ModelText();
        FILE* file = std::fopen("tower.x", "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        WriteAnimations("tower.ani");
        engine->SetMeshScale(0.01f);
        cTavik_ANIMATED_MESH* mesh = engine->LoadAnimatedMesh("tower");
        // If the load fails, no instances are made and the benchmark times frames without them.
        for (int i = 0; mesh != nullptr && i < kInstances; ++i) {
            cTavik_ANIMATED_MESH_INSTANCE* instance = mesh->CreateInstance();
            // Instances sit on a 6 x 5 grid spaced 40 apart: x runs from -100 to 100 and y from
            // -100 to 60, at z 600.
            instance->SetPosition(cLomar_VECTOR3(float(i % 6) * 40.0f - 100.0f, float(i / 6) * 40.0f - 100.0f, 600.0f));
            // Speeds run from 1.00 to 1.29, so the instances do not move in step.
            instance->SetSpeed(1.0f + 0.01f * float(i));
        }
    }
    void AddParticles() {
        sTavik_PARTICLE_DESC desc{};
        desc.particleLifetime = 1000.0f;
        desc.startColor = 0xFFFFFFFF;
        desc.endColor = 0x00FF8000;
        desc.startSize = 1.0f;
        desc.endSize = 0.2f;
        desc.directionSpread = 1.0f;
        cTavik_PARTICLE_SYSTEM* system = engine->CloneParticleSystem(&desc);
        const cLomar_VECTOR3 at(0, 0, 60), speed(0, 0.5f, 0);
        system->SetDirection(&speed);
        system->CreateEmitter(&at);
        // The 520 steps are run before timing, so the timed frames draw an established particle
        // population.
        for (int i = 0; i < 520; ++i) system->Update(0.001f);
        engine->ClearBillboards();  // filling queued no frame
    }
    void Frame() {
        engine->BeginFrame();
        engine->RenderScene();
        engine->EndFrame();
        // The fixed step is set after each frame, so every later frame advances the animations by
        // 1/60 whatever the measured time.
        engine->animationStep = 1.0f / 60.0f;
    }
};

void RunFrames(benchmark::State& state, bool animated, bool particles) {
    // The scene is built outside the timed loop, so writing, loading and warm-up are not timed.
    sScene scene(animated, particles);
    for (auto _ : state) scene.Frame();
    state.counters["frame_budget_ms"] = kFrameBudgetMs;
    // Reports how many objects the engine holds, which shows whether the model loaded.
    state.counters["animated_objects"] = scene.engine->GetObjectCount();
}

void BM_AnimatedInstances(benchmark::State& state) { RunFrames(state, true, false); }
void BM_Particles511(benchmark::State& state) { RunFrames(state, false, true); }
void BM_AnimatedAndParticles(benchmark::State& state) { RunFrames(state, true, true); }
void BM_EmptyFrame(benchmark::State& state) { RunFrames(state, false, false); }

// Registered first as the baseline cost of a frame with nothing in it.
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimatedInstances)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Particles511)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimatedAndParticles)->Unit(benchmark::kMillisecond);

}  // namespace
