// Any bytes as a WAV file image: the chunk walk and the format fields.
#include <cstdint>
#include <cstring>
#include <memory>

#include "foundation/app/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto image = std::make_unique<uint8_t[]>(size);
    if (size != 0) std::memcpy(image.get(), data, size);
    cLomar_WAVE wave;
    if (!wave.Parse(std::move(image), uint32_t(size))) return 0;
    // The data chunk lies inside the image: every byte of it can be read.
    uint32_t sum = 0;
    for (uint32_t i = 0; i < wave.GetDataSize(); ++i) sum += wave.GetData()[i];
    volatile int fields = wave.GetChannels() + wave.GetSampleRate() + wave.GetBitsPerSample() + int(sum);
    (void)fields;
    return 0;
}
