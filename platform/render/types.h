#pragma once
#include <cstdint>
#include <cstring>

#include "platform/render/constants.h"

// Plain value records passed to and from the render device. Layouts are fixed (callers copy them
// byte for byte from engine structures).
namespace render {

// Row-major 4x4 matrix; points are row vectors (p' = p * M), translation in row 3.
struct Matrix {
    float m[4][4];
    static Matrix Identity() {
        Matrix r{};
        r.m[0][0] = r.m[1][1] = r.m[2][2] = r.m[3][3] = 1.0f;
        return r;
    }
};
Matrix Multiply(const Matrix& a, const Matrix& b);  // a * b

struct Vector3 {
    float x, y, z;
};

// Colour with float channels; 1.0 is full intensity (values may exceed 1).
struct ColorValue {
    float r, g, b, a;
};

// ARGB packed colour: alpha in the top byte, blue in the low byte.
using Color = uint32_t;
inline constexpr Color Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

struct Material {
    ColorValue diffuse, ambient, specular, emissive;
    float power;
};

struct Light {
    LightType type;
    ColorValue diffuse, specular, ambient;
    Vector3 position;   // world space (point and spot)
    Vector3 direction;  // world space, towards where the light shines (spot and directional)
    float range;
    float falloff;
    float attenuation0, attenuation1, attenuation2;
    float theta;  // spot inner cone angle, radians
    float phi;    // spot outer cone angle, radians
};

struct Rect {
    int32_t left, top, right, bottom;  // right and bottom exclusive
};

struct Point {
    int32_t x, y;
};

struct Viewport {
    uint32_t x, y, width, height;  // pixels
    float minZ, maxZ;
};

struct DisplayMode {
    uint32_t width, height;
    uint32_t refreshRate;  // Hz; 0 when unknown
    Format format;
};

struct PresentParameters {
    uint32_t backBufferWidth;   // 0: the window's client width
    uint32_t backBufferHeight;  // 0: the window's client height
    Format backBufferFormat;
    uint32_t backBufferCount;
    uint32_t multiSampleType;
    SwapEffect swapEffect;
    void* deviceWindow;  // unused: the device draws into the window it was created on
    bool windowed;
    bool enableAutoDepthStencil;
    Format autoDepthStencilFormat;
    uint32_t flags;
    uint32_t fullScreenRefreshRate;
    uint32_t presentationInterval;  // present::Interval*
};

struct Caps {
    DeviceType deviceType;
    uint32_t adapterOrdinal;
    uint32_t presentationIntervals;  // present::Interval* bits
    uint32_t textureOpCaps;          // texopcaps::*
    uint32_t alphaCmpCaps;           // cmpcaps::*
    uint32_t zCmpCaps;               // cmpcaps::*
    uint32_t maxTextureWidth, maxTextureHeight;
    uint32_t maxTextureBlendStages;
    uint32_t maxSimultaneousTextures;
    uint32_t maxActiveLights;
    uint32_t maxVertexBlendMatrices;
    uint32_t maxVertexBlendMatrixIndex;
    uint32_t maxPrimitiveCount;
    uint32_t maxVertexIndex;
    uint32_t maxStreams;
    uint32_t vertexShaderVersion;  // VertexShaderVersion(1, 1)
    uint32_t maxVertexShaderConst;
};

struct LockedRect {
    int32_t pitch;  // bytes per row (per row of 4x4 blocks for compressed formats)
    void* bits;     // first byte of the locked rectangle
};

struct SurfaceDesc {
    Format format;
    ResourceType type;
    uint32_t usage;
    Pool pool;
    uint32_t size;  // bytes
    uint32_t width, height;
};

struct VertexBufferDesc {
    Format format;  // VertexData
    ResourceType type;
    uint32_t usage;
    Pool pool;
    uint32_t size;  // bytes
    uint32_t fvf;
};

struct IndexBufferDesc {
    Format format;  // Index16 or Index32
    ResourceType type;
    uint32_t usage;
    Pool pool;
    uint32_t size;  // bytes
};

// One palette entry of a P8 texture palette: red, green, blue, flags (alpha).
struct PaletteEntry {
    uint8_t red, green, blue, flags;
};

// Render-state values that are floats travel as their bits.
inline uint32_t FloatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
inline float BitsFloat(uint32_t u) {
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

}  // namespace render
