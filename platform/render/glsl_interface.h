#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The interface between generated vertex programs (fixed-function emulation and translated
// vs.1.1 shaders) and generated fragment programs (texture-stage emulation).
//
// Every vertex program is GLSL 330 core, starts with VertexOutputsGlsl() and
// PositionFixupGlsl(), writes the declared outputs and ends with
//     gl_Position = ClipFromDevice(oPos);
// where oPos is the position in the device's clip space (left-handed, y up, z in 0..w, pixel
// centres on integer coordinates). Every fragment program reads the same outputs as inputs.
namespace render::glsl {

inline constexpr int kConstantRegisters = 96;  // uniform vec4 c[96], shared by every vertex shader
inline constexpr int kTextureCoordinates = 8;  // vTex0..vTex7

// Declares: out vec4 vDiffuse (oD0, 0..1); out vec4 vSpecular (oD1, 0..1);
// out vec4 vTex0..vTex7 (oT0..oT7; separate, so a program pair keeps only those it uses); out float vFog (fog factor, 1
// = no fog, 0 = all fog); out float vEyeDistance (distance from the eye, for table fog under a perspective projection);
// flat out vec4 vDiffuseFlat, vSpecularFlat (the same colours, for flat shading; a vertex program
// writes them with the values of vDiffuse and vSpecular).
std::string_view VertexOutputsGlsl();

// The same names declared as fragment-program inputs.
std::string_view FragmentInputsGlsl();

// Defines `vec4 ClipFromDevice(vec4 oPos)` and its uniform `uClipFixup` (xy: half-pixel offset in
// clip units per w, z: y scale, -1 to draw upside down: into a render target, so texture rows
// match the device's top-down order, and into the back buffer under an upper-left clip origin).
std::string_view PositionFixupGlsl();

// Where a fog factor is computed: per pixel (table fog) or per vertex (vertex fog).
enum class FogAt { Pixel, Vertex };

// A GLSL float expression of the fog factor of a fog mode (fog::Exp, Exp2, Linear) at `distance`,
// from `uniform vec4 uFogParams` (start, end, density). Linear fog with start equal to end is, per
// pixel, all fog past the start and none before it; per vertex, all fog wherever the vertex lies.
std::string FogFactorGlsl(uint32_t mode, const std::string& distance, FogAt at);

}  // namespace render::glsl
