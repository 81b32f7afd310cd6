// Any bytes as the sound list "sfx.txt". The seeds name the fixture sounds "a.wav" (mono) and
// "b.wav" (stereo) written at start; other names are missing files.
#include <cstdint>
#include <vector>

#include "foundation/app/sound_manager.h"
#include "tests/fuzz/fuzz_capture.h"
#include "tests/fuzz/fuzz_files.h"
#include "tools/demo/wave_writer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::vector<int16_t> samples = {0, 1000, -1000, 2000, -2000, 0};
    if (!WriteWaveFile("a.wav", 1, 22050, samples) || !WriteWaveFile("b.wav", 2, 44100, samples)) __builtin_trap();
    CreateSoundManager(nullptr, 16, 4);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInputFile("sfx.txt", data, size);
    fuzz::RunCaptured([] { cOrlen_SOUND_MANAGER::GetInstance()->LoadSoundList("sfx.txt"); });
    return 0;
}
