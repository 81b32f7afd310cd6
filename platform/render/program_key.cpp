/*
 * Builds the ProgramKey for a draw from the device state. MakeProgramKey zeroes the whole key
 * first. It then takes either the fixed-function path, where it records a vertex format code, or
 * the shader path, where it records a handle. Finally it fills lighting, each enabled texture
 * stage, alpha test, shading and fog through the helpers below. Vertex-side fields stay zero in
 * the shader path. Equality and hashing work on the raw bytes of the key, so equal states give
 * equal keys only because every byte, padding included, starts from that zeroing.
 */
#include "platform/render/program_key.h"

#include <cstring>

#include "platform/render/vertex_format.h"

namespace render {

// Compares every byte of both keys, padding included; this matches field equality for keys from
// MakeProgramKey, which zeroes the whole key before filling it.
bool ProgramKey::operator==(const ProgramKey& other) const { return std::memcmp(this, &other, sizeof *this) == 0; }

size_t ProgramKeyHash::operator()(const ProgramKey& key) const {
    // Hashes the same raw bytes that operator== compares, so keys equal under it always hash
    // alike.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&key);
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (size_t i = 0; i < sizeof key; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return size_t(h);
}

namespace {

// A material colour source, falling back to the material where the vertex lacks the colour.
uint8_t Source(uint32_t wanted, const VertexLayout& layout) {
    // Vertex colour is used only when the layout has that component: a diffuse source of Color1 on
    // a vertex without diffuse falls back to Material.
    if (wanted == mcs::Color1 && layout.diffuse >= 0) return mcs::Color1;
    if (wanted == mcs::Color2 && layout.specular >= 0) return mcs::Color2;
    return mcs::Material;
}

void FillLighting(const DeviceState& s, const VertexLayout& layout, VertexKey* v) {
    // Pre-transformed vertices are never lit, whatever the Lighting state says; the remaining
    // lighting fields then keep their zero.
    v->lighting = s.Get(RenderState::Lighting) != 0 && !layout.pretransformed;
    if (!v->lighting) return;
    int n = 0;
    // Records enabled lights in slot order, up to kMaxActiveLights; further enabled lights are
    // dropped and unused entries stay 0.
    for (const LightSlot& slot : s.lights)
        if (slot.enabled && n < kMaxActiveLights) v->lightTypes[n++] = uint8_t(slot.light.type);
    const bool colorVertex = s.Get(RenderState::ColorVertex) != 0;
    // With ColorVertex off, all four sources are Material regardless of the per-source states.
    auto source = [&](RenderState rs) { return colorVertex ? Source(s.Get(rs), layout) : uint8_t(mcs::Material); };
    v->diffuseSource = source(RenderState::DiffuseMaterialSource);
    v->ambientSource = source(RenderState::AmbientMaterialSource);
    v->specularSource = source(RenderState::SpecularMaterialSource);
    v->emissiveSource = source(RenderState::EmissiveMaterialSource);
    v->specular = s.Get(RenderState::SpecularEnable) != 0;
    v->localViewer = s.Get(RenderState::LocalViewer) != 0;
    v->normalize = s.Get(RenderState::NormalizeNormals) != 0;
}

// Copies stage i's operations and arguments, narrowed to bytes, into its StageKey. On the fixed
// pipeline the stage's coordinate set, generation mode and transform go to the vertex key, and the
// stage samples vTex<i>. With a vertex shader the stage samples the register named by the low bits
// of TexCoordIndex.
void FillStage(const DeviceState& s, int i, bool fixedFunction, uint8_t textureKind, StageKey* k, VertexKey* v) {
    const auto& ss = s.stageStates[i];
    k->colorOp = uint8_t(ss[uint32_t(StageState::ColorOp)]);
    k->colorArg0 = uint8_t(ss[uint32_t(StageState::ColorArg0)]);
    k->colorArg1 = uint8_t(ss[uint32_t(StageState::ColorArg1)]);
    k->colorArg2 = uint8_t(ss[uint32_t(StageState::ColorArg2)]);
    k->alphaOp = uint8_t(ss[uint32_t(StageState::AlphaOp)]);
    k->alphaArg0 = uint8_t(ss[uint32_t(StageState::AlphaArg0)]);
    k->alphaArg1 = uint8_t(ss[uint32_t(StageState::AlphaArg1)]);
    k->alphaArg2 = uint8_t(ss[uint32_t(StageState::AlphaArg2)]);
    k->resultTemp = ss[uint32_t(StageState::ResultArg)] == ta::Temp;
    k->texture = textureKind;
    const uint32_t tci = ss[uint32_t(StageState::TexCoordIndex)];
    const uint32_t ttff = ss[uint32_t(StageState::TextureTransformFlags)];
    if (fixedFunction) {
        k->coordinate = uint8_t(i);  // the vertex program writes stage i's coordinates to vTex<i>
        // Projection needs a nonzero coordinate count: Projected with count 0 leaves projected
        // false.
        k->projected = (ttff & ttff::Projected) != 0 && (ttff & 0xFF) != 0;
        v->texSet[i] = uint8_t(tci & 7);
        // TexCoordIndex holds the set in its low bits and the generation mode from bit 16 up.
        v->texGen[i] = uint8_t(tci >> 16);
        // E.g. count 3 with Projected packs to 3 | 0x80 = 0x83.
        v->texTransform[i] = uint8_t((ttff & 0xFF) | (k->projected ? 0x80 : 0));
    } else {
        k->coordinate = uint8_t(tci & 7);
    }
}

// A projection whose last column is not (0, 0, 0, 1) puts the eye depth in w.
bool IsPerspective(const Matrix& p) {
    return p.m[0][3] != 0.0f || p.m[1][3] != 0.0f || p.m[2][3] != 0.0f || p.m[3][3] != 1.0f;
}

// Table fog goes by the eye depth only for the fixed pipeline under a perspective projection;
// otherwise (orthographic, pre-transformed, vertex shaders) by the device depth z.
void FillFog(const DeviceState& s, bool pretransformed, bool fixedFunction, VertexKey* v, FragmentKey* f) {
    if (s.Get(RenderState::FogEnable) == 0) return;
    const uint32_t table = s.Get(RenderState::FogTableMode);
    // Table fog takes precedence over vertex fog; FogVertexMode is not read in that case.
    if (table != fog::None) {
        f->fog = uint8_t(2 + table);
        f->fogFromDepth = !fixedFunction || pretransformed || !IsPerspective(s.projection);
        return;
    }
    f->fog = 1;
    // Vertex fog parameters are recorded only for transformed fixed-function vertices; otherwise
    // fog stays 1 with fogMode 0.
    if (fixedFunction && !pretransformed) {
        v->fogMode = uint8_t(s.Get(RenderState::FogVertexMode));
        v->rangeFog = s.Get(RenderState::RangeFogEnable) != 0;
    }
}

}  // namespace

ProgramKey MakeProgramKey(const DeviceState& s, const uint8_t textureKinds[kMaxTextureStages]) {
    ProgramKey key;
    std::memset(static_cast<void*>(&key), 0, sizeof key);
    VertexKey& v = key.vertex;
    FragmentKey& f = key.fragment;
    // A vertexShader value with bit 0 clear is taken as a vertex format code, one with bit 0 set
    // as a shader handle.
    const bool fixedFunction = (s.vertexShader & 1) == 0;
    VertexLayout layout;
    if (fixedFunction) {
        v.fvf = s.vertexShader;
        DescribeVertexFormat(v.fvf, &layout);
        FillLighting(s, layout, &v);
    } else {
        v.shader = s.vertexShader;
    }
    int stages = 0;
    // Stages are counted up to the first whose colour operation is Disable; later stages are left
    // out of the key even if configured.
    while (stages < kMaxTextureStages && s.Get(stages, StageState::ColorOp) != top::Disable) {
        FillStage(s, stages, fixedFunction, textureKinds[stages], &f.stages[stages], &v);
        ++stages;
    }
    f.stageCount = uint8_t(stages);
    if (fixedFunction) v.stages = uint8_t(stages);
    if (s.Get(RenderState::AlphaTestEnable) != 0) f.alphaFunc = uint8_t(s.Get(RenderState::AlphaFunc));
    // Taken from SpecularEnable whether or not lighting is on.
    f.addSpecular = s.Get(RenderState::SpecularEnable) != 0;
    f.flat = s.Get(RenderState::ShadeMode) == shade::Flat;
    // In the shader path layout.pretransformed cannot change the result: fogFromDepth comes out
    // true and the vertex-fog branch is skipped.
    FillFog(s, layout.pretransformed, fixedFunction, &v, &f);
    return key;
}

}  // namespace render
