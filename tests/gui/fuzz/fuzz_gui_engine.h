#pragma once
// One engine on the recording null device for the GUI readers' fuzz cases (materials, textures),
// created once, with the define file and a font the style files may name.
#include <cstdio>

#include "graphics/engine/engine.h"
#include "platform/render/adapter.h"

namespace fuzz {

inline void CreateGuiEngine() {
    render::SetNullRendering(true);
    if (cTavik_ENGINE::Get() == nullptr) cTavik_ENGINE::Create(nullptr, nullptr, true, 640, 480, 16, false);
    if (FILE* file = std::fopen("Tavik_Public.hpp", "wb")) {
        std::fputs("#define COLOR_TEXT 5\n#define FRAME_BODY 11\nenum {\n  FIRST,\n  SECOND,\n};\n#define HUGE 99999\n",
                   file);
        std::fclose(file);
    }
    if (FILE* file = std::fopen("small.txt", "wb")) {
        std::fputs("Number 2\nCharRange 65 66\nChar 0 65 0 0 0.5 0.5 0.1 0.5 0.1\n", file);
        std::fclose(file);
    }
}

}  // namespace fuzz
