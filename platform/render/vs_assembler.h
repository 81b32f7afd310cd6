#pragma once
#include <string>
#include <string_view>

#include "platform/render/vs_program.h"

// The vs.1.1 assembler behind the D3DX stand-in's shader assembly: text in, program out.
//
// Accepted text: the "vs.1.1" (or "vs.1.0") header first; comments ";" and "//" to the end of the
// line and "/* */"; one instruction is an opcode (any case) and its comma-separated operands, line
// breaks do not matter. `def cN, x, y, z, w` defines a constant. Registers v0..v15, r0..r11,
// c0..c95, c[a0.x], c[a0.x + n], c[n + a0.x], a0.x, oPos, oD0, oD1, oT0..oT7, oFog, oPts; sources
// take "-" and a swizzle of 1..4 of xyzw or rgba (the last one repeats); destinations a write mask
// in xyzw order. The text ends at its length or at the first NUL character, whichever comes first
// (sources kept in fixed-size, zero-padded slots assemble whole).
namespace render {

// True and the program on success. False on the first error, with `errors` set to
// "line N: reason\n" (N counted from 1); the program is then left empty.
bool AssembleVsProgram(std::string_view source, VsProgram* program, std::string* errors);

}  // namespace render
