// Any bytes as a text library, then every text number looked up and read to its end.
#include <cstdint>

#include "foundation/base/text_manager.h"
#include "tests/fuzz/fuzz_capture.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInputFile("text00.lib", data, size);
    fuzz::RunCaptured([] {
        cLomar_TEXT_MANAGER texts("text00.lib");
        volatile uint32_t characters = 0;
        for (uint32_t number = 0; number <= texts.GetCount(); ++number) {
            const char16_t* text = texts.GetText(int(number));
            for (; text != nullptr && *text != 0; ++text) characters = characters + 1;
        }
        texts.GetText(-1);
    });
    return 0;
}
