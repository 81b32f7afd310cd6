/*
 * Tests the text library compiler together with the reader that uses it. Numbered source lines
 * compile to a binary library, which is written to "text01.lib" and loaded back by
 * cLomar_TEXT_MANAGER. Numbers with no line read back as null, a number without text reads as an
 * empty string, and identical texts share one pointer. Malformed sources are refused with an error
 * message that names the line.
 */
#include "tools/textlib/text_library_compiler.h"

#include "foundation/base/text_manager.h"
#include "platform/system/message_capture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Maps a missing text to "<null>" so that it can be compared against the expected strings in a
// table.
std::u16string TextOf(const cLomar_TEXT_MANAGER& texts, int number) {
    const char16_t* text = texts.GetText(number);
    return text != nullptr ? std::u16string(text) : u"<null>";
}

TEST(TextLibrary, CompiledLibraryReadsBackWithGapsAndSharedTexts) {
    // The source mixes a comment line, CRLF and LF line endings, a blank line, numbers out of
    // order, a number with no text and multibyte UTF-8 that needs a surrogate pair in UTF-16.
    const std::string source =
        "# menu texts\r\n"
        "3 Spiel beenden\r\n"
        "0 Start\r\n"
        "\r\n"
        "5 Start\n"
        "6\n"
        "7 \xE6\x97\xA5\xE6\x9C\xAC|\xF0\x9F\x90\x87\n";
    std::vector<uint8_t> library;
    std::string error;
    ASSERT_TRUE(textlib::CompileTextLibrary(source, library, error)) << error;
    std::ofstream("text01.lib", std::ios::binary)
        .write(reinterpret_cast<const char*>(library.data()), static_cast<std::streamsize>(library.size()));

    // Catches any message box the reader might raise. The test expects it to raise none.
    platform::cMessageCapture capture;
    const cLomar_TEXT_MANAGER texts("text01.lib");
    // The count is the highest number plus one: texts go up to 7, so the count is 8.
    EXPECT_EQ(texts.GetCount(), 8u);
    const struct {
        int number;
        std::u16string text;
    } cases[] = {
        {0, u"Start"},  {1, u"<null>"}, {2, u"<null>"}, {3, u"Spiel beenden"},
        {4, u"<null>"}, {5, u"Start"},  {6, u""},       {7, u"\u65E5\u672C|\U0001F407"},
        {8, u"<null>"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextOf(texts, c.number), c.text) << c.number;
    // Texts 0 and 5 are equal, so the reader returns the very same pointer for both.
    EXPECT_EQ(texts.GetText(0), texts.GetText(5));
    EXPECT_TRUE(capture.GetBoxes().empty());
}

TEST(TextLibrary, EmptySourceGivesAnEmptyLibrary) {
    std::vector<uint8_t> library;
    std::string error;
    ASSERT_TRUE(textlib::CompileTextLibrary("# nothing\n", library, error));
    // With no texts, the library is just a four-byte tag followed by eight zero bytes.
    EXPECT_EQ(library, (std::vector<uint8_t>{'m', 't', 'y', 's', 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(TextLibrary, MalformedSourcesAreRefusedWithTheirLine) {
    const struct {
        const char* source;
        const char* error;
    } cases[] = {
        {"1 a\nx b\n", "line 2: expected a text number from 0 to 65535"},
        {"65536 big\n", "line 1: expected a text number from 0 to 65535"},
        {"99999999999999999999 big\n", "line 1: expected a text number from 0 to 65535"},
        {"12a text\n", "line 1: expected a blank after the text number"},
        {"1 a\n1 b\n", "line 2: text 1 given twice"},
        {"1 \xC3\n", "line 1: text is not valid UTF-8"},
        {"1 \xC0\xAF\n", "line 1: text is not valid UTF-8"},
        {"1 \xED\xA0\x80\n", "line 1: text is not valid UTF-8"},
        {"1 \xF4\x90\x80\x80\n", "line 1: text is not valid UTF-8"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> library;
        std::string error;
        EXPECT_FALSE(textlib::CompileTextLibrary(c.source, library, error)) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
    }
}

}  // namespace
