/*
 * Turns a vs.1.1 program and its vertex declaration into a GLSL 330 core vertex shader, plus the
 * attribute list, uniform range and point-size flag the device needs to run it. TranslateVsProgram
 * appends the text in a fixed order: interface, the uniform array c, input attributes, helper
 * functions and a constant reader, then main() with locals, output defaults, one statement per
 * valid instruction and the output copies. Directly addressed defined constants are inlined as
 * bit-exact literals. Relative reads through a0x go to VsConstant, which checks the definitions at
 * run time. NoteUsage fills in the bookkeeping fields before the text is built.
 */
#include "platform/render/vs_translator.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cstdio>

#include "platform/render/glsl_interface.h"

namespace render {
namespace {

// The instruction semantics that need more than one GLSL expression; the CPU evaluator
// (vs_evaluator.cpp) implements the same rules.
constexpr std::string_view kHelperFunctions =
    "float VsInfinity() { return uintBitsToFloat(0x7F800000u); }\n"
    "float VsMinusMax() { return uintBitsToFloat(0xFF7FFFFFu); }\n"
    "float VsRcp(float w) { return w == 1.0 ? 1.0 : (w == 0.0 ? VsInfinity() : 1.0 / w); }\n"
    "float VsRsq(float w) {\n"
    "    float v = abs(w);\n"
    "    return v == 1.0 ? 1.0 : (v == 0.0 ? VsInfinity() : 1.0 / sqrt(v));\n"
    "}\n"
    "float VsLog(float w) { float v = abs(w); return v == 0.0 ? VsMinusMax() : log2(v); }\n"
    "vec4 VsExpp(float w) {\n"
    "    float whole = floor(w);\n"
    "    float reduced = uintBitsToFloat(floatBitsToUint(exp2(w)) & 0xFFFFFF00u);\n"
    "    return vec4(exp2(whole), w - whole, reduced, 1.0);\n"
    "}\n"
    "vec4 VsLogp(float w) {\n"
    "    float v = abs(w);\n"
    "    if (v == 0.0) return vec4(VsMinusMax(), 1.0, VsMinusMax(), 1.0);\n"
    "    uint bits = floatBitsToUint(v);\n"
    "    float mantissa = uintBitsToFloat((bits & 0x7FFFFFu) | 0x3F800000u);\n"
    "    return vec4(float(int(bits >> 23u) - 127), mantissa, log2(v), 1.0);\n"
    "}\n"
    "vec4 VsLit(vec4 s) {\n"
    "    vec4 result = vec4(1.0, 0.0, 0.0, 1.0);\n"
    "    float power = clamp(s.w, -127.9961, 127.9961);\n"
    "    if (s.x > 0.0) {\n"
    "        result.y = s.x;\n"
    "        if (s.y > 0.0) result.z = pow(s.y, power);\n"
    "    }\n"
    "    return result;\n"
    "}\n";

// Declared after the registers and before any instruction statement, so writes to these locals
// compile; outputs the program never writes still reach kOutputCopies with the value set here.
constexpr std::string_view kOutputDefaults =
    "    int a0x = 0;\n"
    "    vec4 oPos = vec4(0.0);\n"
    "    vec4 oD0 = vec4(1.0);\n"
    "    vec4 oD1 = vec4(0.0);\n"
    "    vec4 oT0 = vec4(0.0, 0.0, 0.0, 1.0), oT1 = oT0, oT2 = oT0, oT3 = oT0, oT4 = oT0,\n"
    "         oT5 = oT0, oT6 = oT0, oT7 = oT0;\n"
    "    vec4 oFog = vec4(0.0);\n"
    "    vec4 oPts = vec4(0.0);\n";

// Runs after the last instruction statement; colours and fog are clamped here, so out-of-range
// values the program writes reach the fragment side clamped, and the flat copies take the already
// clamped colours.
constexpr std::string_view kOutputCopies =
    "    vDiffuse = clamp(oD0, 0.0, 1.0);\n"
    "    vSpecular = clamp(oD1, 0.0, 1.0);\n"
    "    vTex0 = oT0; vTex1 = oT1; vTex2 = oT2; vTex3 = oT3;\n"
    "    vTex4 = oT4; vTex5 = oT5; vTex6 = oT6; vTex7 = oT7;\n"
    "    vFog = clamp(oFog.x, 0.0, 1.0);\n"
    "    vEyeDistance = oPos.w;\n"
    "    vDiffuseFlat = vDiffuse;\n"
    "    vSpecularFlat = vSpecular;\n";

// Every caller formats a short piece (a register name, one declaration line or one hex literal),
// well within the 160-byte buffer.
std::string Format(const char* format, auto... values) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// Exact bits of the value, whatever it is.
std::string VectorLiteral(const std::array<float, 4>& value) {
    // Each component goes through std::bit_cast, so NaN, infinities and -0.0 keep their bits; 1.0f
    // becomes uintBitsToFloat(0x3F800000u).
    std::string literal = "vec4(";
    for (int i = 0; i < 4; ++i) {
        literal += Format("%suintBitsToFloat(0x%08Xu)", i ? ", " : "", std::bit_cast<uint32_t>(value[i]));
    }
    return literal + ")";
}

// With two definitions for one index the first in the list wins, the same order the if chain in
// ConstantReader tests.
const VsConstantDefinition* FindDefinition(const VsProgram& program, int index) {
    for (const VsConstantDefinition& definition : program.definitions) {
        if (definition.index == index) return &definition;
    }
    return nullptr;
}

// At run time a0x + offset is tested against each defined index in definition order, then falls
// back to the uniform; an index outside 0..95, such as a0x = -1 with offset 0, reads vec4(0.0)
// instead of reading past c.
std::string ConstantReader(const VsProgram& program) {
    std::string reader = "vec4 VsConstant(int i) {\n";
    for (const VsConstantDefinition& definition : program.definitions) {
        reader += Format("    if (i == %d) return ", definition.index) + VectorLiteral(definition.value) + ";\n";
    }
    return reader + "    return (i >= 0 && i < 96) ? c[i] : vec4(0.0);\n}\n";
}

// Constants index the uniform array, a0 is the scalar int a0x, and outputs are the o-locals from
// kOutputDefaults; an unlisted file yields an empty name.
std::string RegisterName(VsRegisterFile file, int index) {
    switch (file) {
    case VsRegisterFile::Input:
        return Format("v%d", index);
    case VsRegisterFile::Temporary:
        return Format("r%d", index);
    case VsRegisterFile::Constant:
        return Format("c[%d]", index);
    case VsRegisterFile::Address:
        return "a0x";
    case VsRegisterFile::Position:
        return "oPos";
    case VsRegisterFile::Color:
        return Format("oD%d", index);
    case VsRegisterFile::Texture:
        return Format("oT%d", index);
    case VsRegisterFile::Fog:
        return "oFog";
    case VsRegisterFile::PointSize:
        return "oPts";
    }
    return "";
}

// A relative read always goes through VsConstant so definitions still apply; a directly addressed
// defined constant is inlined and never touches the uniform.
std::string SourceExpression(const VsProgram& program, const VsSource& source) {
    std::string name;
    const VsConstantDefinition* definition = nullptr;
    if (source.file == VsRegisterFile::Constant && !source.relative) {
        definition = FindDefinition(program, source.index);
    }
    if (source.relative)
        name = Format("VsConstant(a0x + %d)", source.index);
    else if (definition)
        name = VectorLiteral(definition->value);
    else
        name = RegisterName(source.file, source.index);
    // Swizzle entries index 0..3 into xyzw and the identity is dropped, so c[3] with swizzle
    // {1,1,1,1} and negate becomes (-c[3].yyyy).
    static constexpr char kComponents[] = "xyzw";
    std::string swizzle = ".";
    for (uint8_t component : source.swizzle) swizzle += kComponents[component];
    if (swizzle != ".xyzw") name += swizzle;
    return source.negate ? "(-" + name + ")" : name;
}

// GLSL vec4 expression of an instruction's result.
std::string ResultExpression(VsOpcode opcode, const std::string& a, const std::string& b, const std::string& c) {
    // Operands are parenthesised only when negated, so the binary forms rely on GLSL precedence.
    // The scalar ops read .w of the swizzled operand: r1 with swizzle xxxx gives (r1.xxxx).w,
    // which is r1.x, replicated into all four lanes.
    switch (opcode) {
    case VsOpcode::Mov:
        return a;
    case VsOpcode::Add:
        return a + " + " + b;
    case VsOpcode::Sub:
        return a + " - " + b;
    case VsOpcode::Mul:
        return a + " * " + b;
    case VsOpcode::Mad:
        return a + " * " + b + " + " + c;
    case VsOpcode::Min:
        return "min(" + a + ", " + b + ")";
    case VsOpcode::Max:
        return "max(" + a + ", " + b + ")";
    // lessThan yields a bvec4; the vec4 constructor turns each lane into 1.0 or 0.0.
    case VsOpcode::Slt:
        return "vec4(lessThan(" + a + ", " + b + "))";
    case VsOpcode::Sge:
        return "vec4(greaterThanEqual(" + a + ", " + b + "))";
    case VsOpcode::Dp3:
        return "vec4(dot((" + a + ").xyz, (" + b + ").xyz))";
    case VsOpcode::Dp4:
        return "vec4(dot(" + a + ", " + b + "))";
    case VsOpcode::Rcp:
        return "vec4(VsRcp((" + a + ").w))";
    case VsOpcode::Rsq:
        return "vec4(VsRsq((" + a + ").w))";
    case VsOpcode::Exp:
        return "vec4(exp2((" + a + ").w))";
    case VsOpcode::Log:
        return "vec4(VsLog((" + a + ").w))";
    case VsOpcode::Expp:
        return "VsExpp((" + a + ").w)";
    case VsOpcode::Logp:
        return "VsLogp((" + a + ").w)";
    case VsOpcode::Lit:
        return "VsLit(" + a + ")";
    // With a = (_, 2, 3, _) and b = (_, 4, _, 5) this gives (1, 8, 3, 5).
    case VsOpcode::Dst:
        return "vec4(1.0, (" + a + ").y * (" + b + ").y, (" + a + ").z, (" + b + ").w)";
    case VsOpcode::Frc:
        return a + " - floor(" + a + ")";
    // Nop, and any opcode the switch does not list, yields vec4(0.0).
    case VsOpcode::Nop:
        break;
    }
    return "vec4(0.0)";
}

// Only the opcode's VsSourceCount operands are built; the other slots stay empty strings.
std::string InstructionStatement(const VsProgram& program, const VsInstruction& instruction) {
    std::string sources[3];
    for (int i = 0; i < VsSourceCount(instruction.opcode); ++i) {
        sources[i] = SourceExpression(program, instruction.sources[i]);
    }
    std::string result = ResultExpression(instruction.opcode, sources[0], sources[1], sources[2]);
    const VsDestination& destination = instruction.destination;
    // Writes to a0 ignore the mask and take floor of .x clamped to -1024..1024, so 2.7 gives 2 and
    // -0.5 gives -1.
    if (destination.file == VsRegisterFile::Address) {
        return "    a0x = int(clamp(floor((" + result + ").x), -1024.0, 1024.0));\n";
    }
    std::string mask = ".";
    for (int i = 0; i < 4; ++i) {
        // Mask bit i selects component i, so mask 0b0101 gives .xz.
        if (destination.mask & (1 << i)) mask += "xyzw"[i];
    }
    // Holding the vec4 result in t lets the same mask select on both sides, as in r2.xz = t.xz.
    return "    { vec4 t = " + result + "; " + RegisterName(destination.file, destination.index) + mask + " = t" +
           mask + "; }\n";
}

std::string InputDeclarations(const VsDeclaration& declaration) {
    std::string text;
    for (const VsInputElement& element : declaration.elements) {
        text += Format("layout(location = %d) in vec4 v%d;\n", element.reg, element.reg);
    }
    return text;
}

// Registers the program reads or writes that have no declaration of their own in main().
std::string LocalRegisters(const VsProgram& program, const VsDeclaration& declaration) {
    // All temporaries start at zero. An input register gets a local (0,0,0,1) only when some
    // instruction names it as a source and no declaration element binds it, because an undeclared
    // name would not compile.
    std::string text;
    for (int i = 0; i < kVsTemporaryRegisters; ++i) text += Format("    vec4 r%d = vec4(0.0);\n", i);
    for (int reg = 0; reg < kVsInputRegisters; ++reg) {
        bool declared = std::any_of(declaration.elements.begin(), declaration.elements.end(),
                                    [&](const VsInputElement& e) { return e.reg == reg; });
        bool read = std::any_of(program.instructions.begin(), program.instructions.end(),
                                [&](const VsInstruction& instruction) {
                                    for (const VsSource& source : instruction.sources) {
                                        if (source.file == VsRegisterFile::Input && source.index == reg) return true;
                                    }
                                    return false;
                                });
        if (read && !declared) text += Format("    vec4 v%d = vec4(0.0, 0.0, 0.0, 1.0);\n", reg);
    }
    return text;
}

// Scans every instruction, valid or not. Inlined definitions are not counted, and any relative
// read widens the range to the whole array.
void NoteUsage(const VsProgram& program, VsTranslation* translation) {
    int first = kVsConstantRegisters, last = -1;
    for (const VsInstruction& instruction : program.instructions) {
        if (instruction.destination.file == VsRegisterFile::PointSize) translation->writesPointSize = true;
        for (int i = 0; i < VsSourceCount(instruction.opcode); ++i) {
            const VsSource& source = instruction.sources[i];
            if (source.file != VsRegisterFile::Constant) continue;
            if (source.relative) {
                first = 0;
                last = kVsConstantRegisters - 1;
            } else if (!FindDefinition(program, source.index)) {
                first = std::min(first, source.index);
                last = std::max(last, source.index);
            }
        }
    }
    // With no uniform reads last stays -1 and the range is empty at 0; reads of c4 and c10 give
    // first 4 and count 7.
    translation->firstConstant = last < 0 ? 0 : first;
    translation->constantCount = last < 0 ? 0 : last - first + 1;
}

}  // namespace

VsTranslation TranslateVsProgram(const VsProgram& program, const VsDeclaration& declaration) {
    VsTranslation translation;
    for (const VsInputElement& element : declaration.elements) {
        translation.attributes.push_back({element.reg, element.stream, element.offset, element.type});
    }
    NoteUsage(program, &translation);
    std::string& glsl = translation.vertexSource;
    // The version line must come first, and c must be declared before ConstantReader uses it;
    // helpers and the constant reader must come before main() calls them.
    glsl = "#version 330 core\n";
    glsl += "invariant gl_Position;\n";  // passes over the same geometry get identical depth
    glsl += glsl::VertexOutputsGlsl();
    glsl += glsl::PositionFixupGlsl();
    glsl += "uniform vec4 c[96];\n";
    glsl += InputDeclarations(declaration);
    glsl += kHelperFunctions;
    glsl += ConstantReader(program);
    glsl += "void main() {\n";
    // Locals and output defaults precede the statements that use them, and the output copies
    // follow the last statement.
    glsl += LocalRegisters(program, declaration);
    glsl += kOutputDefaults;
    for (const VsInstruction& instruction : program.instructions) {
        if (VsInstructionError(instruction) == nullptr) glsl += InstructionStatement(program, instruction);
    }
    glsl += kOutputCopies;
    // Matches writesPointSize, so gl_PointSize is written only when some instruction writes oPts.
    if (translation.writesPointSize) glsl += "    gl_PointSize = oPts.x;\n";
    glsl += "    gl_Position = ClipFromDevice(oPos);\n}\n";
    return translation;
}

VsAttributeFormat AttributeFormat(VsDataType type) {
    // GL accepts GL_BGRA as a size only with unsigned bytes and normalisation on, which makes
    // memory B,G,R,A arrive as .rgba in 0..1.
    if (type == kVsdColor) return {GL_BGRA, GL_UNSIGNED_BYTE, true};
    // The Float types take their enum value plus one as the component count; any other type falls
    // back to four floats.
    int size = type >= kVsdFloat1 && type <= kVsdFloat4 ? static_cast<int>(type) + 1 : 4;
    return {size, GL_FLOAT, false};
}

}  // namespace render
