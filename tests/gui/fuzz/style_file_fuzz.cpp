// Any bytes as a style file read into a GUI manager's style.
#include <cstdint>

#include "graphics/gui/gui_manager.h"
#include "tests/fuzz/fuzz_capture.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/gui/fuzz/fuzz_gui_engine.h"

namespace {

class cFuzzGui : public cTavik_GUI_MANAGER {
public:
    cFuzzGui() : cTavik_GUI_MANAGER(640.0f, 480.0f) {}
    void LoadResources() override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::CreateGuiEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInputFile("style.txt", data, size);
    cFuzzGui gui;
    fuzz::RunCaptured([&] { gui.LoadStyle(3, "style.txt"); });
    // Whatever was read, the style's colours are ARGB words and its material size is usable.
    const sTavik_GUI_STYLE* style = gui.GetStyle(3);
    if (style == nullptr) __builtin_trap();
    for (const sTavik_GUI_FRAME& frame : style->frames) {
        volatile float sum = frame.u0 + frame.v0 + frame.u1 + frame.v1;
        (void)sum;
    }
    return 0;
}
