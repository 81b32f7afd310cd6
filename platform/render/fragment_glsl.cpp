// GLSL of the texture-stage cascade, specular add, fog and alpha test.
//
// Each stage computes colour and alpha from its arguments (with COMPLEMENT and ALPHAREPLICATE),
// clamps the result to 0..1 and passes it on as CURRENT. A stage doing BUMPENVMAP offsets the
// next stage's texture coordinates by its texel (du, dv) through the stage's 2x2 matrix.
#include <string>

#include "platform/render/glsl_interface.h"
#include "platform/render/program_key.h"

namespace render {

namespace {

const char* kUniforms =
    "uniform sampler2D uTexture[8];\n"
    "uniform vec4 uTextureFactor;\n"
    "uniform vec4 uBumpMatrix[8];\n"     // 00, 01, 10, 11
    "uniform vec2 uBumpLuminance[8];\n"  // scale, offset
    "uniform float uAlphaRef;\n"         // 0..255
    "uniform vec3 uFogColor;\n"
    "uniform vec4 uFogParams;\n"  // start, end, density
    "out vec4 fragColor;\n";

std::string Register(uint32_t arg, int stage) {
    switch (arg & ta::SelectMask) {
    case ta::Diffuse:
        return "diffuse";
    case ta::Current:
        return "current";
    case ta::Texture:
        return "tex" + std::to_string(stage);
    case ta::TFactor:
        return "uTextureFactor";
    case ta::Specular:
        return "specular";
    default:
        return "temp";
    }
}

// An argument as a vec4 expression; `alpha` selects the .a of the argument for alpha ops.
std::string Argument(uint32_t arg, int stage) {
    std::string r = Register(arg, stage);
    if (arg & ta::AlphaReplicate) r = "vec4(" + r + ".a)";
    if (arg & ta::Complement) r = "(vec4(1.0) - " + r + ")";
    return r;
}

// The expression of one operation over vec4 arguments a0, a1, a2 (.rgb or .a taken by caller).
std::string Operation(uint32_t op, int stage) {
    const std::string t = "tex" + std::to_string(stage);
    switch (op) {
    case top::SelectArg1:
        return "a1";
    case top::SelectArg2:
        return "a2";
    case top::Modulate:
        return "a1 * a2";
    case top::Modulate2x:
        return "a1 * a2 * 2.0";
    case top::Modulate4x:
        return "a1 * a2 * 4.0";
    case top::Add:
        return "a1 + a2";
    case top::AddSigned:
        return "a1 + a2 - 0.5";
    case top::AddSigned2x:
        return "(a1 + a2 - 0.5) * 2.0";
    case top::Subtract:
        return "a1 - a2";
    case top::AddSmooth:
        return "a1 + a2 - a1 * a2";
    case top::BlendDiffuseAlpha:
        return "mix(a2, a1, diffuse.a)";
    case top::BlendTextureAlpha:
        return "mix(a2, a1, " + t + ".a)";
    case top::BlendFactorAlpha:
        return "mix(a2, a1, uTextureFactor.a)";
    case top::BlendTextureAlphaPM:
        return "a1 + a2 * (1.0 - " + t + ".a)";
    case top::BlendCurrentAlpha:
        return "mix(a2, a1, current.a)";
    case top::ModulateAlphaAddColor:
        return "vec4(a1.rgb + a1.a * a2.rgb, a1.a)";
    case top::ModulateColorAddAlpha:
        return "vec4(a1.rgb * a2.rgb + a1.a, a1.a)";
    case top::ModulateInvAlphaAddColor:
        return "vec4((1.0 - a1.a) * a2.rgb + a1.rgb, a1.a)";
    case top::ModulateInvColorAddAlpha:
        return "vec4((1.0 - a1.rgb) * a2.rgb + a1.a, a1.a)";
    case top::DotProduct3:
        return "vec4(4.0 * dot(a1.rgb - 0.5, a2.rgb - 0.5))";
    case top::MultiplyAdd:
        return "a0 + a1 * a2";
    case top::Lerp:
        return "mix(a2, a1, a0)";
    default:
        return "current";  // BumpEnvMap(Luminance), PreModulate: colour passes on
    }
}

// True when the operation reads the texture argument: through one of the arguments it uses, or
// through the texture alpha it blends with.
bool ReadsTexture(uint32_t op, uint32_t arg0, uint32_t arg1, uint32_t arg2) {
    auto texture = [](uint32_t arg) { return (arg & ta::SelectMask) == ta::Texture; };
    switch (op) {
    case top::Disable:
    case top::BumpEnvMap:
    case top::BumpEnvMapLuminance:
    case top::PreModulate:
        return false;
    case top::SelectArg1:
        return texture(arg1);
    case top::SelectArg2:
        return texture(arg2);
    case top::BlendTextureAlpha:
    case top::BlendTextureAlphaPM:
        return true;
    case top::MultiplyAdd:
    case top::Lerp:
        return texture(arg0) || texture(arg1) || texture(arg2);
    default:
        return texture(arg1) || texture(arg2);
    }
}

std::string Sample(const StageKey& k, int i, const std::string& offset) {
    const std::string n = std::to_string(i);
    if (k.texture == 0) return "    vec4 tex" + n + " = vec4(0.0);\n";  // never read: see Stage
    const std::string c = "vTex" + std::to_string(k.coordinate);
    const std::string uv = k.projected ? c + ".xy / " + c + ".w" : c + ".xy";
    return "    vec4 tex" + n + " = texture(uTexture[" + n + "], " + uv + offset + ");\n";
}

std::string Stage(const StageKey& k, int i, std::string* nextOffset) {
    const std::string n = std::to_string(i);
    std::string s = Sample(k, i, *nextOffset);
    *nextOffset = "";
    if (k.colorOp == top::BumpEnvMap || k.colorOp == top::BumpEnvMapLuminance) {
        s += "    vec2 bump" + n + " = vec2(uBumpMatrix[" + n + "].x * tex" + n + ".r + uBumpMatrix[" + n +
             "].z * tex" + n + ".g, uBumpMatrix[" + n + "].y * tex" + n + ".r + uBumpMatrix[" + n + "].w * tex" + n +
             ".g);\n";
        *nextOffset = " + bump" + n;
        if (k.colorOp == top::BumpEnvMapLuminance)
            s += "    float bumpL" + n + " = clamp(tex" + n + ".b * uBumpLuminance[" + n + "].x + uBumpLuminance[" + n +
                 "].y, 0.0, 1.0);\n";
    }
    s += "    {\n";
    s += "        vec4 a0 = " + Argument(k.colorArg0, i) + ", a1 = " + Argument(k.colorArg1, i) +
         ", a2 = " + Argument(k.colorArg2, i) + ";\n";
    // Without a texture, an operation that reads one passes the current value on unchanged.
    const bool untextured = k.texture == 0;
    if (untextured && ReadsTexture(k.colorOp, k.colorArg0, k.colorArg1, k.colorArg2))
        s += "        vec4 c = current;\n";
    else
        s += "        vec4 c = " + Operation(k.colorOp, i) + ";\n";
    if (k.alphaOp == top::Disable || (untextured && ReadsTexture(k.alphaOp, k.alphaArg0, k.alphaArg1, k.alphaArg2))) {
        s += "        float alpha = current.a;\n";
    } else {
        s += "        a0 = " + Argument(k.alphaArg0, i) + "; a1 = " + Argument(k.alphaArg1, i) +
             "; a2 = " + Argument(k.alphaArg2, i) + ";\n";
        s += "        float alpha = (" + Operation(k.alphaOp, i) + ").a;\n";
    }
    if (k.colorOp == top::DotProduct3) s += "        alpha = c.a;\n";  // the dot product fills every channel
    const std::string result = "clamp(vec4(c.rgb, alpha), 0.0, 1.0)";
    s += k.resultTemp ? "        temp = " + result + ";\n" : "        current = " + result + ";\n";
    s += "    }\n";
    return s;
}

// Multiplies the stage after a luminance bump stage: handled by scaling its sampled texel.
std::string LuminanceScale(const FragmentKey& key, int i) {
    if (i == 0 || key.stages[i - 1].colorOp != top::BumpEnvMapLuminance) return "";
    const std::string n = std::to_string(i), p = std::to_string(i - 1);
    return "    tex" + n + ".rgb *= bumpL" + p + ";\n";
}

std::string AlphaTest(uint8_t func) {
    const char* compare = nullptr;
    switch (func) {
    case cmp::Never:
        return "    discard;\n";
    case cmp::Less:
        compare = "<";
        break;
    case cmp::Equal:
        compare = "==";
        break;
    case cmp::LessEqual:
        compare = "<=";
        break;
    case cmp::Greater:
        compare = ">";
        break;
    case cmp::NotEqual:
        compare = "!=";
        break;
    case cmp::GreaterEqual:
        compare = ">=";
        break;
    default:
        return "";
    }
    return "    if (!(floor(fragColor.a * 255.0 + 0.5) " + std::string(compare) + " uAlphaRef)) discard;\n";
}

// Table fog takes the eye distance the vertex program wrote, or the pixel's depth.
std::string Fog(uint8_t fog, bool fromDepth) {
    if (fog == 0) return "";
    const std::string f =
        fog == 1 ? "vFog"
                 : glsl::FogFactorGlsl(fog - 2u, fromDepth ? "gl_FragCoord.z" : "vEyeDistance", glsl::FogAt::Pixel);
    return "    fragColor.rgb = mix(uFogColor, fragColor.rgb, clamp(" + f + ", 0.0, 1.0));\n";
}

}  // namespace

std::string FragmentGlsl(const FragmentKey& key) {
    std::string s = "#version 330 core\n";
    s += glsl::FragmentInputsGlsl();
    s += kUniforms;
    s += "void main() {\n";
    s += key.flat ? "    vec4 diffuse = vDiffuseFlat, specular = vSpecularFlat;\n"
                  : "    vec4 diffuse = vDiffuse, specular = vSpecular;\n";
    s += "    vec4 current = diffuse;\n    vec4 temp = vec4(0.0);\n";
    std::string offset;
    for (int i = 0; i < key.stageCount; ++i) {
        std::string stage = Stage(key.stages[i], i, &offset);
        const std::string scale = LuminanceScale(key, i);
        if (!scale.empty()) stage.insert(stage.find("    {\n"), scale);
        s += stage;
    }
    s += "    fragColor = current;\n";
    if (key.addSpecular) s += "    fragColor.rgb = min(fragColor.rgb + specular.rgb, vec3(1.0));\n";
    s += Fog(key.fog, key.fogFromDepth != 0);
    s += AlphaTest(key.alphaFunc);
    return s + "}\n";
}

}  // namespace render
