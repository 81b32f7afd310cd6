#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/render/vs_program.h"

// Assembled shader code: the program as 32-bit tokens, the content of the buffer that shader
// assembly hands out and the device's CreateVertexShader takes back. Layout: version token
// 0xFFFE0101; per instruction an opcode token, a destination token and its source tokens; `def` as
// its own opcode with a destination and four float bits; the end token 0x0000FFFF.
namespace render {

inline constexpr uint32_t kVsVersionToken = 0xFFFE0101u;    // vs.1.1
inline constexpr uint32_t kVs10VersionToken = 0xFFFE0100u;  // vs.1.0: read with the limits of vs.1.1
// A comment: low word 0xFFFE, bits 16..30 the count of tokens it holds (skipped).
constexpr uint32_t VsCommentToken(uint32_t tokens) { return (tokens << 16) | 0xFFFEu; }
inline constexpr uint32_t kVsCodeEndToken = 0x0000FFFFu;

// Instructions that are not valid vs.1.1 and definitions outside c0..c95 are left out.
std::vector<uint32_t> EncodeVsProgram(const VsProgram& program);

// Reads the tokens up to the end token, never past `code.size()`, skipping comments, and validates
// every instruction as the assembler does. False with a reason in `error` on a bad version, an
// unknown opcode, a bad register, a missing end token or a code that stops early.
bool DecodeVsProgram(std::span<const uint32_t> code, VsProgram* program, std::string* error);

}  // namespace render
