/*
 * Tests the vs.1.1 assembler and its token form. AssembleVsProgram turns text into a VsProgram of
 * instructions, each carrying its source line, destination and sources, plus a list of constant
 * definitions. EncodeVsProgram writes that program as tokens, and DecodeVsProgram reads tokens
 * back into a VsProgram. The tests expect both readers to return false with a message on bad
 * input, leave no instructions behind, and stay within the given text or span even when the input
 * is cut or scrambled.
 */
#include "platform/render/vs_assembler.h"

#include <gtest/gtest.h>

#include "platform/render/vs_code.h"

namespace render {
namespace {

// Uses EXPECT rather than ASSERT, so a failed assembly is reported but still returns the partial
// program, and the calling test goes on to check it.
VsProgram Assemble(std::string_view text) {
    VsProgram program;
    std::string errors;
    EXPECT_TRUE(AssembleVsProgram(text, &program, &errors)) << errors;
    return program;
}

struct ErrorCase {
    const char* name;
    const char* source;
    // Matched exactly, including the line number prefix and the trailing newline.
    const char* expected;  // the whole error text
};

class VsAssemblerErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(VsAssemblerErrors, ReportsLineAndReason) {
    VsProgram program;
    // Gives the output one instruction beforehand, so the check below proves that a failed
    // assembly clears the program rather than leaving old contents.
    program.instructions.resize(1);
    std::string errors;
    EXPECT_FALSE(AssembleVsProgram(GetParam().source, &program, &errors));
    EXPECT_EQ(errors, GetParam().expected);
    EXPECT_TRUE(program.instructions.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, VsAssemblerErrors,
    testing::Values(
        ErrorCase{"MissingHeader", "mov oPos, v0\n", "line 1: missing vs.1.1 header\n"},
        ErrorCase{"PixelHeader", "; comment\nps.1.1\n", "line 2: missing vs.1.1 header\n"},
        ErrorCase{"EmptyText", "", "line 1: missing vs.1.1 header\n"},
        ErrorCase{"UnknownOpcode", "vs.1.1\nmov oPos, v0\nfoo r0, v0\n", "line 3: unknown opcode 'foo'\n"},
        ErrorCase{"PixelOpcode", "vs.1.1\ntex t0\n", "line 2: unknown opcode 'tex'\n"},
        ErrorCase{"TemporaryOutOfRange", "vs.1.1\nmov r12, v0\n", "line 2: bad register 'r12'\n"},
        ErrorCase{"InputOutOfRange", "vs.1.1\nmov r0, v16\n", "line 2: bad register 'v16'\n"},
        ErrorCase{"ConstantOutOfRange", "vs.1.1\nmov r0, c96\n", "line 2: bad register 'c96'\n"},
        ErrorCase{"TextureOutOfRange", "vs.1.1\nmov oT8, v0\n", "line 2: bad register 'oT8'\n"},
        ErrorCase{"UnknownRegister", "vs.1.1\nmov x0, v0\n", "line 2: bad register 'x0'\n"},
        ErrorCase{"MissingOperand", "vs.1.1\nadd r0, v0\nmov oPos, r0\n", "line 2: too few operands for 'add'\n"},
        ErrorCase{"TooManyOperands", "vs.1.1\nmov r0, v0, v1\n", "line 2: too many operands for 'mov'\n"},
        ErrorCase{"NopWithOperand", "vs.1.1\nnop r0\n", "line 2: unknown opcode 'r0'\n"},
        ErrorCase{"BadSwizzleLetter", "vs.1.1\nmov r0, v0.xq\n", "line 2: bad swizzle '.xq'\n"},
        ErrorCase{"SwizzleTooLong", "vs.1.1\nmov r0, v0.xyzwx\n", "line 2: bad swizzle '.xyzwx'\n"},
        ErrorCase{"EmptySwizzle", "vs.1.1\nmov r0, v0.\n", "line 2: bad swizzle '.'\n"},
        ErrorCase{"MaskOutOfOrder", "vs.1.1\nmov r0.yx, v0\n", "line 2: bad write mask 'r0.yx'\n"},
        ErrorCase{"MaskRepeated", "vs.1.1\nmov r0.xx, v0\n", "line 2: bad write mask 'r0.xx'\n"},
        ErrorCase{"WriteInput", "vs.1.1\nmov v0, r0\n", "line 2: destination register is read only\n"},
        ErrorCase{"WriteConstant", "vs.1.1\nmov c0, r0\n", "line 2: destination register is read only\n"},
        ErrorCase{"ReadOutput", "vs.1.1\nmov r0, oPos\n", "line 2: source register cannot be read\n"},
        ErrorCase{"TwoConstants", "vs.1.1\nadd r0, c0, c1\n", "line 2: more than one constant register read\n"},
        ErrorCase{"TwoInputs", "vs.1.1\nmad r0, v0, v1, r1\n", "line 2: more than one input register read\n"},
        ErrorCase{"AddressByAdd", "vs.1.1\nadd a0.x, r0, r1\n", "line 2: a0 is written by mov only\n"},
        ErrorCase{"AddressMask", "vs.1.1\nmov a0.y, r0\n", "line 2: a0 takes the write mask .x only\n"},
        ErrorCase{"RelativeInput", "vs.1.1\nmov r0, v[a0.x]\n", "line 2: bad register 'v'\n"},
        ErrorCase{"RelativeTwoAddresses", "vs.1.1\nmov r0, c[a0.x + a0.x]\n", "line 2: bad constant index 'a0.x'\n"},
        ErrorCase{"RelativeUnclosed", "vs.1.1\nmov r0, c[a0.x + 3\n", "line 2: missing ']'\n"},
        ErrorCase{"RelativeOffsetOutOfRange", "vs.1.1\nmov r0, c[a0.x + 96]\n",
                  "line 2: register index out of range\n"},
        ErrorCase{"FrcMask", "vs.1.1\nfrc r0, v0\n", "line 2: frc takes the write mask .y or .xy only\n"},
        ErrorCase{"MacroMask", "vs.1.1\nm4x3 r0.xy, v0, c0\n", "line 2: bad write mask for 'm4x3'\n"},
        ErrorCase{"MacroAliasing", "vs.1.1\nm4x4 r0, r0, c0\n",
                  "line 2: macro destination must differ from its sources\n"},
        ErrorCase{"MacroMatrixPastEnd", "vs.1.1\nm4x4 r0, v0, c93\n", "line 2: register index out of range\n"},
        ErrorCase{"DefNotConstant", "vs.1.1\ndef r0, 1, 2, 3, 4\n", "line 2: def needs a constant register\n"},
        ErrorCase{"DefThreeValues", "vs.1.1\ndef c0, 1, 2, 3\nmov r0, c0\n", "line 2: def needs four values\n"},
        ErrorCase{"DefBadNumber", "vs.1.1\ndef c0, 1, 2, 3, x\n", "line 2: bad number in def\n"},
        ErrorCase{"DefOverflow", "vs.1.1\ndef c0, 1, 2, 3, 1e40\n", "line 2: bad number in def\n"},
        ErrorCase{"StrayCharacter", "vs.1.1\n/* a\nb */ # mov\n", "line 3: unexpected '#'\n"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(VsAssembler, ReadsRegistersModifiersAndComments) {
    VsProgram program = Assemble(
        "VS.1.1 ; header in any case\n"
        "// a whole-line comment\n"
        "/* a block\n comment */ MOV oPos, -v3.wzyx\n"
        "mul r11.xw, r1.y, c[a0.x + 7].zw\n"
        "add oT7.xy, c[ 5 + a0.x ], -r0\n"
        "mov a0.x, v15.b   mov oD1, c[95]\n");
    ASSERT_EQ(program.instructions.size(), 5u);
    const VsInstruction& mov = program.instructions[0];
    EXPECT_EQ(mov.opcode, VsOpcode::Mov);
    EXPECT_EQ(mov.line, 4);
    EXPECT_EQ(mov.destination.file, VsRegisterFile::Position);
    EXPECT_EQ(mov.destination.mask, kVsMaskAll);
    EXPECT_EQ(mov.sources[0].file, VsRegisterFile::Input);
    EXPECT_EQ(mov.sources[0].index, 3);
    EXPECT_TRUE(mov.sources[0].negate);
    EXPECT_EQ(mov.sources[0].swizzle, (std::array<uint8_t, 4>{3, 2, 1, 0}));

    const VsInstruction& mul = program.instructions[1];
    EXPECT_EQ(mul.destination.index, 11);
    EXPECT_EQ(mul.destination.mask, 0x9);
    EXPECT_EQ(mul.sources[0].swizzle, (std::array<uint8_t, 4>{1, 1, 1, 1}));
    EXPECT_TRUE(mul.sources[1].relative);
    EXPECT_EQ(mul.sources[1].index, 7);
    EXPECT_EQ(mul.sources[1].swizzle, (std::array<uint8_t, 4>{2, 3, 3, 3}));

    const VsInstruction& add = program.instructions[2];
    EXPECT_EQ(add.destination.file, VsRegisterFile::Texture);
    EXPECT_EQ(add.destination.index, 7);
    EXPECT_TRUE(add.sources[0].relative);
    EXPECT_EQ(add.sources[0].index, 5);
    EXPECT_TRUE(add.sources[1].negate);

    EXPECT_EQ(program.instructions[3].destination.file, VsRegisterFile::Address);
    EXPECT_EQ(program.instructions[3].sources[0].swizzle, (std::array<uint8_t, 4>{2, 2, 2, 2}));
    EXPECT_EQ(program.instructions[4].sources[0].index, 95);
    EXPECT_FALSE(program.instructions[4].sources[0].relative);
    EXPECT_EQ(program.instructions[4].line, 7);
}

// Each macro becomes one dot product per row. Row n writes only destination component n (mask 1 <<
// n) and reads matrix register c10 + n, so m3x2 gives two dp3 instructions writing .x and .y.
TEST(VsAssembler, ExpandsMatrixMacrosRowByRow) {
    struct Case {
        const char* text;
        VsOpcode rowOpcode;
        int rows;
    };
    for (const Case& c : {Case{"m4x4 oPos, v0, c10", VsOpcode::Dp4, 4}, Case{"m4x3 r1, v0, c10", VsOpcode::Dp4, 3},
                          Case{"m3x4 r1, v0, c10", VsOpcode::Dp3, 4}, Case{"m3x3 r1.xyz, v0, c10", VsOpcode::Dp3, 3},
                          Case{"m3x2 r1, v0, c10", VsOpcode::Dp3, 2}}) {
        VsProgram program = Assemble(std::string("vs.1.1\n") + c.text);
        ASSERT_EQ(program.instructions.size(), static_cast<size_t>(c.rows)) << c.text;
        for (int row = 0; row < c.rows; ++row) {
            const VsInstruction& instruction = program.instructions[row];
            EXPECT_EQ(instruction.opcode, c.rowOpcode) << c.text;
            EXPECT_EQ(instruction.destination.mask, 1 << row) << c.text;
            EXPECT_EQ(instruction.sources[1].index, 10 + row) << c.text;
        }
    }
}

// A repeated def drops the earlier entry and adds the new value at the end, so the list reads c5
// then c4 = (3, 2, 1, 0). The numbers .25f and 1e-3 parse, and def lines add no instructions.
TEST(VsAssembler, KeepsTheLastDefinitionOfAConstant) {
    VsProgram program = Assemble("vs.1.1\ndef c4, 1.5, -2, .25f, 1e-3\ndef c5, 0,0,0,0\ndef c4, 3, 2, 1, 0\nnop\n");
    ASSERT_EQ(program.definitions.size(), 2u);
    EXPECT_EQ(program.definitions[0].index, 5);
    EXPECT_EQ(program.definitions[1].index, 4);
    EXPECT_EQ(program.definitions[1].value, (std::array<float, 4>{3, 2, 1, 0}));
    program = Assemble("vs.1.1\ndef c4, 1.5, -2, .25f, 1e-3\n");
    EXPECT_EQ(program.definitions[0].value, (std::array<float, 4>{1.5f, -2.0f, 0.25f, 1e-3f}));
    EXPECT_TRUE(program.instructions.empty());
}

// Both inputs carry bytes after a NUL that would not assemble, such as the word junk. Assembly
// ends at the NUL, so only the first mov counts.
TEST(VsAssembler, StopsAtTheFirstNul) {
    const char slot[64] = "vs.1.1\nmov oPos, v0\n";
    EXPECT_EQ(Assemble(std::string_view(slot, sizeof slot)).instructions.size(), 1u);
    using namespace std::string_literals;
    const std::string padded = "vs.1.1\nmov oPos, v0\n\0mov oD0, v1 junk"s;
    // The s literal keeps the embedded NUL: 20 characters, then the NUL, then 16 characters make
    // 37.
    ASSERT_EQ(padded.size(), 37u);
    EXPECT_EQ(Assemble(padded).instructions.size(), 1u);
}

TEST(VsAssembler, RefusesMoreThanTheInstructionLimit) {
    std::string text = "vs.1.1\n";
    for (int i = 0; i < kVsMaxInstructions / 4; ++i) text += "m4x4 r0, v0, c0\n";
    EXPECT_EQ(Assemble(text).instructions.size(), static_cast<size_t>(kVsMaxInstructions));
    VsProgram program;
    std::string errors;
    EXPECT_FALSE(AssembleVsProgram(text + "mov r1, r0\n", &program, &errors));
    EXPECT_EQ(errors, "line 34: too many instructions\n");
}

// The game's terrain shader form: every line a C string with its own line break.
TEST(VsAssembler, AssemblesATerrainStyleShader) {
    VsProgram program = Assemble(
        "vs.1.1\n"
        "add r0, v0, c7\n"
        "mov r0.w, c9.x\n"
        "m4x4 oPos, r0, c0\n"
        "dp4 r1.x, r0, c2\n"
        "sub r1.x, r1.x, c8.x\n"
        "mul r1.x, r1.x, c8.z\n"
        "sub oFog.x, c9.x, r1.x\n"
        "mul oT0.xy, v0.xz, c4.xy\n"
        "mov oD0, v1\n");
    // There are nine lines, and m4x4 becomes four instructions, giving 8 + 4 = 12.
    EXPECT_EQ(program.instructions.size(), 12u);
}

TEST(VsCode, RoundTripsThroughTokens) {
    VsProgram program = Assemble(
        "vs.1.1\ndef c90, 1, 2, 3, 4\nmov a0.x, v2.x\nmad oT3.yz, -c[a0.x + 4].wxyz, r1, v0\n"
        "expp r2, v1.y\nlogp r3, -r2\nlit oD0, r3\nfrc r4.xy, r3\nmov oFog, r4.y\nmov oPts.x, c90\n");
    // Re-encoding the decoded program must give the same tokens. Index 1 is the mad, because def
    // adds no instruction and the mov to a0.x comes first. Index 6 is the mov to oFog.
    std::vector<uint32_t> code = EncodeVsProgram(program);
    EXPECT_EQ(code.front(), kVsVersionToken);
    EXPECT_EQ(code.back(), kVsCodeEndToken);
    VsProgram decoded;
    std::string error;
    ASSERT_TRUE(DecodeVsProgram(code, &decoded, &error)) << error;
    EXPECT_EQ(EncodeVsProgram(decoded), code);
    ASSERT_EQ(decoded.instructions.size(), program.instructions.size());
    EXPECT_TRUE(decoded.instructions[1].sources[0].relative);
    EXPECT_TRUE(decoded.instructions[1].sources[0].negate);
    EXPECT_EQ(decoded.instructions[6].destination.file, VsRegisterFile::Fog);
    EXPECT_EQ(decoded.definitions[0].value, (std::array<float, 4>{1, 2, 3, 4}));
}

TEST(VsCode, ReadsVersion10CodeAndSkipsComments) {
    const std::vector<uint32_t> plain = EncodeVsProgram(Assemble("vs.1.1\nmov oPos, v0\nmov oD0, c3\n"));
    std::vector<uint32_t> commented = plain;
    commented[0] = kVs10VersionToken;
    // This comment holds three words after its header, one of them equal to the end token. The
    // decoder must skip a comment by its length rather than by scanning for the end token.
    const std::vector<uint32_t> comment = {VsCommentToken(3), 0x6F6D6D6Fu, kVsCodeEndToken, 0x0000FFFEu};
    commented.insert(commented.begin() + 1, comment.begin(), comment.end());  // holds an end token
    // A zero-length comment just before the end token must also be skipped.
    commented.insert(commented.end() - 1, VsCommentToken(0));
    VsProgram decoded;
    std::string error;
    ASSERT_TRUE(DecodeVsProgram(commented, &decoded, &error)) << error;
    // Comments are dropped and the program is written back as vs.1.1, so the result equals the
    // uncommented code.
    EXPECT_EQ(EncodeVsProgram(decoded), plain);
    // A comment longer than the code is refused without reading past it.
    const std::vector<uint32_t> cut = {kVsVersionToken, VsCommentToken(5), 0, 0};
    EXPECT_FALSE(DecodeVsProgram(cut, &decoded, &error));
    EXPECT_EQ(error, "code stops inside a comment");
}

TEST(VsCode, RefusesBadOrTruncatedCode) {
    std::vector<uint32_t> code = EncodeVsProgram(Assemble("vs.1.1\ndef c1, 1, 2, 3, 4\nmad r0, v0, c1, r1\n"));
    VsProgram program;
    std::string error;
    // Every proper prefix, the empty one included, must fail with a message and leave no
    // instructions.
    for (size_t length = 0; length < code.size(); ++length) {
        EXPECT_FALSE(DecodeVsProgram(std::span(code).first(length), &program, &error)) << length;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(program.instructions.empty());
    }
    struct Patch {
        size_t at;
        uint32_t token;
        const char* error;
    };
    // Tokens: version, def, c1, 4 values, mad, r0, v0, c1, r1, end.
    for (const Patch& patch : {Patch{0, 0xFFFF0101u, "not vs.1.0 or vs.1.1 code"}, Patch{7, 0x42, "unknown opcode 66"},
                               Patch{8, 0x0000000Fu, "bad register token"}, Patch{8, 0xF00F0000u, "bad register token"},
                               Patch{8, 0x900F0000u, "destination register is read only"},
                               Patch{9, 0x90E40010u, "register index out of range"},
                               Patch{11, 0xA0E40001u | (1u << 13), "more than one constant register read"}}) {
        // Each patch replaces a single token of the valid code and expects exactly the listed
        // message.
        std::vector<uint32_t> bad = code;
        bad[patch.at] = patch.token;
        EXPECT_FALSE(DecodeVsProgram(bad, &program, &error)) << patch.at;
        EXPECT_EQ(error, patch.error) << patch.at;
    }
}

// Every cut of a valid text and of its code, and scrambled bytes, give a result or an error; the
// sanitizer build checks that nothing is read out of bounds.
TEST(VsAssembler, SurvivesTruncatedAndScrambledInput) {
    const std::string text =
        "vs.1.1\ndef c9, 1, 2, 3, 4 /* c */\nmov a0.x, v1.x ; x\nm4x4 oPos, v0, c[a0.x + 10]\n"
        "dp3 r0.xyz, -v2.zxy, c4\nfrc r1.xy, r0\nmov oT0.xy, r1\n";
    VsProgram program;
    std::string errors;
    // Every prefix of the text is fed in, from empty to the whole text, and the results are
    // ignored.
    for (size_t length = 0; length <= text.size(); ++length) {
        AssembleVsProgram(std::string_view(text).substr(0, length), &program, &errors);
    }
    uint32_t seed = 12345;
    // A fixed seed makes the scrambling the same on every run.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 2000; ++round) {
        std::string scrambled = text;
        for (int i = 0; i < 4; ++i) scrambled[next() % scrambled.size()] = static_cast<char>(next() >> 16);
        AssembleVsProgram(scrambled, &program, &errors);
        // One bit of freshly encoded code is flipped, and the code is cut to a random length
        // between 0 and its full size.
        std::vector<uint32_t> code = EncodeVsProgram(Assemble(text));
        code[next() % code.size()] ^= 1u << (next() % 32);
        DecodeVsProgram(std::span(code).first(next() % (code.size() + 1)), &program, &errors);
    }
}

}  // namespace
}  // namespace render
