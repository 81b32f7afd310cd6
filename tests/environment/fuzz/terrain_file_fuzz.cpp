// Any bytes as a terrain file through the engine's LoadTerrain; what loads is saved and must
// load again.
#include <cstdint>
#include <cstring>

#include "environment/terrain.h"
#include "tests/environment/fuzz/fuzz_environment_files.h"
#include "tests/fuzz/fuzz_capture.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

cTavik_ENGINE* engine = nullptr;
constexpr int32_t MAX_FUZZ_SIDE = 96;  // cells: keeps each case small

// True when the first chunk asks for a terrain larger than the fuzz run builds.
bool TooLarge(const uint8_t* data, size_t size) {
    if (size < 20) return false;
    int32_t width, depth;
    std::memcpy(&width, data + 12, 4);
    std::memcpy(&depth, data + 16, 4);
    return width > MAX_FUZZ_SIDE || depth > MAX_FUZZ_SIDE;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine = environment_fuzz::CreateEngineWithFiles();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (TooLarge(data, size)) return 0;
    fuzz::WriteInputFile("input.ter", data, size);
    fuzz::RunCaptured([&] {
        cTavik_TERRAIN* terrain = engine->LoadTerrain("input.ter");
        if (terrain == nullptr) return;
        if (!terrain->SaveFile("again.ter")) __builtin_trap();
        cTavik_TERRAIN* again = engine->LoadTerrain("again.ter");
        if (again == nullptr) __builtin_trap();
        delete again;
    });
    delete engine->terrain;
    return 0;
}
