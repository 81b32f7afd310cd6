/*
 * Fills a DeviceState with the values a new or reset device starts with, and counts the vertices a
 * draw consumes. SetDefaultState first value-initialises the whole struct, so any state the two
 * helpers do not write stays zero. It then writes the render-state defaults, the per-stage
 * defaults and identity texture transforms, and sizes the viewport to the target.
 * VerticesForPrimitives converts a primitive count to a vertex count by type, and
 * DrawCall::VertexCount applies it to its own fields.
 */
#include "platform/render/device_state.h"

namespace render {

// Row-major 4x4 product: entry (i, j) is row i of a dotted with column j of b, so for a row vector
// v, v * Multiply(a, b) equals (v * a) * b.
Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

namespace {

// Writes only the render states whose default is not zero, so the array must already be zeroed, as
// SetDefaultState ensures; float states are stored as their bit patterns, which GetFloat reads
// back.
void SetRenderDefaults(std::array<uint32_t, kRenderStateCount>* rs) {
    auto set = [rs](RenderState s, uint32_t v) { (*rs)[uint32_t(s)] = v; };
    set(RenderState::ZEnable, zbuffer::True);
    set(RenderState::FillMode, fill::Solid);
    set(RenderState::ShadeMode, shade::Gouraud);
    set(RenderState::ZWriteEnable, 1);
    set(RenderState::LastPixel, 1);
    set(RenderState::SrcBlend, blend::One);
    set(RenderState::DestBlend, blend::Zero);
    set(RenderState::CullMode, cull::CCW);
    set(RenderState::ZFunc, cmp::LessEqual);
    set(RenderState::AlphaFunc, cmp::Always);
    set(RenderState::FogEnd, FloatBits(1.0f));
    set(RenderState::FogDensity, FloatBits(1.0f));
    set(RenderState::TextureFactor, 0xFFFFFFFFu);
    set(RenderState::Clipping, 1);
    set(RenderState::Lighting, 1);
    set(RenderState::ColorVertex, 1);
    set(RenderState::LocalViewer, 1);
    set(RenderState::DiffuseMaterialSource, mcs::Color1);
    set(RenderState::SpecularMaterialSource, mcs::Color2);
    set(RenderState::PointSize, FloatBits(1.0f));
    set(RenderState::MultisampleAntialias, 1);
    set(RenderState::MultisampleMask, 0xFFFFFFFFu);
    set(RenderState::ColorWriteEnable, 0xF);
    set(RenderState::BlendOp, blendop::Add);
}

// Only stage 0 has active defaults (texture colour times current colour, texture alpha); every
// later stage starts disabled, and stage n reads texture coordinate set n.
void SetStageDefaults(int stage, std::array<uint32_t, kStageStateCount>* ss) {
    auto set = [ss](StageState s, uint32_t v) { (*ss)[uint32_t(s)] = v; };
    set(StageState::ColorOp, stage == 0 ? top::Modulate : top::Disable);
    set(StageState::ColorArg1, ta::Texture);
    set(StageState::ColorArg2, ta::Current);
    set(StageState::AlphaOp, stage == 0 ? top::SelectArg1 : top::Disable);
    set(StageState::AlphaArg1, ta::Texture);
    set(StageState::AlphaArg2, ta::Current);
    set(StageState::TexCoordIndex, uint32_t(stage));
    set(StageState::AddressU, taddress::Wrap);
    set(StageState::AddressV, taddress::Wrap);
    set(StageState::AddressW, taddress::Wrap);
    set(StageState::MagFilter, texf::Point);
    set(StageState::MinFilter, texf::Point);
    set(StageState::MipFilter, texf::None);
    set(StageState::MaxAnisotropy, 1);
    set(StageState::ColorArg0, ta::Current);
    set(StageState::AlphaArg0, ta::Current);
    set(StageState::ResultArg, ta::Current);
}

}  // namespace

void SetDefaultState(DeviceState* state, uint32_t targetWidth, uint32_t targetHeight) {
    *state = DeviceState{};
    SetRenderDefaults(&state->renderStates);
    for (int i = 0; i < kMaxTextureStages; ++i) {
        SetStageDefaults(i, &state->stageStates[i]);
        // Needed because the textureTransforms array's default initialiser leaves these matrices
        // zero, unlike world, view and projection.
        state->textureTransforms[i] = Matrix::Identity();
    }
    // Covers the whole target with depth range 0..1; for example, 640x480 gives {0, 0, 640, 480,
    // 0, 1}.
    state->viewport = {0, 0, targetWidth, targetHeight, 0.0f, 1.0f};
}

uint32_t VerticesForPrimitives(PrimitiveType type, uint32_t count) {
    // Without this, strip and fan types would report 1 or 2 vertices for zero primitives.
    if (count == 0) return 0;
    switch (type) {
    case PrimitiveType::PointList:
        return count;
    case PrimitiveType::LineList:
        return count * 2;
    case PrimitiveType::LineStrip:
        // Consecutive lines share endpoints: 3 lines need 4 vertices.
        return count + 1;
    case PrimitiveType::TriangleList:
        return count * 3;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan:
        // Each triangle after the first adds one vertex: 5 triangles need 7.
        return count + 2;
    }
    // A type outside the enumerators consumes nothing.
    return 0;
}

uint32_t DrawCall::VertexCount() const { return VerticesForPrimitives(type, primitiveCount); }

}  // namespace render
