// Any bytes through the JPEG reader, then conversion and mip building of what it accepts.
#include "tests/d3dx/fuzz/image_case.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    d3dx_fuzz::RunImageCase(d3dx::DecodeJpeg, data, size);
    return 0;
}
