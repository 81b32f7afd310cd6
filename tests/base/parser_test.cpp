/*
 * Checks the text lexer cLomar_PARSER. Each helper writes the text to a file and builds a parser
 * on it, and Rest shows where the cursor was left. Most tests are tables that check three things
 * after one read: the return value, what was written to the output, and the text left from the
 * cursor on. Two facts run through every table: a failed read leaves the caller's value or buffer
 * as it was, and a cut read leaves the cursor inside the token. Other tests cover keyword lookup,
 * cursor movement, line counting and the fatal exit on a missing file.
 */
#include "foundation/base/parser.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/keyword.h"
#include "platform/system/message_capture.h"
#include "tests/base/scratch_directory.h"

namespace {

// Each call overwrites "text.txt" in the test's scratch folder, so a parser from an earlier call
// is reading a file that has since been replaced.
std::unique_ptr<cLomar_PARSER> Lex(const std::string& text) {
    WriteFixtureFile("text.txt", text);
    return std::make_unique<cLomar_PARSER>("text.txt");
}

// The text from the cursor on.
std::string Rest(const cLomar_PARSER& lexer) { return lexer.GetCursor(); }

class ParserTest : public testing::Test {
protected:
    cScratchDirectory scratch;
    platform::cMessageCapture capture;
};

// '(' counts as blank but ')' does not. '-' and digits are number characters, and ':' and '_' are
// word characters. Control characters below space are blank, while '\0' and 0x7F are "other".
TEST_F(ParserTest, CharacterClasses) {
    struct Case {
        char c;
        uint8_t expected;
    };
    const Case cases[] = {
        {' ', cLomar_PARSER::CLASS_BLANK},   {'\x01', cLomar_PARSER::CLASS_BLANK}, {'(', cLomar_PARSER::CLASS_BLANK},
        {')', cLomar_PARSER::CLASS_OTHER},   {'\0', cLomar_PARSER::CLASS_OTHER},   {'\x7F', cLomar_PARSER::CLASS_OTHER},
        {'"', cLomar_PARSER::CLASS_OTHER},   {'.', cLomar_PARSER::CLASS_OTHER},    {'-', cLomar_PARSER::CLASS_NUMBER},
        {'7', cLomar_PARSER::CLASS_NUMBER},  {':', cLomar_PARSER::CLASS_WORD},     {'_', cLomar_PARSER::CLASS_WORD},
        {'\xC1', cLomar_PARSER::CLASS_WORD},  // 0xC1 & 0x7F is "A"
    };
    for (const Case& c : cases) {
        // The byte is printed as an unsigned number so that the failing character is shown even
        // when it cannot be printed.
        EXPECT_EQ(cLomar_PARSER::GetCharClass(c.c), c.expected) << static_cast<int>(static_cast<uint8_t>(c.c));
    }
}

TEST_F(ParserTest, ReadIntTable) {
    struct Case {
        const char* text;
        bool ok;
        int value;
        const char* rest;
    };
    // A '-' anywhere among the digits makes the number negative, so "1-2" reads as -12 and "+-5"
    // as -5. Blanks, line ends and '(' are skipped before the number. 4294967297 is 2^32 + 1, so
    // it wraps to 1. On failure the 99 set beforehand must survive.
    const Case cases[] = {
        {"-12", true, -12, ""},      {"1-2", true, -12, ""},     {"+-5", true, -5, ""},
        {"12abc", true, 12, "abc"},  {" \r\n(7)", true, 7, ")"}, {"-2147483648", true, INT_MIN, ""},
        {"4294967297", true, 1, ""},  // beyond the int32 range: wraps
        {"abc", false, 99, "abc"},
    };
    for (const Case& c : cases) {
        auto lexer = Lex(c.text);
        int value = 99;
        EXPECT_EQ(lexer->ReadInt(value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(Rest(*lexer), c.rest) << c.text;
    }
}

TEST_F(ParserTest, ReadFloatTable) {
    struct Case {
        const char* text;
        bool ok;
        float value;
        const char* rest;
    };
    // A second '.' is skipped and its digits are still taken, so "1.2.3" gives 1.23. A trailing
    // '-' still negates, so "+.25-" gives -0.25. An exponent is not read, which leaves "e3". On
    // failure the 7.0 set beforehand is kept.
    const Case cases[] = {
        {".5", true, 0.5f, ""},      {"-3.25", true, -3.25f, ""}, {"1.2.3", true, 1.23f, ""},
        {"1.5e3", true, 1.5f, "e3"}, {"abc", false, 7.0f, "abc"}, {"+.25-", true, -0.25f, ""},
    };
    for (const Case& c : cases) {
        auto lexer = Lex(c.text);
        float value = 7.0f;
        EXPECT_EQ(lexer->ReadFloat(value), c.ok) << c.text;
        EXPECT_FLOAT_EQ(value, c.value) << c.text;
        EXPECT_EQ(Rest(*lexer), c.rest) << c.text;
    }
    // GetInt and GetFloat give 0 when no number follows, where ReadInt and ReadFloat would report
    // failure instead.
    EXPECT_EQ(Lex("word")->GetInt(), 0);
    EXPECT_EQ(Lex("word")->GetFloat(), 0.0f);
}

TEST_F(ParserTest, ReadWordTable) {
    struct Case {
        const char* text;
        int size;
        bool ok;
        const char* word;
        const char* rest;
    };
    // The size counts the terminating zero, so size 4 stores at most "abc". A word may begin with
    // '-' and hold digits, ':' and '-'. It stops at ',', and a size of zero fails without reading.
    const Case cases[] = {
        {"  Add2DSFX 3", 64, true, "Add2DSFX", " 3"},
        {"a_b:c-1", 64, true, "a_b:c-1", ""},
        {"x,y", 64, true, "x", ",y"},
        {"-5x", 64, true, "-5x", ""},
        {"abcdef", 4, true, "abc", "cdef"},   // cut: the cursor stays on the last character stored
        {"abc def", 4, true, "abc", " def"},  // fits exactly
        {",a", 64, false, "untouched", ",a"},
        {"abc", 0, false, "untouched", "abc"},
    };
    for (const Case& c : cases) {
        auto lexer = Lex(c.text);
        // The sentinel text shows whether a failed read wrote anything.
        char buffer[64] = "untouched";
        EXPECT_EQ(lexer->ReadWord(buffer, c.size), c.ok) << c.text;
        EXPECT_STREQ(buffer, c.word) << c.text;
        EXPECT_EQ(Rest(*lexer), c.rest) << c.text;
    }
}

TEST_F(ParserTest, ReadStringTable) {
    struct Case {
        const char* text;
        int size;
        bool ok;
        const char* string;
        const char* rest;
    };
    // The size counts the zero, so size 3 holds "ab". Text between the quotes is taken as it is,
    // line ends included. A missing closing quote reads to the end of the text. A blank before the
    // opening quote is skipped.
    const Case cases[] = {
        {" \"a b\"x", 64, true, "a b", "x"},
        {"\"\"", 64, true, "", ""},
        {"\"two\nlines\" ", 64, true, "two\nlines", " "},
        {"\"open", 64, true, "open", ""},      // no closing quote: to the end
        {"\"abcd\"", 3, true, "ab", "bcd\""},  // cut: the closing quote stays
        {"\"ab\"z", 3, true, "ab", "z"},       // fits exactly
        {"word", 64, false, "untouched", "word"},
    };
    for (const Case& c : cases) {
        auto lexer = Lex(c.text);
        char buffer[64] = "untouched";
        EXPECT_EQ(lexer->ReadString(buffer, c.size), c.ok) << c.text;
        EXPECT_STREQ(buffer, c.string) << c.text;
        EXPECT_EQ(Rest(*lexer), c.rest) << c.text;
    }
}

// A text of exactly the limit is read whole and its closing quote taken, so the next read
// starts after it; one character more is cut.
TEST_F(ParserTest, ReadStringOfExactlyTheLimitKeepsTheNextTokenReadable) {
    // 199 characters plus the zero fill the 200-byte buffer exactly. The second text is one
    // longer, so it is cut, and the following ReadInt fails on what is left of the text.
    const std::string name(199, 'n');
    for (const std::string& text : {name, name + "x"}) {
        auto lexer = Lex("\"" + text + "\" 7");
        char buffer[200];
        ASSERT_TRUE(lexer->ReadString(buffer, sizeof buffer));
        EXPECT_EQ(std::string(buffer), name);
        int value = 0;
        EXPECT_EQ(lexer->ReadInt(value), text == name) << text.size();
        if (text == name) {
            EXPECT_EQ(value, 7);
        }
    }
}

// The table ends with the KEYWORD_END entry, which is where FindKeyword and GetKeywordName stop.
const sLomar_KEYWORD CONFIG_KEYWORDS[] = {
    {KeywordCode("reso"), "Resolution"},
    {KeywordCode("bitd"), "Bitdepth"},
    {KEYWORD_END, ""},
};

TEST_F(ParserTest, WordSearchLoopCountsLinesForBothLineEnds) {
    // KeywordCode packs the four characters into one 32-bit code with the first character in the
    // highest byte.
    static_assert(KeywordCode("reso") == 0x7265736F);
    for (const char* text : {"Resolution 800 600\nBitdepth 32", "Resolution 800 600\r\nBitdepth 32\r\n"}) {
        auto lexer = Lex(text);
        std::vector<int> seen;  // code, line, then the values
        // NextWord passes over numbers to the next word, and the loop steps back one character
        // before ReadWord takes the whole word.
        while (lexer->NextWord()) {
            lexer->StepBack();
            char word[200];
            ASSERT_TRUE(lexer->ReadWord(word, sizeof word));
            const int32_t code = FindKeyword(word, CONFIG_KEYWORDS);
            seen.push_back(code);
            // GetLine must report 1 for the first keyword and 2 for the second, whether lines end
            // in "\n" or "\r\n".
            seen.push_back(lexer->GetLine());
            // "Resolution" is followed by two numbers and "Bitdepth" by one, so the loop reads the
            // matching count of numbers.
            for (int values = code == KeywordCode("reso") ? 2 : 1; values > 0; --values) {
                seen.push_back(lexer->GetInt());
            }
        }
        EXPECT_EQ(seen, (std::vector<int>{KeywordCode("reso"), 1, 800, 600, KeywordCode("bitd"), 2, 32})) << text;
    }
}

// Lookup ignores case but needs the whole word, so "Resolutions" gives -1. GetKeywordName gives
// nullptr for a code that is not in the table.
TEST_F(ParserTest, Keywords) {
    EXPECT_EQ(FindKeyword("resolution", CONFIG_KEYWORDS), KeywordCode("reso"));
    EXPECT_EQ(FindKeyword("BITDEPTH", CONFIG_KEYWORDS), KeywordCode("bitd"));
    EXPECT_EQ(FindKeyword("Resolutions", CONFIG_KEYWORDS), -1);
    EXPECT_STREQ(GetKeywordName(KeywordCode("bitd"), CONFIG_KEYWORDS), "Bitdepth");
    EXPECT_EQ(GetKeywordName(KeywordCode("none"), CONFIG_KEYWORDS), nullptr);
}

TEST_F(ParserTest, MovementTable) {
    auto lexer = Lex("12 34 x");
    // The two numbers are skipped, leaving the cursor on "x". A further NextWord fails and leaves
    // the cursor at the end.
    EXPECT_TRUE(lexer->NextWord());
    EXPECT_EQ(Rest(*lexer), "x");
    EXPECT_FALSE(lexer->NextWord());
    EXPECT_TRUE(lexer->AtEnd());

    lexer = Lex("last line");
    // SkipLine fails on a last line that has no line end, but still moves to the end.
    EXPECT_FALSE(lexer->SkipLine());
    EXPECT_TRUE(lexer->AtEnd());
    EXPECT_FALSE(lexer->NextNonBlank());

    lexer = Lex("a\r\nb");
    // Skipping "a\r\n" counts one line. Stepping back onto the "\n" lowers the count, and stepping
    // on to the "\r" does not lower it again.
    EXPECT_TRUE(lexer->SkipLine());
    EXPECT_EQ(Rest(*lexer), "b");
    EXPECT_EQ(lexer->GetLine(), 2);
    EXPECT_TRUE(lexer->StepBack());
    EXPECT_EQ(lexer->GetLine(), 1);  // onto "\n"
    EXPECT_TRUE(lexer->StepBack());
    EXPECT_EQ(lexer->GetLine(), 1);  // onto "\r"

    // PeekNextChar moves across the blanks to the last one and returns the character after it.
    // With no blanks it only looks one character ahead. Trailing blanks give '\0'.
    lexer = Lex("a   / /");
    EXPECT_EQ(lexer->PeekNextChar(), '/');
    EXPECT_EQ(Rest(*lexer), " / /");  // on the last blank before the "/"
    lexer = Lex("ab");
    EXPECT_EQ(lexer->PeekNextChar(), 'b');
    EXPECT_EQ(Rest(*lexer), "ab");
    EXPECT_EQ(Lex("a  ")->PeekNextChar(), '\0');

    lexer = Lex("xaab\nab");
    // A pattern longer than the text does not match. FindString stops at the start of the first
    // match, which here is the "ab" inside "xaab".
    EXPECT_TRUE(lexer->MatchString("xa"));
    EXPECT_FALSE(lexer->MatchString("xaab\nabc"));
    EXPECT_TRUE(lexer->FindString("ab"));
    EXPECT_EQ(Rest(*lexer), "ab\nab");
    EXPECT_TRUE(lexer->Advance(1));
    // The match begins on the 'b' before the line end, so the line count stays 1. A failed search
    // moves to the end, and an empty pattern never matches.
    EXPECT_TRUE(lexer->FindString("b\na"));
    EXPECT_EQ(lexer->GetLine(), 1);
    EXPECT_FALSE(lexer->FindString("zz"));
    EXPECT_TRUE(lexer->AtEnd());
    EXPECT_FALSE(lexer->Advance(1));
    EXPECT_FALSE(lexer->FindString(""));
}

TEST_F(ParserTest, AdvancePastTheEndRestoresTheCursor) {
    // "a\nbc" is four characters, so Advance(10) fails and puts the cursor back, and Advance(4)
    // lands exactly on the end. RestorePosition returns to the start of the text. IsInside accepts
    // the end position, four past the start, but not five.
    auto lexer = Lex("a\nbc");
    EXPECT_FALSE(lexer->Advance(10));
    EXPECT_EQ(Rest(*lexer), "a\nbc");
    EXPECT_EQ(lexer->GetLine(), 2);  // line steps already taken stay
    EXPECT_TRUE(lexer->Advance(4));
    EXPECT_TRUE(lexer->AtEnd());
    lexer->RestorePosition();
    EXPECT_EQ(Rest(*lexer), "a\nbc");
    EXPECT_TRUE(lexer->IsInside(lexer->GetCursor() + 4));
    EXPECT_FALSE(lexer->IsInside(lexer->GetCursor() + 5));
}

TEST_F(ParserTest, MissingFileIsFatal) {
    // A missing file shows exactly one message box and then throws sProgramExit instead of
    // returning a parser.
    EXPECT_THROW(cLomar_PARSER lexer("nope.txt"), platform::sProgramExit);
    ASSERT_EQ(capture.GetBoxes().size(), 1u);
    EXPECT_EQ(capture.GetBoxes()[0].text, "[(0)]: PARSER: File not found: \"nope.txt\"\n");
}

}  // namespace
