#pragma once
#include <array>
#include <cstdint>
#include <vector>

// The program form of a vs.1.1 vertex shader: what the assembler produces, what the code tokens
// carry, what the GLSL translator and the CPU evaluator read. Macros (m4x4, m4x3, m3x4, m3x3,
// m3x2) are already expanded into dp4/dp3 instructions; exp, log and frc stay single instructions.
namespace render {

inline constexpr int kVsInputRegisters = 16;      // v0..v15
inline constexpr int kVsTemporaryRegisters = 12;  // r0..r11
inline constexpr int kVsConstantRegisters = 96;   // c0..c95, shared by every shader
inline constexpr int kVsTextureOutputs = 8;       // oT0..oT7
inline constexpr int kVsColorOutputs = 2;         // oD0 (diffuse), oD1 (specular)
inline constexpr int kVsMaxInstructions = 128;    // after macro expansion

enum class VsOpcode : uint8_t {
    Nop,
    Mov,
    Add,
    Sub,
    Mad,
    Mul,
    Rcp,
    Rsq,
    Dp3,
    Dp4,
    Min,
    Max,
    Slt,
    Sge,
    Exp,
    Log,
    Lit,
    Dst,
    Frc,
    Expp,
    Logp,
};

enum class VsRegisterFile : uint8_t {
    Input,      // v: read only
    Temporary,  // r
    Constant,   // c: read only, index may be relative to a0.x
    Address,    // a0: written by mov to .x only
    Position,   // oPos
    Color,      // oD0, oD1
    Texture,    // oT0..oT7
    Fog,        // oFog: x used
    PointSize,  // oPts: x used
};

inline constexpr uint8_t kVsMaskAll = 0xF;  // write mask bits: x = 1, y = 2, z = 4, w = 8

struct VsSource {
    VsRegisterFile file = VsRegisterFile::Temporary;
    int index = 0;          // with relative: offset added to a0.x
    bool relative = false;  // c[a0.x + index]
    bool negate = false;
    std::array<uint8_t, 4> swizzle{0, 1, 2, 3};  // component read for x, y, z, w (0..3)
};

struct VsDestination {
    VsRegisterFile file = VsRegisterFile::Temporary;
    int index = 0;
    uint8_t mask = kVsMaskAll;
};

struct VsInstruction {
    VsOpcode opcode = VsOpcode::Nop;
    VsDestination destination;
    std::array<VsSource, 3> sources{};
    int line = 0;  // source line it came from, 0 when decoded from code tokens
};

// A `def` constant: a value the shader itself gives to one constant register. It hides the shared
// register of that number for this shader only.
struct VsConstantDefinition {
    int index = 0;
    std::array<float, 4> value{};
};

struct VsProgram {
    std::vector<VsConstantDefinition> definitions;
    std::vector<VsInstruction> instructions;
};

// Sources each opcode reads (0..3).
int VsSourceCount(VsOpcode opcode);

// Null when the instruction is valid vs.1.1 (register files and ranges, write masks, at most one
// constant and one input register read, address register rules); otherwise the reason, for
// error text.
const char* VsInstructionError(const VsInstruction& instruction);

}  // namespace render
