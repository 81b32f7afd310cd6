// Any bytes through the image reader that picks the decoder from the first bytes (texture files).
#include "tests/d3dx/fuzz/image_case.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    d3dx_fuzz::RunImageCase(d3dx::DecodeImage, data, size);
    return 0;
}
