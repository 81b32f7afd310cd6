/*
 * Checks the CPU evaluator for vs.1.1 programs against hand-worked results. RunTexture0 is the
 * common path: it assembles a body, fills v0 and c0..c3, evaluates, and hands back oT0. The
 * remaining tests cover five more behaviours: flooring of the address register, def constants that
 * cover the shared constants for one program only, default values of unwritten outputs, and
 * instructions that are dropped as invalid.
 */
#include "platform/render/vs_evaluator.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "platform/render/vs_assembler.h"

namespace render {
namespace {

// rcp and rsq of zero are expected to give +infinity.
constexpr float kInf = std::numeric_limits<float>::infinity();
// log and logp of zero are expected to give the most negative finite float, not -infinity.
constexpr float kMinusMax = -std::numeric_limits<float>::max();

// Runs `body` after "vs.1.1" with v0 and c0..c3 given; returns oT0.
VsVector RunTexture0(const std::string& body, VsVector v0, std::array<VsVector, 4> c = {}) {
    VsProgram program;
    std::string errors;
    // A function that returns a value cannot use ASSERT_TRUE, so a failed assembly is recorded and
    // evaluation still runs.
    EXPECT_TRUE(AssembleVsProgram("vs.1.1\n" + body, &program, &errors)) << errors;
    std::array<VsVector, kVsInputRegisters> inputs{};
    inputs[0] = v0;
    std::array<VsVector, kVsConstantRegisters> constants{};
    // Only c0..c3 come from the caller; every other constant register stays zero.
    for (int i = 0; i < 4; ++i) constants[i] = c[i];
    return EvaluateVsProgram(program, inputs, constants).textures[0];
}

struct Case {
    const char* body;
    VsVector v0;
    VsVector expected;
};

TEST(VsEvaluator, ScalarAndSpecialInstructions) {
    // reduced clears the low 8 bits of the float's bit pattern, the precision expected of expp's z
    // result.
    auto reduced = [](float value) { return std::bit_cast<float>(std::bit_cast<uint32_t>(value) & 0xFFFFFF00u); };
    // Worked cases: rsq of -4 uses the absolute value, so the result is 0.5. expp of 2.5 gives
    // 2^floor = 4 and fraction 0.5. logp of -10 gives exponent 3 and mantissa 10/8 = 1.25. lit
    // with y 0.25 and power 2 gives 0.0625, and a power of 500 is clamped to just under 128. frc
    // writes only .xy, so z and w keep c0's zeros.
    const Case cases[] = {
        {"rcp oT0, v0.x", {2, 9, 9, 9}, {0.5f, 0.5f, 0.5f, 0.5f}},
        {"rcp oT0, v0", {9, 9, 9, 1}, {1, 1, 1, 1}},  // no swizzle: w
        {"rcp oT0, v0.y", {1, 0, 1, 1}, {kInf, kInf, kInf, kInf}},
        {"rsq oT0, v0.z", {0, 0, -4, 0}, {0.5f, 0.5f, 0.5f, 0.5f}},
        {"rsq oT0, v0.x", {0, 1, 1, 1}, {kInf, kInf, kInf, kInf}},
        {"exp oT0, v0.x", {3, 0, 0, 0}, {8, 8, 8, 8}},
        {"log oT0, v0.x", {-8, 0, 0, 0}, {3, 3, 3, 3}},
        {"log oT0, v0.x", {0, 0, 0, 0}, {kMinusMax, kMinusMax, kMinusMax, kMinusMax}},
        {"expp oT0, v0.y", {0, 2.5f, 0, 0}, {4, 0.5f, reduced(std::exp2(2.5f)), 1}},
        {"expp oT0, v0.y", {0, -1.25f, 0, 0}, {0.25f, 0.75f, reduced(std::exp2(-1.25f)), 1}},
        {"logp oT0, v0.x", {-10, 0, 0, 0}, {3, 1.25f, std::log2(10.0f), 1}},
        {"logp oT0, v0.x", {0, 0, 0, 0}, {kMinusMax, 1, kMinusMax, 1}},
        {"lit oT0, v0", {0.5f, 0.25f, 0, 2}, {1, 0.5f, 0.0625f, 1}},
        {"lit oT0, v0", {-0.5f, 0.25f, 0, 2}, {1, 0, 0, 1}},
        {"lit oT0, v0", {0.5f, 0, 0, 2}, {1, 0.5f, 0, 1}},
        {"lit oT0, v0", {0.5f, 1.01f, 0, 500}, {1, 0.5f, std::pow(1.01f, 127.9961f), 1}},
        {"dst oT0, v0, v0.wzyx", {2, 3, 4, 5}, {1, 12, 4, 2}},
        {"sge oT0, v0, v0.yxwz", {1, 2, 3, 3}, {0, 1, 1, 1}},
        {"slt oT0, v0, v0.yxwz", {1, 2, 3, 3}, {1, 0, 0, 0}},
        {"mov oT0, c0\nfrc oT0.xy, v0", {-1.25f, 2.5f, 7, 7}, {0.75f, 0.5f, 0, 0}},
        {"min oT0, v0, -v0", {1, -2, 0, 3}, {-1, -2, 0, -3}},
        {"max oT0, v0, -v0", {1, -2, 0, 3}, {1, 2, 0, 3}},
        {"mov r1, v0\nmad oT0, r1, r1.x, -v0", {2, 3, 4, 5}, {2, 3, 4, 5}},
        {"mov oT0.yw, v0.x", {7, 0, 0, 0}, {0, 7, 0, 7}},
    };
    for (const Case& c : cases) {
        VsVector result = RunTexture0(c.body, c.v0);
        // EXPECT_FLOAT_EQ allows a few units of rounding; equal infinities also pass.
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(result[i], c.expected[i]) << c.body << " component " << i;
    }
}

TEST(VsEvaluator, AddressRegisterFloorsAndOutOfRangeReadsZero) {
    // Each constant's x is 10 plus its index, so the result shows which register was read.
    const std::array<VsVector, 4> c = {{{10, 0, 0, 0}, {11, 0, 0, 0}, {12, 0, 0, 0}, {13, 0, 0, 0}}};
    struct AddressCase {
        float x;
        float expected;  // c[a0.x + 1].x
    };
    // 1.99 floors to 1, and 1 + 1 gives c2 = 12. -0.5 floors to -1, giving c0 = 10. -1.5 gives
    // index -1, and 95 gives 96; both are out of range and read 0, and so do 1e30 and NaN.
    for (AddressCase a : {AddressCase{0, 11}, AddressCase{1.99f, 12}, AddressCase{-0.5f, 10}, AddressCase{-1.5f, 0},
                          AddressCase{95, 0}, AddressCase{1e30f, 0}, AddressCase{std::nanf(""), 0}}) {
        VsVector result = RunTexture0("mov a0.x, v0.x\nmov oT0, c[a0.x + 1]", {a.x, 0, 0, 0}, c);
        EXPECT_EQ(result[0], a.expected) << a.x;
    }
}

TEST(VsEvaluator, DefinitionsHideSharedConstantsForThisProgramOnly) {
    const std::array<VsVector, 4> c = {{{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}}};
    // The def value wins over the shared c2 of 3s; adding a zero v0 leaves it as is.
    VsVector direct = RunTexture0("def c2, 9, 8, 7, 6\nadd oT0, c2, v0", {0, 0, 0, 0}, c);
    EXPECT_EQ(direct, (VsVector{9, 8, 7, 6}));
    // a0.x = 1 plus 1 reaches c2, so the defined value is also seen through relative addressing.
    VsVector relative = RunTexture0("def c2, 9, 8, 7, 6\nmov a0.x, v0.x\nmov oT0, c[a0.x + 1]", {1, 0, 0, 0}, c);
    EXPECT_EQ(relative, (VsVector{9, 8, 7, 6}));
    // A later program with no def reads the shared c2 again, so def does not alter the caller's
    // constants.
    EXPECT_EQ(RunTexture0("mov oT0, c2", {}, c), (VsVector{3, 3, 3, 3}));
}

TEST(VsEvaluator, UnwrittenOutputsKeepTheirDefaults) {
    VsProgram program;
    std::string errors;
    ASSERT_TRUE(AssembleVsProgram("vs.1.1\nmov oPos, v0\n", &program, &errors));
    std::array<VsVector, kVsInputRegisters> inputs{};
    inputs[0] = {1, 2, 3, 4};
    VsOutputs outputs = EvaluateVsProgram(program, inputs, {});
    EXPECT_EQ(outputs.position, (VsVector{1, 2, 3, 4}));
    // Unwritten diffuse defaults to white, specular to zero, and textures to (0, 0, 0, 1).
    EXPECT_EQ(outputs.colors[0], (VsVector{1, 1, 1, 1}));
    EXPECT_EQ(outputs.colors[1], (VsVector{0, 0, 0, 0}));
    EXPECT_EQ(outputs.textures[7], (VsVector{0, 0, 0, 1}));
    EXPECT_EQ(outputs.fog[0], 0.0f);  // all fog
}

TEST(VsEvaluator, SkipsInstructionsThatAreNotValid) {
    VsProgram program;
    VsInstruction bad;
    bad.opcode = VsOpcode::Mov;
    // Texture index 9 and constant 500 are both past their register files; the whole instruction
    // is skipped.
    bad.destination = {VsRegisterFile::Texture, 9, kVsMaskAll};  // out of range
    bad.sources[0] = {VsRegisterFile::Constant, 500};
    program.instructions.push_back(bad);
    VsOutputs outputs = EvaluateVsProgram(program, {}, {});
    EXPECT_EQ(outputs.textures[0], (VsVector{0, 0, 0, 1}));
}

}  // namespace
}  // namespace render
