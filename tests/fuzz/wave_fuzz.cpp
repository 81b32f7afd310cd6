// Any bytes as a WAV file: the chunk walk and format fields of the file image, then the same file
// loaded into a sound slot (conversion to the mixer's format) and played.
#include <cstdint>
#include <cstring>
#include <memory>

#include "foundation/app/sound_manager.h"
#include "foundation/app/wave.h"
#include "tests/fuzz/fuzz_capture.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

void ParseImage(const uint8_t* data, size_t size) {
    auto image = std::make_unique<uint8_t[]>(size);
    if (size != 0) std::memcpy(image.get(), data, size);
    cLomar_WAVE wave;
    if (!wave.Parse(std::move(image), uint32_t(size))) return;
    // The data chunk lies inside the image: every byte of it can be read.
    uint32_t sum = 0;
    for (uint32_t i = 0; i < wave.GetDataSize(); ++i) sum += wave.GetData()[i];
    volatile int64_t fields = int64_t(wave.GetChannels()) + wave.GetSampleRate() + wave.GetBitsPerSample() + sum;
    (void)fields;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CreateSoundManager(nullptr, 1, 2);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ParseImage(data, size);
    fuzz::WriteInputFile("fuzz.wav", data, size);
    fuzz::RunCaptured([] {
        cOrlen_SOUND_MANAGER* sounds = cOrlen_SOUND_MANAGER::GetInstance();
        if (sounds->LoadSample(0, "fuzz.wav", 2, 0.0f, false)) sounds->Play2D(0, 100, -20);
        sounds->Update();
    });
    return 0;
}
