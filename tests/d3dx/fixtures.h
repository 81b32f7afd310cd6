#pragma once
// .x and device fixtures shared by the utility layer's tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/null_device.h"

namespace d3dx_test {

// A unit cube (corners at 0 and 1) as six quads, clockwise seen from outside.
inline const char kCubeBody[] = R"(
  8;
  0.0;0.0;0.0;, 1.0;0.0;0.0;, 1.0;1.0;0.0;, 0.0;1.0;0.0;,
  0.0;0.0;1.0;, 1.0;0.0;1.0;, 1.0;1.0;1.0;, 0.0;1.0;1.0;;
  6;
  4;0,3,2,1;, 4;4,5,6,7;, 4;0,4,7,3;, 4;1,2,6,5;, 4;0,1,5,4;, 4;3,7,6,2;;
)";

inline std::string TextX(std::string_view body) { return "xof 0302txt 0032\n" + std::string(body); }

inline std::string CubeMesh(std::string_view children) {
    return "Mesh Cube {" + std::string(kCubeBody) + std::string(children) + "}\n";
}

// Normals of the six cube faces, one per face (splits every corner into three vertices).
inline const char kCubeNormals[] = R"(
  MeshNormals {
    6; 0.0;0.0;-1.0;, 0.0;0.0;1.0;, -1.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;-1.0;0.0;, 0.0;1.0;0.0;;
    6; 4;0,0,0,0;, 4;1,1,1,1;, 4;2,2,2,2;, 4;3,3,3,3;, 4;4,4,4,4;, 4;5,5,5,5;;
  }
)";

// Writer of the binary encoding, token by token.
class BinaryX {
public:
    BinaryX() { bytes = "xof 0302bin 0032"; }
    BinaryX& Token(uint16_t code) { return Raw(&code, 2); }
    BinaryX& Name(std::string_view name) {
        Token(1);
        Dword(uint32_t(name.size()));
        bytes.append(name);
        return *this;
    }
    // Terminated by a semicolon token, as exporters write it, or (padded) by a 4-byte one.
    BinaryX& String(std::string_view text, bool paddedTerminator = false) {
        Token(2);
        Dword(uint32_t(text.size()));
        bytes.append(text);
        return paddedTerminator ? Dword(20) : Token(20);
    }
    BinaryX& Integers(const std::vector<uint32_t>& values) {
        Token(6);
        Dword(uint32_t(values.size()));
        for (uint32_t v : values) Dword(v);
        return *this;
    }
    BinaryX& Floats(const std::vector<float>& values) {
        Token(7);
        Dword(uint32_t(values.size()));
        for (float v : values) Raw(&v, 4);
        return *this;
    }
    BinaryX& Open() { return Token(10); }
    BinaryX& Close() { return Token(11); }
    BinaryX& Dword(uint32_t v) { return Raw(&v, 4); }
    const std::string& Bytes() const { return bytes; }

private:
    BinaryX& Raw(const void* p, size_t n) {
        bytes.append(static_cast<const char*>(p), n);
        return *this;
    }
    std::string bytes;
};

// A recording null device, 64 x 64, windowed.
class NullDeviceFixture {
public:
    NullDeviceFixture() {
        render::PresentParameters parameters{};
        parameters.backBufferWidth = 64;
        parameters.backBufferHeight = 64;
        parameters.backBufferFormat = render::Format::X8R8G8B8;
        parameters.backBufferCount = 1;
        parameters.swapEffect = render::SwapEffect::Discard;
        parameters.windowed = true;
        adapter.CreateDevice(0, render::DeviceType::Hal, nullptr, render::create::SoftwareVertexProcessing, &parameters,
                             &device);
    }
    ~NullDeviceFixture() {
        if (device) device->Release();
    }
    render::NullDevice* null() const { return static_cast<render::NullDevice*>(device); }

    render::NullAdapter adapter;
    render::Device* device = nullptr;
};

}  // namespace d3dx_test
