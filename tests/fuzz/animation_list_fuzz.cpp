// Any bytes as an "ANI" animation file.
#include <cstdint>

#include "graphics/engine/animation_list.h"
#include "tests/fuzz/fuzz_capture.h"

// Any bytes read as an animation list. For every index below Count, Get must return a non-null
// entry, and at exactly Count it must return null.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::RunCaptured([&] {
        cTavik_ANIMATION_LIST list;
        list.ReadImage(data, size, "fuzz.ani");
        // The loop runs one index past the end, to test the boundary itself.
        for (int i = 0; i <= list.Count(); ++i) {
            const sTavik_ANIMATION* animation = list.Get(i);
            if ((animation == nullptr) != (i == list.Count())) __builtin_trap();
        }
    });
    return 0;
}
