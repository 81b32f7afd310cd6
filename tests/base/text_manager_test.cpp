/*
 * Checks cLomar_TEXT_MANAGER, which loads a text library. The helpers build a library byte by
 * byte: the identifier "mtys", a count and a block size, one byte offset per text number, then a
 * block of UTF-16 text. The tests cover looking texts up by number, offsets that cannot be used,
 * counts that do not fit the file (reported as errors), and a wrong identifier or missing file
 * (fatal). They also cover the global instance and AllocateTable.
 */
#include "foundation/base/text_manager.h"

#include "platform/system/message_capture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& out, uint32_t value) {
    // Writes the least significant byte first.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutText(Bytes& out, const std::u16string& text) {
    for (char16_t unit : text) {
        // Each UTF-16 unit is written low byte first.
        out.push_back(static_cast<uint8_t>(unit & 0xFF));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    }
}

// "mtys", the counts as given, the offsets, then the block.
Bytes Library(uint32_t count, uint32_t blockSize, const std::vector<uint32_t>& offsets, const Bytes& block) {
    Bytes out = {'m', 't', 'y', 's'};
    Put32(out, count);
    Put32(out, blockSize);
    for (uint32_t offset : offsets) Put32(out, offset);
    for (uint8_t byte : block) out.push_back(byte);
    return out;
}

// Through a temporary file and a rename: tests of this program may run at the same time in
// one working directory.
void WriteFile(const std::string& path, const Bytes& bytes) {
    // The process id keeps temporary names apart between processes running at once, and the rename
    // then puts the whole file in place in one step.
    const std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
    std::ofstream(temporary, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::rename(temporary.c_str(), path.c_str());
}

std::u16string TextOf(const cLomar_TEXT_MANAGER& texts, int number) {
    const char16_t* text = texts.GetText(number);
    // A missing text becomes "<null>", so that it can be compared like any other text.
    return text != nullptr ? std::u16string(text) : u"<null>";
}

// Texts 0 "Start", 1 none, 2 "Zurück", 3 shares text 0's copy; block of 24 bytes.
Bytes SampleLibrary() {
    Bytes block;
    // "Start" and its zero take 12 bytes, so "Zurück" begins at offset 12. The offset 0xFFFF marks
    // text 1 as having no text.
    PutText(block, std::u16string(u"Start") + u'\0');
    PutText(block, std::u16string(u"Zurück") + u'\0');
    return Library(4, static_cast<uint32_t>(block.size()), {0, 0xFFFF, 12, 0}, block);
}

class TextManagerTest : public ::testing::Test {
protected:
    platform::cMessageCapture capture;
};

TEST_F(TextManagerTest, TextsByNumberWithGapsAndSharedCopies) {
    WriteFile("text01.lib", SampleLibrary());
    const cLomar_TEXT_MANAGER texts("text01.lib");
    EXPECT_EQ(texts.GetCount(), 4u);
    const struct {
        int number;
        std::u16string text;
    } cases[] = {{0, u"Start"}, {1, u"<null>"}, {2, u"Zurück"}, {3, u"Start"}, {4, u"<null>"}, {-1, u"<null>"}};
    for (const auto& c : cases) EXPECT_EQ(TextOf(texts, c.number), c.text) << c.number;
    // Text 3 uses the same offset as text 0, so both give the same pointer.
    EXPECT_EQ(texts.GetText(0), texts.GetText(3));
    EXPECT_TRUE(capture.GetBoxes().empty());
}

TEST_F(TextManagerTest, OffsetsOutsideTheBlockOrOddGiveNoText) {
    Bytes block;
    PutText(block, u"Ab");  // no terminating zero: the text runs to the block's end
    // The block holds 4 bytes. Offset 2 starts at "b", 4 is the block's end, 1000 lies outside the
    // block, and 3 is odd, so the last three give no text.
    WriteFile("text02.lib", Library(5, 4, {0, 2, 4, 1000, 3}, block));
    const cLomar_TEXT_MANAGER texts("text02.lib");
    EXPECT_EQ(TextOf(texts, 0), u"Ab");
    EXPECT_EQ(TextOf(texts, 1), u"b");
    EXPECT_EQ(TextOf(texts, 2), u"<null>");
    EXPECT_EQ(TextOf(texts, 3), u"<null>");
    EXPECT_EQ(TextOf(texts, 4), u"<null>");
}

TEST_F(TextManagerTest, CountsThatDoNotFitTheFileGiveAnEmptyManager) {
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"offset table past the end", Library(1000000, 0, {0}, {})},
        {"negative count", Library(0xFFFFFFFFu, 0, {}, {})},
        {"text block past the end", Library(1, 0x7FFFFFFF, {0}, {0, 0})},
        {"counts cut off", Bytes{'m', 't', 'y', 's', 1, 0}},
    };
    for (const auto& c : cases) {
        capture.Clear();
        WriteFile("bad.lib", c.bytes);
        const cLomar_TEXT_MANAGER texts("bad.lib");
        EXPECT_EQ(texts.GetCount(), 0u) << c.name;
        EXPECT_EQ(texts.GetText(0), nullptr) << c.name;
        ASSERT_EQ(capture.GetBoxes().size(), 1u) << c.name;
        EXPECT_EQ(capture.GetBoxes()[0].caption, "ERROR") << c.name;
    }
}

TEST_F(TextManagerTest, WrongIdentifierOrMissingFileIsFatal) {
    Bytes wrong = SampleLibrary();
    // Only the first byte of the identifier changes, and that alone must end the program.
    wrong[0] = 'M';
    WriteFile("wrong.lib", wrong);
    const struct {
        const char* file;
        std::string message;
    } cases[] = {
        {"wrong.lib", "cLomar_TEXT_MANAGER: loading/comparing file identifier failed ('wrong.lib')"},
        {"text99.lib", "cLomar_TEXT_MANAGER: file 'text99.lib' not found"},
    };
    for (const auto& c : cases) {
        capture.Clear();
        EXPECT_THROW(cLomar_TEXT_MANAGER texts(c.file), platform::sProgramExit) << c.file;
        ASSERT_FALSE(capture.GetBoxes().empty()) << c.file;
        EXPECT_EQ(capture.GetBoxes().back().caption, "FATAL ERROR");
        // Only the last box is checked, and only for the message as part of its text.
        EXPECT_NE(capture.GetBoxes().back().text.find(c.message), std::string::npos) << capture.GetBoxes().back().text;
    }
}

// Each new manager becomes the global instance. Destroying the newest leaves nullptr, even while
// the first still exists.
TEST_F(TextManagerTest, LatestManagerIsTheGlobalInstance) {
    WriteFile("text01.lib", SampleLibrary());
    auto first = std::make_unique<cLomar_TEXT_MANAGER>("text01.lib");
    EXPECT_EQ(cLomar_TEXT_MANAGER::GetInstance(), first.get());
    auto second = std::make_unique<cLomar_TEXT_MANAGER>("text01.lib");
    EXPECT_EQ(cLomar_TEXT_MANAGER::GetInstance(), second.get());
    second.reset();
    EXPECT_EQ(cLomar_TEXT_MANAGER::GetInstance(), nullptr);
}

TEST(TextManager, AllocateTableGivesNumbersWithoutText) {
    // The identifier is followed by a count of zero and a block size of zero.
    WriteFile("one.lib", {'m', 't', 'y', 's', 0, 0, 0, 0, 0, 0, 0, 0});
    cLomar_TEXT_MANAGER texts("one.lib");
    // AllocateTable sets the count to 3 without giving any of those numbers a text. Number 3, one
    // past the count, also gives nullptr.
    texts.AllocateTable(3);
    EXPECT_EQ(texts.GetCount(), 3u);
    for (int number = 0; number < 4; ++number) EXPECT_EQ(texts.GetText(number), nullptr);
}

}  // namespace
