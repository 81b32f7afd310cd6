// Any bytes as "data\elements.txt" through the level's element-type reader and resource loading
// (on the recording null device), then one instance of every loaded type placed and updated.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "game/world/level.h"
#include "tests/fuzz/fuzz_capture.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/world/fuzz/fuzz_world_files.h"

namespace {
cTavik_ENGINE* engine = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine = world_fuzz::CreateEngineWithModels();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInputFile("elements.txt", data, size);
    fuzz::RunCaptured([] {
        const auto level = std::make_unique<cLEVEL>();
        if (!level->LoadElementTypes("elements.txt")) __builtin_trap();  // failures are fatal, never false
        for (uint32_t i = 0; i < level->GetTypeCount(); ++i) {
            level->SetCurrentType(static_cast<int>(i));
            const int index = level->AddInstance(cLomar_VECTOR3(float(i), 0.0f, 0.0f), static_cast<int>(i));
            if (index >= 0) level->GetInstance(index).secondPosition = cLomar_VECTOR3(float(i), 3.0f, 4.0f);
        }
        level->BuildSectors();
        level->CountBonuses();
        level->ResetInstances();
        for (int frame = 0; frame < 4; ++frame) level->Update(0.25f, LEVEL_MODE_PLAY, cLomar_VECTOR3(1.0f, 0.5f, 1.0f));
    });
    return 0;
}
