// Any bytes as a font description file.
#include <cstdint>

#include "graphics/gui/font.h"
#include "tests/fuzz/fuzz_capture.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/gui/fuzz/fuzz_gui_engine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::CreateGuiEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInputFile("font.txt", data, size);
    fuzz::RunCaptured([&] {
        cTavik_FONT font("font.txt");
        // Every glyph the font finds lies in its array and names a page of the table.
        float width = font.GetTextWidth(u"AB|C \u00e9\uffff", 16.0f);
        for (uint32_t c = 0; c <= 0xFFFF; c += 7) {
            const sTavik_GLYPH* glyph = font.FindGlyph(char16_t(c));
            if (glyph != nullptr && (glyph->page < 0 || glyph->page >= FONT_PAGE_COUNT)) __builtin_trap();
        }
        volatile float sink = width;
        (void)sink;
    });
    return 0;
}
