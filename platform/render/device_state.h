#pragma once
#include <array>
#include <cstdint>

#include "platform/render/resources.h"
#include "platform/render/types.h"

// Everything a draw depends on: the device records it here, the GL backend reads it to build and
// select its programs, and the null device copies it into every recorded draw.
namespace render {

inline constexpr int kMaxStreams = 16;
inline constexpr int kMaxLights = 64;       // light indices 0..63
inline constexpr int kMaxActiveLights = 8;  // lights enabled at the same time
inline constexpr int kMaxShaderConstants = 96;
inline constexpr int kMaxPalettes = 256;

struct StreamSource {
    VertexBuffer* buffer = nullptr;  // the device holds a reference while bound
    uint32_t stride = 0;             // bytes
};

struct LightSlot {
    Light light{};
    bool set = false;      // SetLight was called for this index
    bool enabled = false;  // LightEnable(index, true)
};

struct DeviceState {
    std::array<uint32_t, kRenderStateCount> renderStates{};
    std::array<std::array<uint32_t, kStageStateCount>, kMaxTextureStages> stageStates{};
    std::array<Texture*, kMaxTextureStages> textures{};  // references held while bound
    Matrix world = Matrix::Identity();
    Matrix view = Matrix::Identity();
    Matrix projection = Matrix::Identity();
    std::array<Matrix, kMaxTextureStages> textureTransforms{};
    Material material{};
    std::array<LightSlot, kMaxLights> lights{};
    std::array<StreamSource, kMaxStreams> streams{};
    IndexBuffer* indices = nullptr;  // reference held while bound
    uint32_t baseVertexIndex = 0;    // added to every index read from `indices`
    uint32_t vertexShader = 0;       // a vertex format code (even) or a shader handle (odd)
    std::array<std::array<float, 4>, kMaxShaderConstants> constants{};
    Viewport viewport{};
    uint32_t currentPalette = 0;

    uint32_t Get(RenderState s) const { return renderStates[uint32_t(s)]; }
    uint32_t Get(int stage, StageState s) const { return stageStates[stage][uint32_t(s)]; }
    float GetFloat(RenderState s) const { return BitsFloat(renderStates[uint32_t(s)]); }
};

// The default values a new or reset device starts with.
void SetDefaultState(DeviceState* state, uint32_t targetWidth, uint32_t targetHeight);

// One draw call as the caller gave it, after validation.
struct DrawCall {
    PrimitiveType type = PrimitiveType::TriangleList;
    uint32_t primitiveCount = 0;
    bool indexed = false;
    uint32_t startVertex = 0;  // non-indexed: first vertex of the stream
    uint32_t minIndex = 0;     // indexed: smallest index used (relative to baseVertexIndex)
    uint32_t numVertices = 0;  // indexed: vertices from minIndex the indices may reach
    uint32_t startIndex = 0;   // indexed: first index in the index buffer
    // User-pointer forms: the caller's vertices (and indices); stream 0 and the indices of the
    // state are not used. Valid only during the call.
    const uint8_t* userVertices = nullptr;
    uint32_t userStride = 0;
    const uint8_t* userIndices = nullptr;
    Format userIndexFormat = Format::Index16;

    uint32_t VertexCount() const;  // vertices the primitives consume (indices for indexed draws)
};

// Vertices consumed by `count` primitives of a type.
uint32_t VerticesForPrimitives(PrimitiveType type, uint32_t count);

}  // namespace render
