#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/vs_declaration.h"
#include "platform/render/vs_program.h"

// GLSL 330 core vertex programs from vs.1.1 programs, following platform/render/glsl_interface.h.
//
// What the device does with a translation:
// - compile `vertexSource` with a fragment program of the same interface and link;
// - for each attribute, enable the array at `location` (= the input register number) and point it
//   at the stream's buffer + `offset` with the stream's stride, in the format AttributeFormat()
//   gives (colours as GL_BGRA, GL_UNSIGNED_BYTE, normalised: memory B,G,R,A reads as .rgba);
// - upload the 96 shared constant registers to `uniform vec4 c[96]` (all of them, or the range
//   below) and set `uClipFixup` as for every program;
// - with `writesPointSize`, enable GL_PROGRAM_POINT_SIZE (the program writes gl_PointSize).
// Output registers reach the fragment side as: oD0 -> vDiffuse, oD1 -> vSpecular (both clamped to
// 0..1), oT0..7 -> vTex0..vTex7, oFog.x -> vFog (clamped to 0..1), oPos.w -> vEyeDistance.
// Unwritten outputs: oD0 (1,1,1,1), oD1 (0,0,0,0), oT (0,0,0,1), oFog 1 (no fog).
// Input registers the program reads but the declaration leaves unbound read as (0,0,0,1).
// Instructions that are not valid vs.1.1 (VsInstructionError) are left out.
namespace render {

struct VsAttribute {
    int location = 0;  // input register number v0..v15
    int stream = 0;
    uint32_t offset = 0;  // bytes within the stream's vertex
    VsDataType type = kVsdFloat4;
};

struct VsAttributeFormat {
    int size = 4;         // glVertexAttribPointer size: 1..4, or GL_BGRA for colours
    uint32_t glType = 0;  // GL_FLOAT or GL_UNSIGNED_BYTE
    bool normalized = false;
};

struct VsTranslation {
    std::string vertexSource;             // complete GLSL 330 core vertex program
    std::vector<VsAttribute> attributes;  // the declaration's elements
    int firstConstant = 0;                // shared constant registers the program reads:
    int constantCount = 0;                //   [first, first + count); all 96 with a0.x addressing
    bool writesPointSize = false;
};

VsTranslation TranslateVsProgram(const VsProgram& program, const VsDeclaration& declaration);

VsAttributeFormat AttributeFormat(VsDataType type);

}  // namespace render
