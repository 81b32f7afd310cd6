// Any bytes as a .x model and its "ANI" animations through the engine's animated-mesh loader
// (on the recording null device), then every animation played on an instance for a few frames.
// Input: 2 bytes little-endian length L, L bytes of the .x file, the rest the ANI file.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "graphics/engine/animated_mesh.h"
#include "graphics/engine/animated_mesh_instance.h"
#include "graphics/engine/engine.h"
#include "platform/render/adapter.h"
#include "tests/fuzz/fuzz_capture.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

cTavik_ENGINE* engine = nullptr;

void DrawFrame() {
    engine->BeginFrame();
    engine->animationStep = 0.25f;
    engine->RenderScene();
    engine->EndFrame();
}

void PlayEveryAnimation(cTavik_ANIMATED_MESH& mesh) {
    cTavik_ANIMATED_MESH_INSTANCE* instance = mesh.CreateInstance();
    instance->SetPosition(cLomar_VECTOR3(0, 0, 10));
    DrawFrame();
    for (int i = 0; i < mesh.GetAnimationCount() && i < 8; ++i) {
        instance->PlayAnimation(i, i % 2 == 0 ? 0.0f : 0.3f, 1);
        DrawFrame();
        DrawFrame();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    render::SetNullRendering(true);
    engine = cTavik_ENGINE::Create(nullptr, nullptr, false, 320, 240, 32, false);
    if (engine == nullptr) __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t xSize = std::min<size_t>(data[0] | (data[1] << 8), size - 2);
    fuzz::WriteInputFile("fuzz.x", data + 2, xSize);
    fuzz::WriteInputFile("fuzz.ani", data + 2 + xSize, size - 2 - xSize);
    fuzz::RunCaptured([] {
        // Deleting the mesh takes it out of the engine's table, also when a fatal error ends the case.
        const std::unique_ptr<cTavik_ANIMATED_MESH> mesh(engine->LoadAnimatedMesh("fuzz"));
        if (mesh != nullptr) PlayEveryAnimation(*mesh);
    });
    return 0;
}
