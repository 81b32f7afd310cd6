#pragma once
// Set-up shared by the world's fuzz targets: an engine on the recording null device and small
// models of our own in the scratch folder (a box and a skinless figure).
#include <cstdio>

#include "graphics/engine/engine.h"
#include "platform/render/adapter.h"

namespace world_fuzz {

inline void WriteText(const char* name, const char* text) {
    FILE* file = std::fopen(name, "wb");
    if (file == nullptr) __builtin_trap();
    std::fputs(text, file);
    std::fclose(file);
}

inline cTavik_ENGINE* CreateEngineWithModels() {
    render::SetNullRendering(true);
    cTavik_ENGINE* engine = cTavik_ENGINE::Create(nullptr, nullptr, false, 320, 240, 32, false);
    if (engine == nullptr) __builtin_trap();
    engine->SetMeshScale(0.01f);
    WriteText("box.x",
              "xof 0302txt 0032\nMesh { 8; -100;0;-100;, -100;0;100;, 100;0;100;, 100;0;-100;, -100;-100;-100;, "
              "-100;-100;100;, 100;-100;100;, 100;-100;-100;; 6; 4;0,1,2,3;, 4;7,6,5,4;, 4;0,4,5,1;, 4;1,5,6,2;, "
              "4;2,6,7,3;, 4;3,7,4,0;; }\n");
    WriteText("walker.x", "xof 0302txt 0032\nFrame Root { Mesh { 3; 0;0;0;, 50;0;0;, 0;150;0;; 1; 3;0,1,2;; } }\n");
    WriteText("puff.txt", "Name \"puff\" Particle_Lifetime 1");
    return engine;
}

}  // namespace world_fuzz
