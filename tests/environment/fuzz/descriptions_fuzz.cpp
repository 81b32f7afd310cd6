// Any bytes as one of the environment's description files (the first byte chooses): terrain
// types, terrain light parameters, water, vegetation.
#include <cstdint>

#include "environment/terrain.h"
#include "environment/vegetation.h"
#include "environment/water.h"
#include "tests/environment/fuzz/fuzz_environment_files.h"
#include "tests/fuzz/fuzz_capture.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

// Created once in LLVMFuzzerInitialize and shared by every input.
cTavik_ENGINE* engine = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine = environment_fuzz::CreateEngineWithFiles();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the file, and the remaining bytes become its contents.
    const int kind = data[0] % 4;
    const char* names[4] = {"terrain_types.txt", "terrain_param.txt", "fuzz_water.txt", "fuzz_plants.txt"};
    fuzz::WriteInputFile(names[kind], data + 1, size - 1);
    fuzz::RunCaptured([&] {
        if (kind == 2) {
            // Kind 2 only creates and deletes a water; no terrain is built for it.
            delete engine->CreateWater(names[kind]);
            return;
        }
        sTavik_TERRAIN_PARAMS params{2.0f, 0.0f, 32, 32};
        cTavik_TERRAIN* terrain = engine->CreateTerrain(&params);
        if (terrain == nullptr) return;
        if (kind == 1) terrain->LoadLightParameters();
        if (kind == 3) terrain->GetVegetation()->LoadPlantFile(names[kind]);
    });
    // Runs after every input: the terrain is deleted and the two shared terrain files are written
    // back, because kinds 0 and 1 overwrote them and the next input must start from the defaults.
    delete engine->terrain;
    environment_fuzz::WriteText("terrain_types.txt", environment_fuzz::TERRAIN_TYPES);
    environment_fuzz::WriteText("terrain_param.txt", environment_fuzz::TERRAIN_PARAM);
    return 0;
}
