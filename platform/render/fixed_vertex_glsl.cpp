// GLSL of the fixed-function vertex pipeline: transform, lighting, vertex fog, texture
// coordinate generation and texture transforms.
//
// Matrices arrive as the device's row-major arrays uploaded unchanged, so in GLSL `M * v` is the
// device's row-vector product v * M.
#include <string>

#include "platform/render/glsl_interface.h"
#include "platform/render/program_key.h"
#include "platform/render/vertex_format.h"

namespace render {

namespace {

// The light arrays have eight entries, matching kMaxActiveLights; uViewport is read only by the
// pretransformed path.
const char* kUniforms =
    "uniform mat4 uWorldView;\n"
    "uniform mat4 uProjection;\n"
    "uniform mat3 uNormalMatrix;\n"
    "uniform vec4 uViewport;\n"  // x, y, width, height of the viewport in pixels
    "uniform vec4 uMatDiffuse, uMatAmbient, uMatSpecular, uMatEmissive;\n"
    "uniform float uMatPower;\n"
    "uniform vec4 uGlobalAmbient;\n"
    "uniform vec4 uLightDiffuse[8], uLightSpecular[8], uLightAmbient[8];\n"
    "uniform vec3 uLightPosition[8], uLightDirection[8];\n"  // camera space; direction normalised
    "uniform vec4 uLightAttenuation[8];\n"                   // a0, a1, a2, range
    "uniform vec4 uLightSpot[8];\n"                          // cos(theta/2), cos(phi/2), falloff
    "uniform vec4 uFogParams;\n"                             // start, end, density
    "uniform mat4 uTexMatrix[8];\n";

// Locations are fixed per element rather than packed: a format without normals still puts aDiffuse
// at location 2, and texture set i is always at 4 + i.
std::string Attributes(const VertexLayout& l) {
    std::string s = "layout(location = 0) in vec4 aPosition;\n";
    if (l.normal >= 0) s += "layout(location = 1) in vec3 aNormal;\n";
    if (l.diffuse >= 0) s += "layout(location = 2) in vec4 aDiffuse;\n";
    if (l.specular >= 0) s += "layout(location = 3) in vec4 aSpecular;\n";
    for (uint32_t i = 0; i < l.texCount; ++i)
        s += "layout(location = " + std::to_string(4 + i) + ") in vec4 aTex" + std::to_string(i) + ";\n";
    return s;
}

// One light's contribution added to the sums dSum, sSum, aSum.
std::string LightTerm(int i, int type, const VertexKey& k) {
    const std::string n = std::to_string(i);
    // att starts at 1, so directional lights are never attenuated.
    std::string s = "    {\n        vec3 L; float att = 1.0;\n";
    if (type == int(LightType::Directional)) {
        s += "        L = -uLightDirection[" + n + "];\n";
    } else {
        // Beyond the range in A.w the light adds nothing. Inside it, attenuation is 1 / (a0 + a1·d
        // + a2·d²), with the divisor floored at 1e-6; for example, a0 = 1, a1 = 0.5, a2 = 0, d = 2
        // gives 0.5. A light exactly at the vertex uses L = +z.
        s += "        vec3 d = uLightPosition[" + n +
             "] - eye.xyz; float dist = length(d);\n"
             "        L = dist > 0.0 ? d / dist : vec3(0.0, 0.0, 1.0);\n"
             "        vec4 A = uLightAttenuation[" +
             n +
             "];\n"
             "        att = dist > A.w ? 0.0 : 1.0 / max(A.x + A.y * dist + A.z * dist * dist, 1e-6);\n";
        // Full inside the inner cone, zero outside the outer cone, and in between the normalised
        // position raised to the falloff; for example, rho 0.9 with cosines 0.95 and 0.85 and
        // falloff 1 gives 0.5.
        if (type == int(LightType::Spot))
            s +=
                "        vec4 S = uLightSpot[" + n + "]; float rho = dot(-L, uLightDirection[" + n +
                "]);\n"
                "        att *= rho > S.x ? 1.0 : (rho <= S.y ? 0.0 : pow((rho - S.y) / max(S.x - S.y, 1e-6), S.z));\n";
    }
    // Diffuse uses the clamped N·L, while light ambient is added whatever the surface faces; both
    // are scaled by attenuation.
    s += "        float nl = dot(N, L);\n"
         "        dSum += uLightDiffuse[" +
         n +
         "].rgb * max(nl, 0.0) * att;\n"
         "        aSum += uLightAmbient[" +
         n + "].rgb * att;\n";
    // Power 0 gives full specular on the lit side (GLSL leaves pow(0, 0) undefined).
    if (k.specular)
        s += "        if (nl > 0.0) {\n"
             "            vec3 H = normalize(L + V);\n"
             "            float highlight = uMatPower == 0.0 ? 1.0 : pow(max(dot(N, H), 0.0), uMatPower);\n"
             "            sSum += uLightSpecular[" +
             n +
             "].rgb * highlight * att;\n"
             "        }\n";
    return s + "    }\n";
}

// Names the GLSL value a material term reads: the vertex colour for Color1 or Color2, otherwise
// the material uniform.
std::string MaterialColor(uint8_t source, const char* material) {
    if (source == mcs::Color1) return "diffuseIn";
    if (source == mcs::Color2) return "specularIn";
    return material;
}

std::string Lighting(const VertexKey& k, const VertexLayout& l) {
    // Without normals N is zero, so nl is 0 and only the emissive and ambient terms remain.
    std::string s = l.normal >= 0 ? "    vec3 N = uNormalMatrix * aNormal;\n" : "    vec3 N = vec3(0.0);\n";
    // The length test keeps normalize away from a zero vector.
    if (k.normalize) s += "    if (dot(N, N) > 0.0) N = normalize(N);\n";
    // Without a local viewer, every vertex uses the same direction for its half vectors.
    s += k.localViewer ? "    vec3 V = -normalize(eye.xyz);\n" : "    vec3 V = vec3(0.0, 0.0, -1.0);\n";
    s += "    vec3 dSum = vec3(0.0), sSum = vec3(0.0), aSum = vec3(0.0);\n";
    // Slots are read in order and the first zero type ends the list, so active lights must be
    // packed from slot 0.
    for (int i = 0; i < kMaxActiveLights && k.lightTypes[i] != 0; ++i) s += LightTerm(i, k.lightTypes[i], k);
    s += "    vec4 mDiffuse = " + MaterialColor(k.diffuseSource, "uMatDiffuse") + ";\n";
    s += "    vec4 mAmbient = " + MaterialColor(k.ambientSource, "uMatAmbient") + ";\n";
    s += "    vec4 mSpecular = " + MaterialColor(k.specularSource, "uMatSpecular") + ";\n";
    s += "    vec4 mEmissive = " + MaterialColor(k.emissiveSource, "uMatEmissive") + ";\n";
    // Colour is emissive + ambient × (global ambient + summed light ambient) + diffuse × summed
    // light diffuse, clamped; alpha comes from the diffuse source alone.
    s += "    vDiffuse = clamp(vec4(mEmissive.rgb + mAmbient.rgb * (uGlobalAmbient.rgb + aSum) + mDiffuse.rgb * dSum,"
         " mDiffuse.a), 0.0, 1.0);\n";
    // With specular off the output is zero, so a later specular add changes nothing.
    s += k.specular ? "    vSpecular = clamp(vec4(mSpecular.rgb * sSum, mSpecular.a), 0.0, 1.0);\n"
                    : "    vSpecular = vec4(0.0);\n";
    return s;
}

// Vertex fog from the absolute eye depth (or the distance with range fog); linear fog with its
// start equal to its end fogs every vertex fully. Fog on without a vertex fog mode takes the
// factor the vertex carries in its specular alpha.
std::string Fog(const VertexKey& k, const VertexLayout& l) {
    // With no vertex fog mode, the factor is the specular alpha, or 1 when the format has no
    // specular colour; 1 keeps the colour unfogged in the fragment's mix.
    if (k.fogMode == fog::None) return l.specular >= 0 ? "    vFog = specularIn.a;\n" : "    vFog = 1.0;\n";
    // Range fog measures true distance from the eye; otherwise only the depth counts, with its
    // sign dropped.
    std::string s = k.rangeFog ? "    float fogDistance = length(eye.xyz);\n" : "    float fogDistance = abs(eye.z);\n";
    return s + "    vFog = clamp(" + glsl::FogFactorGlsl(k.fogMode, "fogDistance", glsl::FogAt::Vertex) +
           ", 0.0, 1.0);\n";
}

// Input coordinates padded as the device does: the component after the last given one is 1.
std::string PaddedSet(const VertexLayout& l, int set) {
    // A set the format lacks reads as (0, 0, 0, 1).
    if (uint32_t(set) >= l.texCount) return "vec4(0.0, 0.0, 0.0, 1.0)";
    const std::string t = "aTex" + std::to_string(set);
    // For example, a two-float set (u, v) becomes (u, v, 1, 0), so the matrix's third row acts as
    // a translation for 2D coordinates.
    switch (l.texFloats[set]) {
    case 1:
        return "vec4(" + t + ".x, 1.0, 0.0, 0.0)";
    case 2:
        return "vec4(" + t + ".xy, 1.0, 0.0)";
    case 3:
        return "vec4(" + t + ".xyz, 1.0)";
    default:
        return t;
    }
}

std::string TexCoords(const VertexKey& k, const VertexLayout& l) {
    std::string s;
    for (int i = 0; i < k.stages; ++i) {
        const std::string n = std::to_string(i);
        std::string in;
        // texGen holds the generation mode shifted down by 16 bits, hence the shifted case labels;
        // any other value passes the stored coordinate set through.
        switch (k.texGen[i]) {
        case tci::CameraSpaceNormal >> 16:
            in = "vec4(N, 1.0)";
            break;
        case tci::CameraSpacePosition >> 16:
            in = "vec4(eye.xyz, 1.0)";
            break;
        case tci::CameraSpaceReflectionVector >> 16:
            in = "vec4(reflect(normalize(eye.xyz), N), 1.0)";
            break;
        default:
            in = PaddedSet(l, k.texSet[i]);
            break;
        }
        // The low seven bits count the transformed components, and zero skips the matrix entirely.
        // With the projected bit set, component count-1 lands in w for the fragment divide; for
        // example, count 3 puts t.z there.
        const int count = k.texTransform[i] & 0x7F;
        if (count == 0) {
            s += "    vTex" + n + " = " + in + ";\n";
            continue;
        }
        s += "    { vec4 t = uTexMatrix[" + n + "] * " + in + ";\n";
        if (k.texTransform[i] & 0x80)  // projected: the last counted component divides in the fragment
            s += "      vTex" + n + " = vec4(t.xy, 0.0, t[" + std::to_string(count - 1) + "]); }\n";
        else
            s += "      vTex" + n + " = vec4(t.xyz, 1.0); }\n";
    }
    return s;
}

}  // namespace

// Assembles a complete vertex program for one key: output declarations, the position helper,
// uniforms, the attributes the key's vertex format supplies, then main. The format also decides
// whether positions arrive pretransformed.
std::string FixedVertexGlsl(const VertexKey& k) {
    VertexLayout l;
    DescribeVertexFormat(k.fvf, &l);
    std::string s = "#version 330 core\n";
    s += glsl::VertexOutputsGlsl();
    s += glsl::PositionFixupGlsl();
    s += kUniforms;
    s += Attributes(l);
    s += "void main() {\n";
    // Missing colours default to opaque white diffuse and zero specular.
    s += l.diffuse >= 0 ? "    vec4 diffuseIn = aDiffuse;\n" : "    vec4 diffuseIn = vec4(1.0);\n";
    s += l.specular >= 0 ? "    vec4 specularIn = aSpecular;\n" : "    vec4 specularIn = vec4(0.0);\n";
    if (l.pretransformed) {
        // Maps screen positions back to clip space. x and y become NDC relative to the viewport,
        // with y flipped, and everything is multiplied by w = 1/rhw so the GPU's divide restores
        // them. For example, x 320 in a viewport at 0 of width 640 gives NDC 0. An rhw of 0 counts
        // as 1. Lighting and vertex fog are skipped.
        s += "    float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;\n"
             "    vec2 ndc = vec2((aPosition.x - uViewport.x) / uViewport.z * 2.0 - 1.0,\n"
             "                    1.0 - (aPosition.y - uViewport.y) / uViewport.w * 2.0);\n"
             "    vec4 oPos = vec4(ndc * w, aPosition.z * w, w);\n"
             "    vec4 eye = vec4(0.0, 0.0, w, 1.0);\n"
             "    vec3 N = vec3(0.0);\n"
             "    vDiffuse = diffuseIn;\n"
             "    vSpecular = specularIn;\n";
        // Without specular colour there is no vertex fog factor to carry, so fog stays at 1.
        s += l.specular >= 0 ? "    vFog = specularIn.a;\n" : "    vFog = 1.0;\n";
    } else {
        // The eye-space position is kept in `eye` for lighting, fog and texture generation; the
        // input's w is replaced by 1.
        s += "    vec4 eye = uWorldView * vec4(aPosition.xyz, 1.0);\n"
             "    vec4 oPos = uProjection * eye;\n";
        if (k.lighting) {
            s += Lighting(k, l);
        } else {
            // N is still defined because the normal and reflection generation modes read it.
            s += l.normal >= 0 ? "    vec3 N = uNormalMatrix * aNormal;\n" : "    vec3 N = vec3(0.0);\n";
            s += "    vDiffuse = diffuseIn;\n    vSpecular = specularIn;\n";
        }
        s += Fog(k, l);
    }
    // Eye depth for per-pixel table fog; on the pretransformed path it is w, the reciprocal of the
    // given rhw.
    s += "    vEyeDistance = eye.z;\n";
    s += TexCoords(k, l);
    // Second copies of the colours, which FragmentGlsl reads instead when its key asks for flat
    // shading.
    s += "    vDiffuseFlat = vDiffuse;\n    vSpecularFlat = vSpecular;\n";
    s += "    gl_Position = ClipFromDevice(oPos);\n}\n";
    return s;
}

}  // namespace render
