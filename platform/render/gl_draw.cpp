// One draw on the GL device: program by state key, uniforms, raster state, samplers, vertex
// arrays, the draw call.
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/render/gl_device.h"
#include "platform/render/texture_format.h"
#include "platform/render/vertex_format.h"

namespace render {

namespace {

// How a target's rows meet the rasteriser. The device's top-left rule gives a pixel centre on an
// edge to the triangle below or to the right of it; Mesa's rasterisers (GL leaves the rule open)
// give it to the side of lower window y, and to the right. Render targets keep the device's top
// row first, so they are drawn upside down (clip y negated) and the two rules agree. The back
// buffer keeps GL's rows, bottom row first, for Present: with clip control its clip origin moves
// to the upper left, which turns the rasteriser's rule around (and the winding GL sees) while the
// negated clip y turns the picture back.
// Without clip control the back buffer is drawn the right way up, and on both kinds of target
// every primitive moves up by one step of the rasteriser's snapping (1/256 pixel, far below what
// a texel lookup notices): horizontal edges then follow the device whatever the rasteriser's
// rule, ties on sloped edges follow the shift.
struct Orientation {
    // With -1 the vertex's clip y is negated, which draws the target upside down in GL's
    // bottom-first rows; with 1 the picture stays the right way up.
    float clipYScale;   // uClipFixup.z
    // This is 1/256 when there is no clip control and 0 with it. It is folded into the y scale of
    // uClipFixup in UploadFragmentUniforms.
    float tieShift;     // pixels every primitive moves up
    GLenum clipOrigin;  // with clip control
    GLenum frontFace;   // GL's winding of the device's front faces (clockwise on screen)
};

// There are three cases. A render target is always drawn upside down, and GL then sees the
// device's clockwise front faces as counter-clockwise. The back buffer with clip control is also
// negated, and its origin moves to the upper left, so it too gets GL_CCW. The back buffer without
// clip control is drawn upright and keeps GL_CW.
Orientation TargetOrientation(bool backBuffer, bool clipControl) {
    const float tieShift = clipControl ? 0.0f : 1.0f / 256.0f;
    if (!backBuffer) return {-1.0f, tieShift, GL_LOWER_LEFT, GL_CCW};
    if (clipControl) return {-1.0f, tieShift, GL_UPPER_LEFT, GL_CCW};
    return {1.0f, tieShift, GL_LOWER_LEFT, GL_CW};
}

// This is a bare array of four floats, so it can go straight to glUniform4fv, and Upload can
// compare its 16 bytes.
struct Vec4 {
    float v[4];
};

// It splits a packed ARGB word into RGBA floats from 0 to 1. For example, 0x80FF0000 gives {1, 0,
// 0, 128/255 ≈ 0.502}, with alpha last as GL expects.
Vec4 ColorFloats(Color c) {
    return {{float((c >> 16) & 255) / 255.0f, float((c >> 8) & 255) / 255.0f, float(c & 255) / 255.0f,
             float(c >> 24) / 255.0f}};
}

// Signed cofactor (row r, column c) of a 4x4 matrix.
float Cofactor(const Matrix& m, int r, int c) {
    // The nine entries of m that are left after row r and column c are dropped, collected row by
    // row.
    float minor[9];
    int k = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (i != r && j != c) minor[k++] = m.m[i][j];
    // The minor's determinant is expanded along its first row.
    const float det = minor[0] * (minor[4] * minor[8] - minor[5] * minor[7]) -
                      minor[1] * (minor[3] * minor[8] - minor[5] * minor[6]) +
                      minor[2] * (minor[3] * minor[7] - minor[4] * minor[6]);
    // This applies the checkerboard sign. For example, (0,1) and (1,0) are negated, and (0,0) and
    // (1,1) are not.
    return (r + c) % 2 == 0 ? det : -det;
}

// The upper 3x3 of the inverse transpose of the whole 4x4 matrix m (row-major), for normals:
// n' = n * result. For an affine m this is the inverse transpose of its upper 3x3.
void NormalMatrix(const Matrix& m, float out[9]) {
    // The full 4x4 determinant is taken by expansion along row 0 with the same cofactors.
    float det = 0.0f;
    for (int j = 0; j < 4; ++j) det += m.m[0][j] * Cofactor(m, 0, j);
    // A singular matrix would divide by zero. Its determinant is set to 1 instead, so the output
    // is the raw cofactors.
    if (det == 0.0f) det = 1.0f;
    // inverse = adjugate / det = cofactor^T / det; its transpose is cofactor / det.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i * 3 + j] = Cofactor(m, i, j) / det;
}

// The point is treated as a row vector times m, with the translation in row 3. For example, with
// an identity m whose row 3 is (5,0,0), the point (1,2,3) becomes (6,2,3).
Vector3 TransformPoint(const Vector3& p, const Matrix& m) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

// Only the upper 3x3 is used, so there is no translation. The result is rescaled to unit length,
// and a zero-length result is returned unchanged rather than divided by zero.
Vector3 TransformNormal(const Vector3& p, const Matrix& m) {
    Vector3 r{p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0], p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1],
              p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2]};
    const float length = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    if (length > 0.0f) r = {r.x / length, r.y / length, r.z / length};
    return r;
}

// The switch covers each PrimitiveType value.
GLenum PrimitiveMode(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::PointList:
        return GL_POINTS;
    case PrimitiveType::LineList:
        return GL_LINES;
    case PrimitiveType::LineStrip:
        return GL_LINE_STRIP;
    case PrimitiveType::TriangleList:
        return GL_TRIANGLES;
    case PrimitiveType::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan:
        return GL_TRIANGLE_FAN;
    }
    // This is only reached for a value outside the enumeration, which is drawn as triangles.
    return GL_TRIANGLES;
}

// Any factor without a case, including the BothSrcAlpha and BothInvSrcAlpha pair, falls to GL_ONE
// here. ApplyRasterState replaces both factors for that pair afterwards.
GLenum BlendFactor(uint32_t b) {
    switch (b) {
    case blend::Zero:
        return GL_ZERO;
    case blend::SrcColor:
        return GL_SRC_COLOR;
    case blend::InvSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case blend::SrcAlpha:
        return GL_SRC_ALPHA;
    case blend::InvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case blend::DestAlpha:
        return GL_DST_ALPHA;
    case blend::InvDestAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case blend::DestColor:
        return GL_DST_COLOR;
    case blend::InvDestColor:
        return GL_ONE_MINUS_DST_COLOR;
    case blend::SrcAlphaSat:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ONE;
    }
}

// Add, and any operation without a case, becomes GL_FUNC_ADD.
GLenum BlendEquation(uint32_t op) {
    switch (op) {
    case blendop::Subtract:
        return GL_FUNC_SUBTRACT;
    case blendop::RevSubtract:
        return GL_FUNC_REVERSE_SUBTRACT;
    case blendop::Min:
        return GL_MIN;
    case blendop::Max:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// MirrorOnce is drawn as clamp to edge. Any address mode without a case repeats.
GLenum Wrap(uint32_t address) {
    switch (address) {
    case taddress::Mirror:
        return GL_MIRRORED_REPEAT;
    case taddress::Clamp:
    case taddress::MirrorOnce:
        return GL_CLAMP_TO_EDGE;
    case taddress::Border:
        return GL_CLAMP_TO_BORDER;
    default:
        return GL_REPEAT;
    }
}

// Any min filter value not below texf::Linear counts as linear. A mip filter of None means no
// mipmapping, and Point picks the nearest level. Any other mip filter blends between levels.
GLenum MinFilter(uint32_t min, uint32_t mip) {
    const bool linear = min >= texf::Linear;
    if (mip == texf::None) return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == texf::Point) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

}  // namespace

// The key combines the device state with each stage's texture kind. A non-zero vertex shader in
// the key selects that shader's translated GLSL and its constant range. Otherwise the cache is
// given fixed-function GLSL generated from the key's vertex part, with no constants.
GlProgram* GlDevice::SelectProgram(uint8_t textureKinds[kMaxTextureStages]) {
    const ProgramKey key = MakeProgramKey(state_, textureKinds);
    if (key.vertex.shader != 0) {
        const VsTranslation& t = shaderPrograms_[key.vertex.shader].translation;
        return programs_->Find(
            key, [&t] { return t.vertexSource; }, t.firstConstant, t.constantCount);
    }
    return programs_->Find(
        key, [&key] { return FixedVertexGlsl(key.vertex); }, 0, 0);
}

// Each value goes through p->Upload with its bytes, its size and a callback that makes the GL
// call. A location below zero means the program lacks that uniform, and the matrix guard below
// tests this too.
void GlDevice::UploadFixedUniforms(GlProgram* p) {
    const DeviceState& s = state_;
    // Pre-transformed programs use none of the matrices: nothing to compute for them.
    if (p->worldView >= 0 || p->normalMatrix >= 0) {
        // With row vectors, world is applied before view, so both lighting and normals work in
        // view space.
        const Matrix worldView = Multiply(s.world, s.view);
        p->Upload(p->worldView, &worldView, sizeof worldView,
                  [&] { glUniformMatrix4fv(p->worldView, 1, GL_FALSE, &worldView.m[0][0]); });
        if (p->normalMatrix >= 0) {
            float normal[9];
            NormalMatrix(worldView, normal);
            p->Upload(p->normalMatrix, normal, sizeof normal,
                      [&] { glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, normal); });
        }
    }
    // The projection goes up for every fixed-function program, pre-transformed or not.
    p->Upload(p->projection, &s.projection, sizeof s.projection,
              [&] { glUniformMatrix4fv(p->projection, 1, GL_FALSE, &s.projection.m[0][0]); });
    // Each vec4 is 16 bytes: four floats taken from the material's colour structs.
    auto vec4 = [p](int location, const void* value) {
        p->Upload(location, value, 16, [&] { glUniform4fv(location, 1, static_cast<const float*>(value)); });
    };
    vec4(p->matDiffuse, &s.material.diffuse);
    vec4(p->matAmbient, &s.material.ambient);
    vec4(p->matSpecular, &s.material.specular);
    vec4(p->matEmissive, &s.material.emissive);
    p->Upload(p->matPower, &s.material.power, 4, [&] { glUniform1f(p->matPower, s.material.power); });
    // The Ambient render state is a packed ARGB word and is converted like any other colour.
    const Vec4 ambient = ColorFloats(s.Get(RenderState::Ambient));
    vec4(p->globalAmbient, &ambient);
    if (p->lightDiffuse >= 0) {
        // Enabled lights are packed at the front in slot order. Disabled slots are skipped, and
        // nothing past kMaxActiveLights is taken, so n counts the entries filled.
        Vec4 diffuse[8], specular[8], lightAmbient[8], attenuation[8], spot[8];
        Vector3 position[8], direction[8];
        int n = 0;
        for (const LightSlot& slot : s.lights) {
            if (!slot.enabled || n == kMaxActiveLights) continue;
            const Light& l = slot.light;
            diffuse[n] = {{l.diffuse.r, l.diffuse.g, l.diffuse.b, l.diffuse.a}};
            specular[n] = {{l.specular.r, l.specular.g, l.specular.b, l.specular.a}};
            lightAmbient[n] = {{l.ambient.r, l.ambient.g, l.ambient.b, l.ambient.a}};
            attenuation[n] = {{l.attenuation0, l.attenuation1, l.attenuation2, l.range}};
            // This holds the cosines of half the inner and outer cone angles. For example, theta =
            // π/2 gives cos(π/4) ≈ 0.707.
            spot[n] = {{std::cos(l.theta / 2), std::cos(l.phi / 2), l.falloff, 0.0f}};
            // Positions and directions are moved into view space to match the world-view transform
            // of the vertices.
            position[n] = TransformPoint(l.position, s.view);
            direction[n] = TransformNormal(l.direction, s.view);
            ++n;
        }
        // With no enabled light, none of the light arrays is uploaded.
        if (n > 0) {
            p->Upload(p->lightDiffuse, diffuse, 16 * n, [&] { glUniform4fv(p->lightDiffuse, n, diffuse[0].v); });
            p->Upload(p->lightSpecular, specular, 16 * n, [&] { glUniform4fv(p->lightSpecular, n, specular[0].v); });
            p->Upload(p->lightAmbient, lightAmbient, 16 * n,
                      [&] { glUniform4fv(p->lightAmbient, n, lightAmbient[0].v); });
            p->Upload(p->lightAttenuation, attenuation, 16 * n,
                      [&] { glUniform4fv(p->lightAttenuation, n, attenuation[0].v); });
            p->Upload(p->lightSpot, spot, 16 * n, [&] { glUniform4fv(p->lightSpot, n, spot[0].v); });
            // Each vec3 takes 12 bytes, and n of them are sent from the first element's x.
            p->Upload(p->lightPosition, position, 12 * n, [&] { glUniform3fv(p->lightPosition, n, &position[0].x); });
            p->Upload(p->lightDirection, direction, 12 * n,
                      [&] { glUniform3fv(p->lightDirection, n, &direction[0].x); });
        }
    }
    // All stages' texture matrices go up as one array of kMaxTextureStages mat4s.
    p->Upload(p->texMatrix, s.textureTransforms.data(), sizeof s.textureTransforms,
              [&] { glUniformMatrix4fv(p->texMatrix, kMaxTextureStages, GL_FALSE, &s.textureTransforms[0].m[0][0]); });
}

void GlDevice::UploadShaderConstants(GlProgram* p) {
    // Only programs with a constant uniform take the register file. The whole array of
    // kMaxShaderConstants vec4s is handed to Upload.
    if (p->constants < 0) return;
    p->Upload(p->constants, state_.constants.data(), sizeof state_.constants,
              [&] { glUniform4fv(p->constants, kMaxShaderConstants, state_.constants[0].data()); });
}

void GlDevice::UploadFragmentUniforms(GlProgram* p) {
    const DeviceState& s = state_;
    // TextureFactor is a packed ARGB colour.
    const Vec4 factor = ColorFloats(s.Get(RenderState::TextureFactor));
    p->Upload(p->textureFactor, &factor, 16, [&] { glUniform4fv(p->textureFactor, 1, factor.v); });
    // Only the low byte is kept, and it stays on the 0..255 scale. For example, 0x180 gives 128.
    const float alphaRef = float(s.Get(RenderState::AlphaRef) & 255);
    p->Upload(p->alphaRef, &alphaRef, 4, [&] { glUniform1f(p->alphaRef, alphaRef); });
    const Vec4 fogColor = ColorFloats(s.Get(RenderState::FogColor));
    // Only red, green and blue are sent, which is 12 bytes; the fog colour's alpha is dropped.
    p->Upload(p->fogColor, &fogColor, 12, [&] { glUniform3fv(p->fogColor, 1, fogColor.v); });
    // The w component is unused and zero.
    const Vec4 fog{
        {s.GetFloat(RenderState::FogStart), s.GetFloat(RenderState::FogEnd), s.GetFloat(RenderState::FogDensity), 0}};
    p->Upload(p->fogParams, &fog, 16, [&] { glUniform4fv(p->fogParams, 1, fog.v); });
    // Bump data is built only for programs that declare one of its two uniforms.
    if (p->bumpMatrix >= 0 || p->bumpLuminance >= 0) {
        Vec4 bump[kMaxTextureStages];
        float luminance[kMaxTextureStages * 2];
        for (int i = 0; i < kMaxTextureStages; ++i) {
            for (int k = 0; k < 4; ++k)
                bump[i].v[k] = BitsFloat(s.Get(i, StageState(uint32_t(StageState::BumpEnvMat00) + k)));
            luminance[2 * i] = BitsFloat(s.Get(i, StageState::BumpEnvLScale));
            luminance[2 * i + 1] = BitsFloat(s.Get(i, StageState::BumpEnvLOffset));
        }
        p->Upload(p->bumpMatrix, bump, sizeof bump, [&] { glUniform4fv(p->bumpMatrix, kMaxTextureStages, bump[0].v); });
        p->Upload(p->bumpLuminance, luminance, sizeof luminance,
                  [&] { glUniform2fv(p->bumpLuminance, kMaxTextureStages, luminance); });
    }
    // The viewport is in device pixels: x, y, width and height.
    const Viewport& v = s.viewport;
    const float viewport[4] = {float(v.x), float(v.y), float(v.width), float(v.height)};
    p->Upload(p->viewport, viewport, sizeof viewport, [&] { glUniform4fv(p->viewport, 1, viewport); });
    // Half a pixel onto GL's pixel centres (less the tie shift vertically), then the rows' direction.
    const Orientation o = TargetOrientation(targetIsBackBuffer(), clipControl_);
    // The y scale is negative. For example, a 640x480 viewport gives x = 1/640 = 0.0015625.
    // Without clip control, y = -(1 - 2/256)/480 ≈ -0.002067; with clip control it is -1/480.
    const float fixup[3] = {1.0f / float(v.width), -(1.0f - 2 * o.tieShift) / float(v.height), o.clipYScale};
    p->Upload(p->clipFixup, fixup, sizeof fixup, [&] { glUniform3fv(p->clipFixup, 1, fixup); });
}

// Every value the GL state depends on is gathered into one array of 19 words; index 19 stays zero.
// All of them are compared with the last set applied. Only on a difference is the whole set issued
// again.
void GlDevice::ApplyRasterState() {
    const DeviceState& s = state_;
    const Viewport& v = s.viewport;
    RasterState r;
    uint32_t* x = r.values;
    // A depth test needs both the render state and an attached depth surface.
    x[0] = s.Get(RenderState::ZEnable) != zbuffer::False && depthSurface() != nullptr;
    x[1] = s.Get(RenderState::ZWriteEnable) != 0;
    x[2] = s.Get(RenderState::ZFunc);
    x[3] = s.Get(RenderState::AlphaBlendEnable) != 0;
    x[4] = s.Get(RenderState::SrcBlend), x[5] = s.Get(RenderState::DestBlend), x[6] = s.Get(RenderState::BlendOp);
    x[7] = s.Get(RenderState::CullMode), x[8] = s.Get(RenderState::FillMode);
    x[9] = s.Get(RenderState::ColorWriteEnable);
    x[10] = v.x, x[11] = v.y, x[12] = v.width, x[13] = v.height, x[14] = FloatBits(v.minZ), x[15] = FloatBits(v.maxZ);
    // The target's kind and height belong to the key, because the viewport's GL y and the
    // orientation both depend on them.
    x[16] = targetIsBackBuffer();
    x[17] = targetHeight();
    // Pre-transformed vertices are not clipped by their z while there is no depth test.
    x[18] = !x[0] && !IsShaderHandle(s.vertexShader) && (s.vertexShader & fvf::PositionMask) == fvf::XyzRhw;
    if (rasterValid_ && r == raster_) return;
    raster_ = r;
    rasterValid_ = true;
    x[0] ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    glDepthMask(x[1] ? GL_TRUE : GL_FALSE);
    // This relies on the compare value lying between cmp::Never and cmp::Always.
    glDepthFunc(GL_NEVER + (x[2] - cmp::Never));  // both orders run Never..Always
    x[3] ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    GLenum src = BlendFactor(x[4]), dst = BlendFactor(x[5]);
    // The BothSrcAlpha and BothInvSrcAlpha modes set both factors, so DestBlend is ignored for
    // them.
    if (x[4] == blend::BothSrcAlpha) src = GL_SRC_ALPHA, dst = GL_ONE_MINUS_SRC_ALPHA;
    if (x[4] == blend::BothInvSrcAlpha) src = GL_ONE_MINUS_SRC_ALPHA, dst = GL_SRC_ALPHA;
    glBlendFunc(src, dst);
    glBlendEquation(BlendEquation(x[6]));
    const Orientation o = TargetOrientation(x[16] != 0, clipControl_);
    // Without clip control, GL keeps its own lower-left origin and its -1..1 depth.
    if (clipControl_) glClipControl(o.clipOrigin, GL_ZERO_TO_ONE);
    if (x[7] == cull::None) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glFrontFace(o.frontFace);
        // With clockwise front faces, cull::CCW culls back faces. Every other cull value culls
        // front faces.
        glCullFace(x[7] == cull::CCW ? GL_BACK : GL_FRONT);
    }
    glPolygonMode(GL_FRONT_AND_BACK, x[8] == fill::Wireframe ? GL_LINE : x[8] == fill::Point ? GL_POINT : GL_FILL);
    // In ColorWriteEnable, bit 4 is red, bit 2 is green, bit 1 is blue and bit 8 is alpha.
    glColorMask((x[9] & 4) != 0, (x[9] & 2) != 0, (x[9] & 1) != 0, (x[9] & 8) != 0);
    // The back buffer's GL rows run bottom-first, so the viewport is mirrored. For example, with a
    // target height of 480 and a viewport at y 0 of height 100, GL's y is 380. Upside-down render
    // targets keep the device's y.
    const GLint y = x[16] ? GLint(x[17] - v.y - v.height) : GLint(v.y);
    glViewport(GLint(v.x), y, GLsizei(v.width), GLsizei(v.height));
    glDepthRange(v.minZ, v.maxZ);
    // This follows x[18], which is set for pre-transformed vertices drawn with no depth test.
    x[18] ? glEnable(GL_DEPTH_CLAMP) : glDisable(GL_DEPTH_CLAMP);
}

// A texture is rebound only on a unit whose bound name differs. Each unit has its own sampler
// object, whose parameters are compared with the set last applied to it. A unit with no texture
// keeps its previous sampler settings.
void GlDevice::ApplySamplers() {
    for (int i = 0; i < kMaxTextureStages; ++i) {
        Texture* t = state_.textures[i];
        const uint32_t name = t != nullptr ? t->gpuName : 0;
        if (boundTextures_[i] != name) {
            glActiveTexture(GL_TEXTURE0 + i);
            glBindTexture(GL_TEXTURE_2D, name);
            boundTextures_[i] = name;
        }
        if (t == nullptr) continue;
        // For a single-level texture the mip filter is ignored and None is used, so GL never
        // samples levels that do not exist.
        const bool mipmapped = t->GetLevelCount() > 1;
        const uint32_t params[6] = {
            Wrap(state_.Get(i, StageState::AddressU)),
            Wrap(state_.Get(i, StageState::AddressV)),
            state_.Get(i, StageState::MagFilter) >= texf::Linear ? GLenum(GL_LINEAR) : GLenum(GL_NEAREST),
            MinFilter(state_.Get(i, StageState::MinFilter),
                      mipmapped ? state_.Get(i, StageState::MipFilter) : texf::None),
            state_.Get(i, StageState::BorderColor),
            1};
        // The final 1 in params never matches the zeroed initial cache, so each unit's first
        // texture always sets its sampler.
        if (std::memcmp(params, samplerParams_[i], sizeof params) == 0) continue;
        std::memcpy(samplerParams_[i], params, sizeof params);
        const GLuint sampler = samplers_[i];
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GLint(params[0]));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GLint(params[1]));
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GLint(params[2]));
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GLint(params[3]));
        const Vec4 border = ColorFloats(params[4]);
        glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border.v);
        glBindSampler(GLuint(i), sampler);
    }
}

// The enabled bit is recorded so that the next change of arrays can disable exactly these
// locations. The offset is a byte offset into the buffer then bound to GL_ARRAY_BUFFER.
void GlDevice::SetupAttribute(int location, int size, uint32_t type, bool normalized, uint32_t stride,
                              uintptr_t offset) {
    glEnableVertexAttribArray(GLuint(location));
    enabledAttributes_ |= 1u << location;
    glVertexAttribPointer(GLuint(location), size, type, normalized ? GL_TRUE : GL_FALSE, GLsizei(stride),
                          reinterpret_cast<const void*>(offset));
}

// Binds the vertex data: stream buffers, or the user's vertices written into the vertex ring
// (at a whole number of vertices, so the arrays set up on the ring stay valid).
bool GlDevice::SetupVertexArrays(const DrawCall& call) {
    const bool user = call.userVertices != nullptr;
    ArraySetup setup;
    setup.shader = state_.vertexShader;
    if (user) {
        // Indices address vertices from the start of the user's data, so an indexed draw copies
        // everything up to minIndex + numVertices. For example, minIndex 10 with 5 vertices copies
        // 15.
        const uint32_t vertices = call.indexed ? call.minIndex + call.numVertices : call.VertexCount();
        const size_t offset =
            vertexRing_->Write(call.userVertices, size_t(vertices) * call.userStride, call.userStride);
        // The ring's byte offset becomes a vertex number. It is used as the first vertex, or as
        // the base vertex for indexed user draws.
        userFirstVertex_ = uint32_t(offset / call.userStride);
        setup.buffers[0] = vertexRing_->name(), setup.strides[0] = call.userStride;
    } else {
        for (int i = 0; i < kMaxStreams; ++i) {
            VertexBuffer* b = state_.streams[i].buffer;
            if (b == nullptr) continue;
            // SyncBuffer returns the GL buffer name for the stream, and unset streams keep buffer
            // name 0.
            setup.buffers[i] = SyncBuffer(b, GL_ARRAY_BUFFER, b->data(), b->length());
            setup.strides[i] = state_.streams[i].stride;
        }
    }
    // Only the vertex format, the buffer names and the strides decide the arrays. The user data's
    // place in the ring is carried by userFirstVertex_ instead.
    if (arraysValid_ && setup == arrays_) return true;
    // Only the locations enabled by the last setup, among the first 16, are disabled.
    for (int location = 0; location < 16; ++location)
        if (enabledAttributes_ & (1u << location)) glDisableVertexAttribArray(GLuint(location));
    enabledAttributes_ = 0;
    if (IsShaderHandle(setup.shader)) {
        for (const VsAttribute& a : shaderPrograms_[setup.shader].translation.attributes) {
            // A shader attribute whose stream has no buffer is left disabled.
            if (setup.buffers[a.stream] == 0) continue;
            const VsAttributeFormat f = AttributeFormat(a.type);
            glBindBuffer(GL_ARRAY_BUFFER, setup.buffers[a.stream]);
            SetupAttribute(a.location, f.size, f.glType, f.normalized, setup.strides[a.stream], a.offset);
        }
    } else {
        VertexLayout l;
        // When the format cannot be described, the draw fails and DoDraw returns kErrInvalidCall.
        if (!DescribeVertexFormat(setup.shader, &l)) return false;
        glBindBuffer(GL_ARRAY_BUFFER, setup.buffers[0]);
        const uint32_t stride = setup.strides[0];
        SetupAttribute(kAttribPosition, int(l.positionFloats), GL_FLOAT, false, stride, 0);
        if (l.normal >= 0) SetupAttribute(kAttribNormal, 3, GL_FLOAT, false, stride, uintptr_t(l.normal));
        // A size of GL_BGRA takes packed colour bytes in BGRA order and hands the shader RGBA
        // normalised to 0..1.
        if (l.diffuse >= 0)
            SetupAttribute(kAttribDiffuse, GL_BGRA, GL_UNSIGNED_BYTE, true, stride, uintptr_t(l.diffuse));
        if (l.specular >= 0)
            SetupAttribute(kAttribSpecular, GL_BGRA, GL_UNSIGNED_BYTE, true, stride, uintptr_t(l.specular));
        for (uint32_t i = 0; i < l.texCount; ++i)
            SetupAttribute(kAttribTex0 + int(i), int(l.texFloats[i]), GL_FLOAT, false, stride,
                           uintptr_t(l.texOffset[i]));
    }
    arrays_ = setup;
    arraysValid_ = true;
    return true;
}

void GlDevice::IssueDraw(const DrawCall& call) {
    const GLenum mode = PrimitiveMode(call.type);
    const GLsizei count = GLsizei(call.VertexCount());
    // A non-indexed draw starts at the user vertices' place in the ring, or at the call's
    // startVertex.
    if (!call.indexed) {
        glDrawArrays(mode, GLint(call.userVertices != nullptr ? userFirstVertex_ : call.startVertex), count);
        return;
    }
    if (call.userIndices != nullptr) {
        const size_t size = call.userIndexFormat == Format::Index32 ? 4 : 2;
        // User indices are copied to the index ring, aligned to their own size. The returned byte
        // offset then serves as the element pointer, with userFirstVertex_ added to every index.
        const size_t offset = indexRing_->Write(call.userIndices, size_t(count) * size, size);
        glDrawElementsBaseVertex(mode, count, size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                                 reinterpret_cast<const void*>(offset), GLint(userFirstVertex_));
        return;
    }
    IndexBuffer* ib = state_.indices;
    // The index buffer is synced and bound on each indexed draw. The byte offset is startIndex
    // times the index size; for example, 6 sixteen-bit indices give 12.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, SyncBuffer(ib, GL_ELEMENT_ARRAY_BUFFER, ib->data(), ib->length()));
    const bool wide = ib->format() == Format::Index32;
    glDrawElementsBaseVertex(mode, count, wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(uintptr_t(call.startIndex) * ib->indexSize()),
                             GLint(state_.baseVertexIndex));
}

// The draw runs in a fixed order: textures are synced, then the program is picked or reused, then
// uniforms and samplers, raster state and vertex arrays are set, and the draw is issued. Finally
// the target texture is marked as drawn.
Result GlDevice::DoDraw(const DrawCall& call) {
    uint8_t kinds[kMaxTextureStages] = {};
    bool uploaded = false;  // a texture upload rebinds a texture unit
    for (int i = 0; i < kMaxTextureStages; ++i) {
        Texture* t = state_.textures[i];
        if (t == nullptr) continue;
        // The dirty flag is read before SyncTexture, because an upload rebinds a unit and so voids
        // the cached bindings.
        uploaded |= t->gpuDirty;
        SyncTexture(t);
        // The kind is 2 for a signed format and 1 for any other; stages with no texture stay 0.
        kinds[i] = IsSignedFormat(t->format()) ? 2 : 1;
    }
    // Nothing that shapes the program, its uniforms or the samplers changed since the last draw:
    // all of it is still in place.
    const bool unchanged = !uploaded && drawnProgram_ != nullptr && drawnVersion_ == stateVersion() &&
                           currentProgram_ == drawnProgram_->name;
    GlProgram* program = unchanged ? drawnProgram_ : SelectProgram(kinds);
    // A null program fails the draw before any GL state is touched.
    if (program == nullptr) return kErrInvalidCall;
    if (!unchanged) {
        if (currentProgram_ != program->name) {
            glUseProgram(program->name);
            currentProgram_ = program->name;
        }
        // A shader takes only its constants, and a fixed-function program takes the matrices,
        // material and lights.
        if (IsShaderHandle(state_.vertexShader))
            UploadShaderConstants(program);
        else
            UploadFixedUniforms(program);
        UploadFragmentUniforms(program);
        ApplySamplers();
        drawnProgram_ = program;
        drawnVersion_ = stateVersion();
    }
    // Raster state is also applied when its cache has been invalidated while the program stayed
    // the same.
    if (!unchanged || !rasterValid_) ApplyRasterState();  // it follows the state and the target alone
    // Vertex arrays are set up on every draw, because user vertices are written to the ring anew
    // each time.
    if (!SetupVertexArrays(call)) return kErrInvalidCall;
    IssueDraw(call);
    // A drawn render target is recorded in gpuNewer_ as newer on the GPU than its last read back.
    if (!targetIsBackBuffer()) gpuNewer_.insert(renderTargetSurface()->texture());
#ifndef NDEBUG
    // Only in debug builds, the GL error queue is drained and printed after each draw.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        std::fprintf(stderr, "render: GL error 0x%04X in a draw\n", error);
#endif
    return kOk;
}

}  // namespace render
