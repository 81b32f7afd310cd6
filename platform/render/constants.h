/*
 * Groups the device's numbers by use. Plain integer enums sit in small namespaces where values are
 * ORed into masks or stored in state tables. Scoped enum classes are used where a value selects
 * exactly one kind. Inline constexpr helpers build the bit fields. The Count constants size the
 * device's render-state and stage-state tables and bound the indexes its setters and getters
 * accept.
 */
#pragma once
#include <cstdint>

// Numeric values of the render device. They are the values that data files, vertex layouts and
// callers store and pass as plain integers (vertex format codes, texture formats, render-state
// and stage-state numbers, blend/compare/fog/cull values, result codes), so they never change.
namespace render {

// ---- Results --------------------------------------------------------------------------------
using Result = int32_t;
inline constexpr Result kOk = 0;
inline constexpr Result kErrInvalidCall = int32_t(0x8876086Cu);     // bad argument, enum or handle
inline constexpr Result kErrDeviceLost = int32_t(0x88760868u);      // lost; cannot be reset yet
inline constexpr Result kErrDeviceNotReset = int32_t(0x88760869u);  // lost; Reset may succeed now
inline constexpr Result kErrNotAvailable = int32_t(0x8876086Au);    // format or mode not offered
inline constexpr Result kErrOutOfVideoMemory = int32_t(0x8876017Cu);
inline constexpr Result kErrOutOfMemory = int32_t(0x8007000Eu);
// Every failure code has its top bit set, so it is negative as an int32_t; kOk and any other
// non-negative value count as success.
inline constexpr bool Succeeded(Result r) { return r >= 0; }
inline constexpr bool Failed(Result r) { return r < 0; }

// ---- Vertex format codes (bit fields) ----------------------------------------------------------
namespace fvf {
enum : uint32_t {
    // PositionMask covers bits 1 to 3; compare the masked value with Xyz or XyzRhw instead of
    // testing single bits.
    PositionMask = 0x00E,
    Xyz = 0x002,
    XyzRhw = 0x004,
    Normal = 0x010,
    PointSize = 0x020,
    Diffuse = 0x040,
    Specular = 0x080,
    // (code & TexCountMask) >> TexCountShift gives the number of coordinate sets, 0 to 8; Tex2 =
    // 0x200, for example, gives 2.
    TexCountMask = 0xF00,
    TexCountShift = 8,
    Tex0 = 0x000,
    Tex1 = 0x100,
    Tex2 = 0x200,
    Tex3 = 0x300,
    Tex4 = 0x400,
    Tex5 = 0x500,
    Tex6 = 0x600,
    Tex7 = 0x700,
    Tex8 = 0x800,
};
// Coordinate set i holds 1..4 floats: bits 16 + 2i hold 3 for one, 0 for two, 1 for three, 2 for four.
inline constexpr uint32_t TexCoordSize1(int i) { return 3u << (16 + 2 * i); }
// Worked values: TexCoordSize1(0) = 3 << 16 = 0x30000 and TexCoordSize3(1) = 1 << 18 = 0x40000. A
// two-float set needs no call, because its field is 0.
inline constexpr uint32_t TexCoordSize3(int i) { return 1u << (16 + 2 * i); }
inline constexpr uint32_t TexCoordSize4(int i) { return 2u << (16 + 2 * i); }
// A pre-transformed position, one colour and one coordinate set of two floats, which is why no
// size bits are set.
inline constexpr uint32_t kScreenVertex = XyzRhw | Diffuse | Tex1;      // 0x144
// An untransformed position with a normal, one colour and one two-float coordinate set.
inline constexpr uint32_t kMeshVertex = Xyz | Normal | Diffuse | Tex1;  // 0x152
}  // namespace fvf

// ---- Surface and buffer formats ----------------------------------------------------------------
enum class Format : uint32_t {
    // Unknown is 0, the value of a zero-initialised Format.
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    A8 = 28,
    X4R4G4B4 = 30,
    P8 = 41,
    L8 = 50,
    A8L8 = 51,
    V8U8 = 60,
    L6V5U5 = 61,
    X8L8V8U8 = 62,
    Dxt1 = 0x31545844,  // four-character codes "DXT1".."DXT5"
    Dxt2 = 0x32545844,
    Dxt3 = 0x33545844,
    Dxt4 = 0x34545844,
    Dxt5 = 0x35545844,
    D16Lockable = 70,
    D32 = 71,
    D24S8 = 75,
    D24X8 = 77,
    D16 = 80,
    // These three describe buffer contents, not pixel layouts.
    VertexData = 100,
    Index16 = 101,
    Index32 = 102,
};

// ---- Resource creation ---------------------------------------------------------------------
namespace usage {
// Bit flags, ORed together; CheckDeviceFormat tests RenderTarget first via DepthStencil, then
// RenderTarget, and treats anything else as plain texture use.
enum : uint32_t {
    RenderTarget = 0x001,
    DepthStencil = 0x002,
    WriteOnly = 0x008,
    SoftwareProcessing = 0x010,
    DoNotClip = 0x020,
    Points = 0x040,
    Dynamic = 0x200,
};
}
// Where a resource's memory is kept; a single value, not a mask.
enum class Pool : uint32_t { Default = 0, Managed = 1, SystemMem = 2 };
namespace lock {
// Bit flags for lock calls, ORed together.
enum : uint32_t { ReadOnly = 0x010, NoSysLock = 0x800, NoOverwrite = 0x1000, Discard = 0x2000 };
}
enum class ResourceType : uint32_t {
    Surface = 1,
    Volume = 2,
    Texture = 3,
    VolumeTexture = 4,
    CubeTexture = 5,
    VertexBuffer = 6,
    IndexBuffer = 7
};

// ---- Frame ---------------------------------------------------------------------------------
namespace clear {
// Device::Clear rejects a zero mask, any bit outside these three, and ZBuffer or Stencil when no
// depth target is bound.
enum : uint32_t { Target = 1, ZBuffer = 2, Stencil = 4 };
}
// How the vertices of a draw call form primitives.
enum class PrimitiveType : uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6
};

// Transform slots.
enum class TransformType : uint32_t {
    // The device's transform calls accept only View, Projection, World, World+1 to World+3, and
    // Texture0 to Texture0+7; any other number is an invalid call.
    View = 2,
    Projection = 3,
    Texture0 = 16,  // Texture0 + stage, stages 0..7
    World = 256,    // World + n: the vertex-blend matrices; World itself is the world matrix
};

// ---- Render states -------------------------------------------------------------------------
enum class RenderState : uint32_t {
    // Each value indexes the device state's renderStates array directly, so every one must stay
    // below kRenderStateCount.
    ZEnable = 7,
    FillMode = 8,
    ShadeMode = 9,
    ZWriteEnable = 14,
    AlphaTestEnable = 15,
    LastPixel = 16,
    SrcBlend = 19,
    DestBlend = 20,
    CullMode = 22,
    ZFunc = 23,
    AlphaRef = 24,
    AlphaFunc = 25,
    DitherEnable = 26,
    AlphaBlendEnable = 27,
    FogEnable = 28,
    SpecularEnable = 29,
    FogColor = 34,
    FogTableMode = 35,
    FogStart = 36,    // float bits
    FogEnd = 37,      // float bits
    FogDensity = 38,  // float bits
    ZBias = 47,
    RangeFogEnable = 48,
    StencilEnable = 52,
    TextureFactor = 60,
    Wrap0 = 128,  // 128..135
    Clipping = 136,
    Lighting = 137,
    Ambient = 139,
    FogVertexMode = 140,
    ColorVertex = 141,
    LocalViewer = 142,
    NormalizeNormals = 143,
    DiffuseMaterialSource = 145,
    SpecularMaterialSource = 146,
    AmbientMaterialSource = 147,
    EmissiveMaterialSource = 148,
    VertexBlend = 151,
    ClipPlaneEnable = 152,
    SoftwareVertexProcessing = 153,
    PointSize = 154,
    MultisampleAntialias = 161,
    MultisampleMask = 162,
    IndexedVertexBlendEnable = 167,
    ColorWriteEnable = 168,
    BlendOp = 171,
};
inline constexpr uint32_t kRenderStateCount = 176;  // every valid number lies below this

namespace zbuffer {
// Values for ZEnable; a new or reset device sets it to 1 with an automatic depth buffer and to 0
// without one.
enum : uint32_t { False = 0, True = 1, UseW = 2 };
}
namespace fill {
// Values for FillMode.
enum : uint32_t { Point = 1, Wireframe = 2, Solid = 3 };
}
namespace shade {
// Values for ShadeMode.
enum : uint32_t { Flat = 1, Gouraud = 2 };
}
namespace blend {
// Source and destination factors for SrcBlend and DestBlend.
enum : uint32_t {
    Zero = 1,
    One = 2,
    SrcColor = 3,
    InvSrcColor = 4,
    SrcAlpha = 5,
    InvSrcAlpha = 6,
    DestAlpha = 7,
    InvDestAlpha = 8,
    DestColor = 9,
    InvDestColor = 10,
    SrcAlphaSat = 11,
    BothSrcAlpha = 12,
    BothInvSrcAlpha = 13,
};
}
namespace blendop {
// Values for BlendOp.
enum : uint32_t { Add = 1, Subtract = 2, RevSubtract = 3, Min = 4, Max = 5 };
}
namespace cmp {
// Values for ZFunc and AlphaFunc. Value v matches cmpcaps bit 1 << (v - 1); LessEqual = 4, for
// example, matches 0x08.
enum : uint32_t {
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8
};
}
namespace cull {
// Values for CullMode.
enum : uint32_t { None = 1, CW = 2, CCW = 3 };
}
namespace fog {
// Values for FogTableMode and FogVertexMode.
enum : uint32_t { None = 0, Exp = 1, Exp2 = 2, Linear = 3 };
}
namespace mcs {  // material colour sources
enum : uint32_t { Material = 0, Color1 = 1, Color2 = 2 };
}

// ---- Texture stage states ------------------------------------------------------------------
inline constexpr int kMaxTextureStages = 8;
// Each value indexes a stage's row of stageStates. No enumerator has the value 12, but the row
// still reserves that slot.
enum class StageState : uint32_t {
    ColorOp = 1,
    ColorArg1 = 2,
    ColorArg2 = 3,
    AlphaOp = 4,
    AlphaArg1 = 5,
    AlphaArg2 = 6,
    BumpEnvMat00 = 7,  // float bits
    BumpEnvMat01 = 8,
    BumpEnvMat10 = 9,
    BumpEnvMat11 = 10,
    TexCoordIndex = 11,
    AddressU = 13,
    AddressV = 14,
    BorderColor = 15,
    MagFilter = 16,
    MinFilter = 17,
    MipFilter = 18,
    MipMapLodBias = 19,
    MaxMipLevel = 20,
    MaxAnisotropy = 21,
    BumpEnvLScale = 22,
    BumpEnvLOffset = 23,
    TextureTransformFlags = 24,
    AddressW = 25,
    ColorArg0 = 26,
    AlphaArg0 = 27,
    ResultArg = 28,
};
// One past ResultArg. Stage-state setters and getters reject any number at or above it.
inline constexpr uint32_t kStageStateCount = 29;

namespace top {  // stage operations
// Values for ColorOp and AlphaOp. Operation v matches texopcaps bit 1 << (v - 1); Lerp = 26, for
// example, matches 1 << 25.
enum : uint32_t {
    Disable = 1,
    SelectArg1 = 2,
    SelectArg2 = 3,
    Modulate = 4,
    Modulate2x = 5,
    Modulate4x = 6,
    Add = 7,
    AddSigned = 8,
    AddSigned2x = 9,
    Subtract = 10,
    AddSmooth = 11,
    BlendDiffuseAlpha = 12,
    BlendTextureAlpha = 13,
    BlendFactorAlpha = 14,
    BlendTextureAlphaPM = 15,
    BlendCurrentAlpha = 16,
    PreModulate = 17,
    ModulateAlphaAddColor = 18,
    ModulateColorAddAlpha = 19,
    ModulateInvAlphaAddColor = 20,
    ModulateInvColorAddAlpha = 21,
    BumpEnvMap = 22,
    BumpEnvMapLuminance = 23,
    DotProduct3 = 24,
    MultiplyAdd = 25,
    Lerp = 26,
};
}
namespace ta {  // stage arguments
enum : uint32_t {
    // The low four bits pick the source, and Complement and AlphaReplicate are ORed on top;
    // Texture | Complement, for example, is 0x12.
    SelectMask = 0x0F,
    Diffuse = 0,
    Current = 1,
    Texture = 2,
    TFactor = 3,
    Specular = 4,
    Temp = 5,
    Complement = 0x10,
    AlphaReplicate = 0x20,
};
}
namespace tci {  // TexCoordIndex: coordinate set in the low bits, generation mode in the high word
// Example: CameraSpacePosition | 1 = 0x20001 names coordinate set 1 together with position
// generation.
enum : uint32_t {
    PassThru = 0,
    CameraSpaceNormal = 0x10000,
    CameraSpacePosition = 0x20000,
    CameraSpaceReflectionVector = 0x30000
};
}
namespace ttff {  // TextureTransformFlags
// Count1 to Count4 are exclusive choices, while Projected is a flag ORed onto a count; Count3 |
// Projected, for example, is 259.
enum : uint32_t { Disable = 0, Count1 = 1, Count2 = 2, Count3 = 3, Count4 = 4, Projected = 256 };
}
namespace taddress {
// Values for AddressU, AddressV and AddressW.
enum : uint32_t { Wrap = 1, Mirror = 2, Clamp = 3, Border = 4, MirrorOnce = 5 };
}
namespace texf {
// Values for MagFilter, MinFilter and MipFilter.
enum : uint32_t { None = 0, Point = 1, Linear = 2, Anisotropic = 3 };
}

// ---- Lights --------------------------------------------------------------------------------
enum class LightType : uint32_t { Point = 1, Spot = 2, Directional = 3 };

// ---- Device creation and capabilities ------------------------------------------------------
inline constexpr uint32_t kSdkVersion = 220;
// Only Hal passes the adapter's ValidAdapter check, so the other two always fail there.
enum class DeviceType : uint32_t { Hal = 1, Ref = 2, Sw = 3 };
namespace create {
// Vertex-processing modes for the behaviour flags of device creation.
enum : uint32_t { SoftwareVertexProcessing = 0x20, HardwareVertexProcessing = 0x40, MixedVertexProcessing = 0x80 };
}
// A single value per swap chain, not a mask.
enum class SwapEffect : uint32_t { Discard = 1, Flip = 2, Copy = 3, CopyVsync = 4 };
namespace present {
// Bit flags; StandardCaps reports IntervalOne | IntervalImmediate as the supported set.
enum : uint32_t {
    IntervalDefault = 0,
    IntervalOne = 1,
    IntervalTwo = 2,
    IntervalThree = 4,
    IntervalFour = 8,
    IntervalImmediate = 0x80000000u
};
}
namespace texopcaps {  // Caps::textureOpCaps: bit (op - 1) for each stage operation
enum : uint32_t {
    Disable = 1u << 0,
    SelectArg1 = 1u << 1,
    SelectArg2 = 1u << 2,
    Modulate = 1u << 3,
    Modulate2x = 1u << 4,
    Modulate4x = 1u << 5,
    Add = 1u << 6,
    AddSigned = 1u << 7,
    AddSigned2x = 1u << 8,
    Subtract = 1u << 9,
    AddSmooth = 1u << 10,
    BlendDiffuseAlpha = 1u << 11,
    BlendTextureAlpha = 1u << 12,
    BlendFactorAlpha = 1u << 13,
    BlendTextureAlphaPM = 1u << 14,
    BlendCurrentAlpha = 1u << 15,
    PreModulate = 1u << 16,
    ModulateAlphaAddColor = 1u << 17,
    ModulateColorAddAlpha = 1u << 18,
    ModulateInvAlphaAddColor = 1u << 19,
    ModulateInvColorAddAlpha = 1u << 20,
    BumpEnvMap = 1u << 21,
    BumpEnvMapLuminance = 1u << 22,
    DotProduct3 = 1u << 23,
    MultiplyAdd = 1u << 24,
    Lerp = 1u << 25,
};
}
namespace cmpcaps {  // Caps::alphaCmpCaps and zCmpCaps: bit (cmp - 1)
enum : uint32_t {
    Never = 0x01,
    Less = 0x02,
    Equal = 0x04,
    LessEqual = 0x08,
    Greater = 0x10,
    NotEqual = 0x20,
    GreaterEqual = 0x40,
    Always = 0x80
};
}
// Example: VertexShaderVersion(1, 1) = 0xFFFE0000 | 0x100 | 1 = 0xFFFE0101, which is the value
// StandardCaps reports.
inline constexpr uint32_t VertexShaderVersion(uint32_t major, uint32_t minor) {
    return 0xFFFE0000u | (major << 8) | minor;
}

}  // namespace render
