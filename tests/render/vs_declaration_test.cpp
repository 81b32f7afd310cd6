/*
 * Tests ParseVsDeclaration, which turns declaration tokens into input elements and constant
 * values. A stream token selects a stream and resets the running byte offset. Each register token
 * after it adds an element for one input register at that offset, then advances the offset by the
 * size of its data type. A constant token is followed by four value words per register. Parsing
 * stops at the end token. On failure the parser returns false with a message and leaves no
 * elements.
 */
#include "platform/render/vs_declaration.h"

#include <gtest/gtest.h>

#include <vector>

namespace render {
namespace {

// Returns the elements even if parsing fails, after reporting the failure.
std::vector<VsInputElement> Parse(const std::vector<uint32_t>& tokens) {
    VsDeclaration declaration;
    std::string error;
    EXPECT_TRUE(ParseVsDeclaration(tokens, &declaration, &error)) << error;
    return declaration.elements;
}

TEST(VsDeclaration, TokenEncodingMatchesTheStoredNumbers) {
    EXPECT_EQ(VsdStream(0), 0x20000000u);
    EXPECT_EQ(VsdStream(3), 0x20000003u);
    EXPECT_EQ(VsdRegister(0, kVsdFloat3), 0x40020000u);
    EXPECT_EQ(VsdRegister(1, kVsdColor), 0x40040001u);
    // The raw numbers below are the tokens these helpers produce.
    EXPECT_EQ(VsdRegister(4, kVsdFloat2), 0x40010004u);
    // The same declaration written as raw numbers.
    EXPECT_EQ(Parse({0x20000000u, 0x40020000u, 0x40040001u, 0xFFFFFFFFu}),
              (std::vector<VsInputElement>{{0, 0, kVsdFloat3, 0}, {0, 1, kVsdColor, 12}}));
}

// Offsets add up data sizes: float3 12, float2 8, colour 4, so the elements sit at 0, 12, 20, 24
// and 36.
TEST(VsDeclaration, PlacesRegistersAtRunningOffsetsPerStream) {
    // Skinned mesh layout: position, weights, indices as a colour, normal, texture coordinates.
    EXPECT_EQ(Parse({VsdStream(0), VsdRegister(0, kVsdFloat3), VsdRegister(1, kVsdFloat2), VsdRegister(2, kVsdColor),
                     VsdRegister(3, kVsdFloat3), VsdRegister(4, kVsdFloat2), kVsdEnd}),
              (std::vector<VsInputElement>{{0, 0, kVsdFloat3, 0},
                                           {0, 1, kVsdFloat2, 12},
                                           {0, 2, kVsdColor, 20},
                                           {0, 3, kVsdFloat3, 24},
                                           {0, 4, kVsdFloat2, 36}}));
    // Each stream token restarts the offset; nop tokens change nothing.
    EXPECT_EQ(Parse({kVsdNop, VsdStream(0), VsdRegister(0, kVsdFloat4), VsdStream(15), kVsdNop,
                     VsdRegister(15, kVsdFloat1), VsdRegister(7, kVsdFloat4), kVsdEnd}),
              (std::vector<VsInputElement>{{0, 0, kVsdFloat4, 0}, {15, 15, kVsdFloat1, 0}, {15, 7, kVsdFloat4, 4}}));
    // Tokens after the end token are not read.
    EXPECT_TRUE(Parse({kVsdEnd, 0x12345678u}).empty());
}

TEST(VsDeclaration, ConstantTokensCarryRegisterValues) {
    // These are the IEEE bit patterns of 1.0f and 2.0f.
    const uint32_t one = 0x3F800000u, two = 0x40000000u;
    VsDeclaration declaration;
    std::string error;
    // Three registers take twelve value words, filling c93, c94 and c95 in order.
    const std::vector<uint32_t> tokens = {
        VsdStream(0), VsdConstant(93, 3),         one,    0, 0, 0, 0, two, 0, 0, 0, 0, 0,
        one,          VsdRegister(0, kVsdFloat3), kVsdEnd};
    ASSERT_TRUE(ParseVsDeclaration(tokens, &declaration, &error)) << error;
    EXPECT_EQ(VsdConstant(93, 3), 0x8600005Du);
    ASSERT_EQ(declaration.constants.size(), 3u);
    EXPECT_EQ(declaration.constants[0].reg, 93);
    EXPECT_EQ(declaration.constants[0].value, (std::array<float, 4>{1, 0, 0, 0}));
    EXPECT_EQ(declaration.constants[1].value, (std::array<float, 4>{0, 2, 0, 0}));
    EXPECT_EQ(declaration.constants[2].reg, 95);
    EXPECT_EQ(declaration.constants[2].value, (std::array<float, 4>{0, 0, 0, 1}));
    EXPECT_EQ(declaration.elements, (std::vector<VsInputElement>{{0, 0, kVsdFloat3, 0}}));
}

TEST(VsDeclaration, RefusesBadTokens) {
    struct Case {
        std::vector<uint32_t> tokens;
        const char* error;
    };
    // The range cases follow from the limits: stream 16 and input v16 are past the end, and three
    // constants from c94 would reach c96, past c95. A constant token whose value words are cut
    // short fails before any end token is reached.
    const Case cases[] = {
        {{}, "declaration has no end token"},
        {{VsdStream(0), VsdRegister(0, kVsdFloat3)}, "declaration has no end token"},
        {{VsdRegister(0, kVsdFloat3), kVsdEnd}, "register token before any stream token"},
        {{VsdStream(16), kVsdEnd}, "stream out of range"},
        {{VsdStream(0), VsdRegister(16, kVsdFloat3), kVsdEnd}, "input register out of range"},
        {{VsdStream(0), VsdRegister(0, kVsdFloat3) | 0x100u, kVsdEnd}, "input register out of range"},
        {{VsdStream(0), VsdRegister(0, static_cast<VsDataType>(5)), kVsdEnd}, "unsupported data type 5"},
        {{VsdStream(0), VsdRegister(0, static_cast<VsDataType>(15)), kVsdEnd}, "unsupported data type 15"},
        {{VsdStream(0), VsdRegister(2, kVsdFloat3), VsdRegister(2, kVsdColor), kVsdEnd}, "register v2 bound twice"},
        {{VsdStream(0), 0x50010000u, kVsdEnd}, "skip tokens are not supported"},
        {{0x30000000u, kVsdEnd}, "tessellator streams are not supported"},
        {{0xA2000000u, 0, 0, 0, 0, 0, 0, 0, 0, kVsdEnd}, "unsupported declaration token"},
        {{VsdConstant(94, 3), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kVsdEnd}, "constants out of range"},
        {{VsdConstant(0, 1) | 0x80u, 0, 0, 0, 0, kVsdEnd}, "constants out of range"},
        {{VsdConstant(0, 2), 0, 0, 0, 0, 0, 0, 0}, "declaration stops inside constants"},
        {{0xE0000000u}, "unsupported declaration token"},
        {{0x00000005u, kVsdEnd}, "bad token"},
    };
    for (const Case& c : cases) {
        VsDeclaration declaration;
        // Gives the output one element beforehand, so the check below proves that a failed parse
        // clears it.
        declaration.elements.resize(1);
        std::string error;
        EXPECT_FALSE(ParseVsDeclaration(c.tokens, &declaration, &error)) << c.error;
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(declaration.elements.empty());
    }
}

TEST(VsDeclaration, NeverReadsPastTheGivenTokens) {
    const uint32_t tokens[] = {VsdStream(0), VsdRegister(0, kVsdFloat3), kVsdEnd};
    VsDeclaration declaration;
    std::string error;
    // The array holds the end token, but a span of two excludes it, so the parse must fail instead
    // of reading the third word.
    EXPECT_FALSE(ParseVsDeclaration(std::span(tokens, 2), &declaration, &error));
    EXPECT_TRUE(ParseVsDeclaration(std::span(tokens, 3), &declaration, &error));
    EXPECT_EQ(VsDataSize(kVsdFloat3), 12u);
    EXPECT_EQ(VsDataSize(kVsdColor), 4u);
}

}  // namespace
}  // namespace render
