#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/render/device_state.h"

// The parts of the device state that shape a generated GL program, packed into plain keys. Equal
// keys give the same GLSL, so programs are cached by key and after warm-up no draw compiles one.
// Everything else (matrices, colours, fog distances, reference values) travels as uniforms.
namespace render {

// Fixed-function vertex processing.
struct VertexKey {
    uint32_t fvf = 0;     // vertex format code; 0 in a key of a shader program
    uint32_t shader = 0;  // vertex shader handle; 0 for fixed function
    uint8_t lighting = 0;
    uint8_t lightTypes[kMaxActiveLights] = {};  // LightType of each enabled light in index order, 0 after the last
    uint8_t diffuseSource = 0;                  // mcs::*, resolved against what the vertex carries
    uint8_t ambientSource = 0;
    uint8_t specularSource = 0;
    uint8_t emissiveSource = 0;
    uint8_t specular = 0;  // SpecularEnable
    uint8_t localViewer = 0;
    uint8_t normalize = 0;
    uint8_t fogMode = 0;  // vertex fog mode (fog::*) when vertex fog is in use, else 0
    uint8_t rangeFog = 0;
    uint8_t stages = 0;                            // texture coordinate outputs written: stages 0..stages-1
    uint8_t texSet[kMaxTextureStages] = {};        // coordinate set of each stage
    uint8_t texGen[kMaxTextureStages] = {};        // tci::* >> 16
    uint8_t texTransform[kMaxTextureStages] = {};  // ttff count 0..4, | 0x80 when projected
};

struct StageKey {
    uint8_t colorOp = 0, colorArg0 = 0, colorArg1 = 0, colorArg2 = 0;
    uint8_t alphaOp = 0, alphaArg0 = 0, alphaArg1 = 0, alphaArg2 = 0;
    uint8_t coordinate = 0;  // vTex register the stage samples with
    uint8_t texture = 0;     // 0 none bound, 1 colour texture, 2 signed (bump) texture
    uint8_t projected = 0;
    uint8_t resultTemp = 0;  // ResultArg is ta::Temp
};

// Texture stages, specular, fog and alpha test.
struct FragmentKey {
    StageKey stages[kMaxTextureStages] = {};
    uint8_t stageCount = 0;    // stages before the first disabled colour operation
    uint8_t alphaFunc = 0;     // cmp::* when the alpha test is on, else 0
    uint8_t fog = 0;           // 0 none, 1 vertex fog factor, 2 + fog::* table fog (pixel)
    uint8_t fogFromDepth = 0;  // table fog reads the pixel's depth, not the eye distance
    uint8_t addSpecular = 0;
    uint8_t flat = 0;  // ShadeMode flat: colours of the triangle's first vertex
};

struct ProgramKey {
    VertexKey vertex;
    FragmentKey fragment;
    bool operator==(const ProgramKey& other) const;
};

struct ProgramKeyHash {
    size_t operator()(const ProgramKey& key) const;
};

// Builds the key of the program a draw with this state needs. `textureKinds[i]` tells what is
// bound on stage i (0 none, 1 colour, 2 signed).
ProgramKey MakeProgramKey(const DeviceState& state, const uint8_t textureKinds[kMaxTextureStages]);

// The GLSL of a fixed-function vertex program (key.vertex.shader == 0) and of any fragment
// program. Vertex attributes: location 0 position, 1 normal, 2 diffuse, 3 specular, 4 + i set i.
std::string FixedVertexGlsl(const VertexKey& key);
std::string FragmentGlsl(const FragmentKey& key);

inline constexpr int kAttribPosition = 0;
inline constexpr int kAttribNormal = 1;
inline constexpr int kAttribDiffuse = 2;
inline constexpr int kAttribSpecular = 3;
inline constexpr int kAttribTex0 = 4;

}  // namespace render
