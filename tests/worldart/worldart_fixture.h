#pragma once
// The world's art generated into the test's scratch folder once per program, and the engine
// set up as the world sets it up (mesh scale 0.01, textures in "maps", atlas, lights).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "graphics/engine/camera.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/light.h"
#include "graphics/engine/particle_system.h"
#include "tools/worldart/generate.h"

namespace worldart_test {

inline void GenerateOnce() {
    static bool done = false;
    if (done) return;
    std::string error;
    ASSERT_TRUE(worldart::GenerateWorldArt(WORLD_DATA, ".", &error)) << error;
    done = true;
}

inline void SetUpLikeTheWorld(cTavik_ENGINE* engine) {
    engine->SetMeshScale(0.01f);
    engine->SetTextureDirectory("maps");
    ASSERT_TRUE(cTavik_PARTICLE_SYSTEM::SetAtlas("effects", 8, 8));
    engine->SetFog(0x00032008, 48.0f, 60.0f);
    cTavik_LIGHT* sun = engine->CreateLight(LIGHT_DIRECTIONAL, 0xFFFFFFEF);
    sun->SetDirectionXYZ(-0.5f, -1.0f, 1.0f);
    engine->CreateLight(LIGHT_AMBIENT, 0xFF405030);
}

// Base names (no extension) of the generated files in `folder` with `extension`, sorted.
inline std::vector<std::string> Names(const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == extension) names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace worldart_test
