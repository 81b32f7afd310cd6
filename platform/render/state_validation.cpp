/*
 * Decides whether a value may be stored in a given render state or texture stage state. Enumerated
 * states are checked against inclusive ranges of named constants, and states with free values
 * (booleans, colours, floats, masks) accept anything. Any other state number is refused.
 * IsFreeRenderState backs the default case of IsValidRenderState, which first bounds the number by
 * kRenderStateCount.
 */
#include "platform/render/state_validation.h"

namespace render {

namespace {

// Both ends are inclusive.
bool InRange(uint32_t value, uint32_t low, uint32_t high) { return value >= low && value <= high; }

// Render states whose value is free (booleans are taken as any non-zero; colours, floats, masks).
bool IsFreeRenderState(uint32_t s) {
    // Booleans accept every value, since they are read as zero or non-zero.
    switch (RenderState(s)) {
    case RenderState::ZWriteEnable:
    case RenderState::AlphaTestEnable:
    case RenderState::LastPixel:
    case RenderState::AlphaRef:
    case RenderState::DitherEnable:
    case RenderState::AlphaBlendEnable:
    case RenderState::FogEnable:
    case RenderState::SpecularEnable:
    case RenderState::FogColor:
    case RenderState::FogStart:
    case RenderState::FogEnd:
    case RenderState::FogDensity:
    case RenderState::ZBias:
    case RenderState::RangeFogEnable:
    case RenderState::StencilEnable:
    case RenderState::TextureFactor:
    case RenderState::Clipping:
    case RenderState::Lighting:
    case RenderState::Ambient:
    case RenderState::ColorVertex:
    case RenderState::LocalViewer:
    case RenderState::NormalizeNormals:
    case RenderState::ClipPlaneEnable:
    case RenderState::SoftwareVertexProcessing:
    case RenderState::PointSize:
    case RenderState::MultisampleAntialias:
    case RenderState::MultisampleMask:
    case RenderState::IndexedVertexBlendEnable:
    case RenderState::ColorWriteEnable:
        return true;
    default:
        break;
    }
    // Stencil operations and masks, wrap flags, point sprite and scale states, patch and tween
    // states: accepted and stored, not drawn with.
    return InRange(s, 53, 59) || InRange(s, 128, 135) || InRange(s, 155, 160) || InRange(s, 163, 166) || s == 170 ||
           s == 172 || s == 173;
}

}  // namespace

bool IsValidRenderState(RenderState state, uint32_t v) {
    switch (state) {
    case RenderState::ZEnable:
        return v <= zbuffer::UseW;
    case RenderState::FillMode:
        return InRange(v, fill::Point, fill::Solid);
    case RenderState::ShadeMode:
        return InRange(v, shade::Flat, 3);
    case RenderState::SrcBlend:
    case RenderState::DestBlend:
        return InRange(v, blend::Zero, blend::BothInvSrcAlpha);
    case RenderState::CullMode:
        return InRange(v, cull::None, cull::CCW);
    case RenderState::ZFunc:
    case RenderState::AlphaFunc:
        return InRange(v, cmp::Never, cmp::Always);
    case RenderState::FogTableMode:
    case RenderState::FogVertexMode:
        // Both fog mode states share one range, so FogTableMode may be fog::None, which
        // MakeProgramKey takes as no table fog.
        return v <= fog::Linear;
    case RenderState::DiffuseMaterialSource:
    case RenderState::SpecularMaterialSource:
    case RenderState::AmbientMaterialSource:
    case RenderState::EmissiveMaterialSource:
        // Values up to mcs::Color2 pass; ProgramKey still falls back to Material when the vertex
        // lacks that colour.
        return v <= mcs::Color2;
    case RenderState::VertexBlend:
        return v <= 3 || v == 256;
    case RenderState::BlendOp:
        return InRange(v, blendop::Add, blendop::Max);
    default:
        // Unlisted states must be below kRenderStateCount and on the free list; numbers between
        // the listed states are refused.
        return uint32_t(state) < kRenderStateCount && IsFreeRenderState(uint32_t(state));
    }
}

namespace {

// The part under ta::SelectMask must not exceed ta::Temp, and no bit above the low six may be set.
bool IsValidArgument(uint32_t v) { return (v & ta::SelectMask) <= ta::Temp && (v & ~0x3Fu) == 0; }

}  // namespace

bool IsValidStageState(StageState state, uint32_t v) {
    switch (state) {
    case StageState::ColorOp:
    case StageState::AlphaOp:
        return InRange(v, top::Disable, top::Lerp);
    case StageState::ColorArg0:
    case StageState::ColorArg1:
    case StageState::ColorArg2:
    case StageState::AlphaArg0:
    case StageState::AlphaArg1:
    case StageState::AlphaArg2:
    case StageState::ResultArg:
        return IsValidArgument(v);
    case StageState::TexCoordIndex:
        // The low 16 bits pick a coordinate set 0..7 and the high bits a generation mode 0..3;
        // MakeProgramKey's tci & 7 and tci >> 16 rely on these bounds.
        return (v & 0xFFFFu) < 8 && (v >> 16) <= 3;
    case StageState::AddressU:
    case StageState::AddressV:
    case StageState::AddressW:
        return InRange(v, taddress::Wrap, taddress::MirrorOnce);
    case StageState::MagFilter:
    case StageState::MinFilter:
    case StageState::MipFilter:
        return v <= 5;
    case StageState::TextureTransformFlags:
        // A count up to Count4 in the low byte; above the low byte only bit 8 may be set.
        return (v & 0xFFu) <= ttff::Count4 && (v & ~0x1FFu) == 0;
    case StageState::BumpEnvMat00:
    case StageState::BumpEnvMat01:
    case StageState::BumpEnvMat10:
    case StageState::BumpEnvMat11:
    case StageState::BorderColor:
    case StageState::MipMapLodBias:
    case StageState::MaxMipLevel:
    case StageState::MaxAnisotropy:
    case StageState::BumpEnvLScale:
    case StageState::BumpEnvLOffset:
        // These are stored unchecked.
        return true;
    }
    // Reached for a number outside the enum, which a cast from an arbitrary value can produce.
    return false;
}

}  // namespace render
