#pragma once
// Shared set-up of the engine tests: an engine on the recording null device with a scripted
// clock, message capture, and image files written into the test's scratch folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/engine/engine.h"
#include "platform/render/adapter.h"
#include "platform/render/null_device.h"
#include "platform/system/message_capture.h"

namespace engine_test {

inline double g_now = 100.0;  // seconds of the scripted frame clock
inline double ScriptedClock() { return g_now; }

class NullEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        render::SetNullRendering(true);
        g_now = 100.0;
        engine = cTavik_ENGINE::Create(nullptr, nullptr, true, 640, 480, 16, false);
        ASSERT_NE(engine, nullptr);
        engine->clock = &ScriptedClock;
    }
    void TearDown() override { delete engine; }

    render::NullDevice* device() const { return static_cast<render::NullDevice*>(engine->GetDevice()); }
    // One whole frame.
    void Frame() {
        engine->BeginFrame();
        engine->RenderScene();
        engine->EndFrame();
    }
    uint32_t StateOf(render::RenderState state) const {
        uint32_t value = 0;
        engine->GetDevice()->GetRenderState(state, &value);
        return value;
    }
    uint32_t StageStateOf(uint32_t stage, render::StageState state) const {
        uint32_t value = 0;
        engine->GetDevice()->GetTextureStageState(stage, state, &value);
        return value;
    }

    platform::cMessageCapture messages;
    cTavik_ENGINE* engine = nullptr;
};

// An empty "maps" folder in the scratch folder, made the engine's texture directory.
void UseEmptyTextureDirectory(cTavik_ENGINE* engine);
// Solid-colour images of width x height in ARGB words, in the formats the texture loader reads.
void WriteTga(const std::string& path, int width, int height, uint32_t argb);
void WriteDds(const std::string& path, int width, int height, uint32_t argb);
void WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& argb);
// The colour of texel (x, y) of level 0 of a texture entry, as ARGB.
uint32_t TexelOf(cTavik_ENGINE* engine, int texture, int x, int y);
// A name block of up to four texture names for materials.
struct sNAMES {
    char names[4][128] = {};
    explicit sNAMES(const char* first = "", const char* second = "");
};

}  // namespace engine_test
