#include "platform/render/glsl_interface.h"

#include "platform/render/constants.h"

namespace render::glsl {

std::string_view VertexOutputsGlsl() {
    return "out vec4 vDiffuse;\n"
           "out vec4 vSpecular;\n"
           "out vec4 vTex0, vTex1, vTex2, vTex3, vTex4, vTex5, vTex6, vTex7;\n"
           "out float vFog;\n"
           "out float vEyeDistance;\n"
           "flat out vec4 vDiffuseFlat;\n"
           "flat out vec4 vSpecularFlat;\n";
}

std::string_view FragmentInputsGlsl() {
    return "in vec4 vDiffuse;\n"
           "in vec4 vSpecular;\n"
           "in vec4 vTex0, vTex1, vTex2, vTex3, vTex4, vTex5, vTex6, vTex7;\n"
           "in float vFog;\n"
           "in float vEyeDistance;\n"
           "flat in vec4 vDiffuseFlat;\n"
           "flat in vec4 vSpecularFlat;\n";
}

std::string_view PositionFixupGlsl() {
    // The device puts pixel centres on integer coordinates, OpenGL on half-integers: shift by half
    // a pixel (scaled by w so it survives the divide). Rows flip when drawing into a texture.
    return "uniform vec3 uClipFixup;\n"
           "vec4 ClipFromDevice(vec4 p) {\n"
           "    return vec4(p.x + uClipFixup.x * p.w, (p.y + uClipFixup.y * p.w) * uClipFixup.z, p.z, p.w);\n"
           "}\n";
}

std::string FogFactorGlsl(uint32_t mode, const std::string& d, FogAt at) {
    switch (mode) {
    case fog::Linear: {
        const std::string equalEnds = at == FogAt::Vertex ? "0.0" : "(" + d + " > uFogParams.x ? 0.0 : 1.0)";
        return "(uFogParams.y == uFogParams.x ? " + equalEnds + " : (uFogParams.y - " + d +
               ") / (uFogParams.y - uFogParams.x))";
    }
    case fog::Exp:
        return "exp(-uFogParams.z * " + d + ")";
    case fog::Exp2:
        return "exp(-(uFogParams.z * " + d + ") * (uFogParams.z * " + d + "))";
    default:
        return "1.0";
    }
}

}  // namespace render::glsl
