// Any bytes as a particle description file.
#include <cstdint>

#include "graphics/engine/particle_description.h"
#include "tests/fuzz/fuzz_capture.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInputFile("effect.txt", data, size);
    fuzz::RunCaptured([&] {
        sTavik_PARTICLE_DESC desc;
        // An empty file counts as missing.
        if (!ReadParticleDescription("effect.txt", &desc) && size != 0) __builtin_trap();
        // The name is a C string of its field.
        if (desc.name[sizeof desc.name - 1] != '\0') __builtin_trap();
    });
    return 0;
}
