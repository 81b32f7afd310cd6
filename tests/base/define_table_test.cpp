/*
 * Tests that cLomar_DEFINE_TABLE builds a name-to-value table from a header file's #define lines
 * and enum members. Each test writes a header into a scratch directory and then queries the table
 * with Find and GetCount. A missing header is expected to raise a fatal box and throw.
 */
#include "foundation/base/define_table.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/system/message_capture.h"
#include "tests/base/scratch_directory.h"

namespace {

class DefineTableTest : public testing::Test {
protected:
    cScratchDirectory scratch;
    platform::cMessageCapture capture;
};

// Packs the parser's edge cases into one header. These include a define hidden after a block
// comment, hex and string values, an #include, comments inside an enum, a lower-case duplicate of
// A, and an enum written on a single line.
const char* const HEADER =
    "// style constants\n"
    "/* block\n"
    "   comment */ #define HIDDEN 1\n"
    "#define A 5\n"
    "#define B (7)\n"
    "  #define C 0x20\n"
    "#define D \"text\"\n"
    "#include <stdio.h>\n"
    "enum {\n"
    "    E,\n"
    "    // a comment between members\n"
    "    F = 9,\n"
    "    /* one\n"
    "       two */\n"
    "    G\n"
    "};\n"
    "#define a 6\n"
    "enum eMORE { H, I };\n";

// The fixture is written as "Tavik_Public.hpp" and opened as "tavik_public.hpp", so file names
// match regardless of case.
TEST_F(DefineTableTest, DefinesAndEnumsOfAHeader) {
    WriteFixtureFile("Tavik_Public.hpp", HEADER);
    cLomar_DEFINE_TABLE table("tavik_public.hpp");
    struct Case {
        const char* name;
        bool found;
        int value;
    };
    const Case cases[] = {
        {"A", true, 5},  {"b", true, 7},       {"C", true, 0},  // hexadecimal stops at the x
        {"E", true, 0},  {"F", true, 1},       {"G", true, 2},  // members one per line from 0
        {"H", true, 0},  {"I", false, 0},                       // the rest of a member's line is dropped
        {"D", false, 0}, {"HIDDEN", false, 0}, {"stdio", false, 0},
    };
    for (const Case& c : cases) {
        int value = -99;
        EXPECT_EQ(table.Find(c.name, value), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(value, c.value) << c.name;
        }
    }
    // String defines, #include, and any second member on one line are left out, which leaves eight
    // entries.
    EXPECT_EQ(table.GetCount(), 8);  // A B C E F G a H
    int value = 0;
    EXPECT_TRUE(table.Find("a", value));
    EXPECT_EQ(value, 5);  // "A" and "a" are one name: the first wins
    // Add returns false for a further entry once the header's eight are in.
    EXPECT_FALSE(table.Add(1, "FULL"));
    EXPECT_TRUE(capture.GetBoxes().empty());
}

// The unclosed block comment runs to the end of the file, so B is never parsed.
TEST_F(DefineTableTest, UnterminatedCommentEndsTheParse) {
    WriteFixtureFile("h.hpp", "#define A 1\n/* open\n#define B 2\n");
    cLomar_DEFINE_TABLE table("h.hpp");
    EXPECT_EQ(table.GetCount(), 1);
}

TEST_F(DefineTableTest, MissingHeaderIsFatal) {
    EXPECT_THROW(cLomar_DEFINE_TABLE table("none.hpp"), platform::sProgramExit);
    ASSERT_EQ(capture.GetBoxes().size(), 1u);
    EXPECT_EQ(capture.GetBoxes()[0].text, "[(0)]: File not found: \"none.hpp\"\n");
}

}  // namespace
