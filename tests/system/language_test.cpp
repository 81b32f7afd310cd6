/*
 * Checks how POSIX locale names map to language indices and in what order the environment
 * variables are consulted. Region, codeset and modifier are ignored, letter case does not matter,
 * and some codes share an index. Unknown codes, empty names and null give 0.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/system/language.h"

namespace {

TEST(LanguageTest, LocaleNamesMapToLanguageIndices) {
    const struct {
        const char* locale;
        int index;
    } cases[] = {
        {"zh_CN.UTF-8", 9}, {"cs_CZ", 7},       {"sk_SK.UTF-8", 7}, {"de_DE.UTF-8", 1},  {"de", 1},
        {"es_ES@euro", 3},  {"fr_CA", 2},       {"it_IT", 5},       {"ja_JP.eucJP", 8},  {"nl_BE", 4},
        {"pl_PL", 6},       {"ru_RU", 10},      {"hr_HR", 11},      {"sr_RS@latin", 11}, {"sv_SE", 12},
        {"FR_fr", 2},       {"en_US.UTF-8", 0}, {"C", 0},           {"POSIX", 0},        {"", 0},
        {nullptr, 0},       {"des_XX", 0},      {"d", 0},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(platform::LanguageIndexOfLocale(entry.locale), entry.index)
            << (entry.locale != nullptr ? entry.locale : "(null)");
    }
}

// An empty LC_ALL is skipped, so LC_MESSAGES (12) wins over LANG. A non-empty LC_ALL then
// overrides both, and with nothing set the result is 0.
TEST(LanguageTest, FirstSetVariableWins) {
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "sv_SE.UTF-8", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(platform::DetectSystemLanguage(), 12);
    setenv("LC_ALL", "ja_JP", 1);
    EXPECT_EQ(platform::DetectSystemLanguage(), 8);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(platform::DetectSystemLanguage(), 1);
    unsetenv("LANG");
    EXPECT_EQ(platform::DetectSystemLanguage(), 0);
}

}  // namespace
