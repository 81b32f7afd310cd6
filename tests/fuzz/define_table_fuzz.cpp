// Any bytes as a C header of constants ("#define" lines and enum blocks), then lookups.
#include <cstdint>

#include "foundation/base/define_table.h"
#include "tests/fuzz/fuzz_capture.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInputFile("Tavik_Public.hpp", data, size);
    fuzz::RunCaptured([] {
        cLomar_DEFINE_TABLE table("Tavik_Public.hpp");
        int value = 0;
        table.Find("A", value);
        table.Find("", value);
    });
    return 0;
}
