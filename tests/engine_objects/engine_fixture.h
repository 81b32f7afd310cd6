#pragma once
// Test helpers: an engine on the recording null device, files in the scratch folder, .x text.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/engine/animation_key.h"
#include "graphics/engine/engine.h"
#include "platform/render/adapter.h"
#include "platform/render/null_device.h"
#include "platform/system/message_capture.h"

namespace engine_test {

// Writes bytes to a file of the scratch folder.
inline void WriteFile(const std::string& name, const void* data, size_t size) {
    FILE* file = std::fopen(name.c_str(), "wb");
    ASSERT_NE(file, nullptr) << name;
    ASSERT_EQ(std::fwrite(data, 1, size, file), size);
    std::fclose(file);
}

inline void WriteText(const std::string& name, const std::string& text) { WriteFile(name, text.data(), text.size()); }

// A text .x file image of the given objects.
inline std::string XText(const std::string& body) { return "xof 0302txt 0032\n" + body; }

// An uncompressed 32-bit TGA of width x height, pixel(x, y) giving ARGB, top row first.
template <typename PixelFn>
void WriteTga(const std::string& name, int width, int height, PixelFn pixel) {
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = uint8_t(width), bytes[13] = uint8_t(width >> 8);
    bytes[14] = uint8_t(height), bytes[15] = uint8_t(height >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28;  // top-left origin, 8 alpha bits
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t argb = pixel(x, y);
            bytes.insert(bytes.end(), {uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24)});
        }
    }
    WriteFile(name, bytes.data(), bytes.size());
}

// File image builder in the "ANI" layout.
struct sANI_IMAGE {
    std::vector<uint8_t> bytes;
    void Int(int32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    }
    void Name(const std::string& name) {
        Int(int32_t(name.size()));
        bytes.insert(bytes.end(), name.begin(), name.end());
    }
    void Keys(const std::vector<sTavik_ANIMATION_KEY>& keys) {
        Int(int32_t(keys.size()));
        const auto* p = reinterpret_cast<const uint8_t*>(keys.data());
        bytes.insert(bytes.end(), p, p + keys.size() * sizeof(sTavik_ANIMATION_KEY));
    }
};

// An engine on the recording null device (640 x 480), message boxes captured.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        render::SetNullRendering(true);
        engine = cTavik_ENGINE::Create(nullptr, nullptr, false, 640, 480, 32, false);
        ASSERT_NE(engine, nullptr);
    }
    void TearDown() override {
        delete engine;
        render::SetNullRendering(false);
    }
    render::NullDevice* Device() { return static_cast<render::NullDevice*>(engine->GetDevice()); }
    // One frame of `step` seconds of animation.
    void Frame(float step) {
        engine->BeginFrame();
        engine->animationStep = step;
        engine->RenderScene();
        engine->EndFrame();
    }

    platform::cMessageCapture boxes;
    cTavik_ENGINE* engine = nullptr;
};

}  // namespace engine_test
