// Any bytes as a TGA file loaded into a bitmap, then written back and read again when accepted.
#include <cstdint>
#include <cstring>

#include "foundation/base/bitmap.h"
#include "tests/fuzz/fuzz_capture.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInputFile("fuzz.tga", data, size);
    fuzz::RunCaptured([] {
        cLomar_BITMAP bitmap("fuzz.tga");
        if (bitmap.GetPixels() == nullptr || !bitmap.SaveTGA("again.tga")) return;
        cLomar_BITMAP again("again.tga");
        // What we write we read back unchanged.
        if (again.GetWidth() != bitmap.GetWidth() || again.GetHeight() != bitmap.GetHeight() ||
            again.GetFormat() != bitmap.GetFormat() ||
            std::memcmp(again.GetPixels(), bitmap.GetPixels(), bitmap.GetSizeInBytes()) != 0) {
            __builtin_trap();
        }
    });
    return 0;
}
