/*
 * Tests TIniFile reading and StrToIntDef with tables of cases, each file written fresh into a
 * scratch folder. The ReadString cases pin the line and section rules, and the integer cases pin
 * decimal and hexadecimal parsing within 32 bits. The single tests show that a missing file gives
 * defaults, that nothing is cached between calls and that reading stops at a cap.
 */
#include "launcher/ini_file.h"

#include <gtest/gtest.h>

#include "tests/launcher/case_name.h"
#include "tests/launcher/scratch_folder.h"

namespace {

struct sREAD_CASE {
    const char* name;
    const char* file;
    const char* section;
    const char* key;
    const char* expected;  // the default is "<default>"
};

// Section and key names match in any case and are trimmed. A value loses its outer blanks and then
// one matching pair of outer quotes. Lines without '=' or before any section are skipped. The
// first match wins, and a section may resume after another one.
const sREAD_CASE READ_CASES[] = {
    {"plain", "[Init]\nWeb=http://a/b\n", "Init", "Web", "http://a/b"},
    {"names any case", "[iNIT]\nWEB=x\n", "Init", "web", "x"},
    {"blanks trimmed", "  [ Init ]  \n\t Time \t=  3 \t\n", "Init", "Time", "3"},
    {"double quotes stripped", "[Init]\nExe=\" game -a \"\n", "Init", "Exe", " game -a "},
    {"single quotes stripped", "[Init]\nExe='game'\n", "Init", "Exe", "game"},
    {"unpaired quote kept", "[Init]\nExe=\"game\n", "Init", "Exe", "\"game"},
    {"inner quotes kept", "[Init]\nExe=game \"a b\"\n", "Init", "Exe", "game \"a b\""},
    {"CR LF lines", "[Init]\r\nTime=4\r\nWeb=w\r\n", "Init", "Time", "4"},
    {"CR lines", "[Init]\rTime=4\rWeb=w\r", "Init", "Web", "w"},
    {"byte order mark", "\xEF\xBB\xBF[Init]\nTime=5\n", "Init", "Time", "5"},
    {"stray lines skipped", "junk\n[Init]\nno equals sign\n;Time=9\n=x\nTime=6\n", "Init", "Time", "6"},
    {"first key wins", "[Init]\nTime=1\nTime=2\n", "Init", "Time", "1"},
    {"other section ignored", "[Other]\nTime=1\n[Init]\nTime=2\n", "Init", "Time", "2"},
    {"key of other section only", "[Other]\nTime=1\n[Init]\n", "Init", "Time", "<default>"},
    {"key before any section", "Time=1\n[Init]\n", "Init", "Time", "<default>"},
    {"empty value is a value", "[Init]\nWeb=\n", "Init", "Web", ""},
    {"value keeps '='", "[Init]\nWeb=http://a/?x=1\n", "Init", "Web", "http://a/?x=1"},
    {"unclosed section header", "[Init\nTime=7\n", "Init", "Time", "7"},
    {"section resumes later", "[Init]\nA=1\n[B]\nC=2\n[init]\nTime=8\n", "Init", "Time", "8"},
    {"no last line end", "[Init]\nTime=9", "Init", "Time", "9"},
    {"empty file", "", "Init", "Time", "<default>"},
};

// Lets gtest name a failing case by its label instead of printing its bytes.
void PrintTo(const sREAD_CASE& c, std::ostream* os) { *os << c.name; }

class LauncherIniFileRead : public testing::TestWithParam<sREAD_CASE> {};

TEST_P(LauncherIniFileRead, FindsTheValueByWindowsRules) {
    const sREAD_CASE& c = GetParam();
    cSCRATCH_FOLDER folder;
    folder.Write("lumgame.ini", c.file);
    EXPECT_EQ(TIniFile(folder.File("lumgame.ini")).ReadString(c.section, c.key, "<default>"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherIniFileRead, testing::ValuesIn(READ_CASES), sCASE_NAME());

TEST(LauncherIniFile, MissingFileGivesDefaults) {
    const TIniFile ini("no/such/folder/lumgame.ini");
    EXPECT_EQ(ini.ReadString("Init", "Web", "d"), "d");
    EXPECT_EQ(ini.ReadInteger("Init", "Time", 10), 10);
}

// The file changes between two calls on the same object, so a cached copy would still give "one".
TEST(LauncherIniFile, ReadsTheFileAgainAtEveryCall) {
    cSCRATCH_FOLDER folder;
    folder.Write("a.ini", "[Init]\nExe=one\n");
    const TIniFile ini(folder.File("a.ini"));
    EXPECT_EQ(ini.ReadString("Init", "Exe", ""), "one");
    folder.Write("a.ini", "[Init]\nExe=two\n");
    EXPECT_EQ(ini.ReadString("Init", "Exe", ""), "two");
}

TEST(LauncherIniFile, ReadsNoFurtherThanItsCap) {
    cSCRATCH_FOLDER folder;
    // MAX_FILE_BYTES newlines push "Time=3" past the cap, while "Web" lies inside the bytes read.
    const std::string filler(TIniFile::MAX_FILE_BYTES, '\n');
    folder.Write("big.ini", "[Init]\nWeb=near\n" + filler + "Time=3\n");
    const TIniFile ini(folder.File("big.ini"));
    EXPECT_EQ(ini.ReadString("Init", "Web", ""), "near");
    EXPECT_EQ(ini.ReadInteger("Init", "Time", 10), 10);
}

struct sINTEGER_CASE {
    const char* text;
    int32_t expected;  // with the default 10
};

// Leading blanks and a sign are accepted, then "$" or "0x" selects hexadecimal. Hex may fill all
// 32 bits and wraps: "$FFFFFFFF" gives -1 and "$80000000" the minimum. Decimal beyond the int32
// range, 33-bit hex, trailing blanks, missing digits or any stray character give the default 10.
const sINTEGER_CASE INTEGER_CASES[] = {
    {"3", 3},
    {"0", 0},
    {"-5", -5},
    {"+7", 7},
    {"  12", 12},
    {"007", 7},
    {"$10", 16},
    {"$ff", 255},
    {"0x1F", 31},
    {"0X1f", 31},
    {"-$10", -16},
    {"-0x10", -16},
    {"$7FFFFFFF", 2147483647},
    {"$FFFFFFFF", -1},
    {"$80000000", -2147483647 - 1},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"2147483648", 10},
    {"-2147483649", 10},
    {"$100000000", 10},
    {"99999999999999999999", 10},
    {"", 10},
    {"abc", 10},
    {"3 ", 10},
    {"3s", 10},
    {"1.5", 10},
    {"$", 10},
    {"0x", 10},
    {"-", 10},
    {"$-1", 10},
    {"0x$1", 10},
    {"$1g", 10},
    {"1e3", 10},
};

void PrintTo(const sINTEGER_CASE& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class LauncherStrToIntDefCase : public testing::TestWithParam<sINTEGER_CASE> {};

TEST_P(LauncherStrToIntDefCase, ConvertsLikeTheClassLibrary) {
    EXPECT_EQ(StrToIntDef(GetParam().text, 10), GetParam().expected) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherStrToIntDefCase, testing::ValuesIn(INTEGER_CASES));

// 99 is the default here because the expected 10 would hide a failed conversion. Time is trimmed
// and unquoted, then read as hex: "0x0A" gives 10.
TEST(LauncherIniFile, ReadIntegerTakesTrimmedQuotedHexadecimal) {
    cSCRATCH_FOLDER folder;
    folder.Write("t.ini", "[Init]\nTime = \"0x0A\" \nBad=ten\n");
    const TIniFile ini(folder.File("t.ini"));
    EXPECT_EQ(ini.ReadInteger("Init", "Time", 99), 10);
    EXPECT_EQ(ini.ReadInteger("Init", "Bad", 99), 99);
    EXPECT_EQ(ini.ReadInteger("Init", "Missing", 99), 99);
}

}  // namespace
