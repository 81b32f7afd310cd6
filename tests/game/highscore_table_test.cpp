// "score.dat": the default table, the file layout and its check, insertion and names.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/app/game_constants.h"
#include "game/app/highscore_table.h"
#include "platform/system/message_capture.h"

namespace {

// The file lives in the working folder. SetUp deletes it first, so every table below begins by
// building and writing the default table.
constexpr const char* FILE_NAME = "score.dat";

std::vector<uint8_t> ReadAll(const char* name) {
    std::ifstream file(name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

void WriteAll(const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class HighscoreTable : public ::testing::Test {
protected:
    // The .bad copy is deleted too, so a test only finds one when its own table has set a file
    // aside.
    void SetUp() override {
        std::remove(FILE_NAME);
        std::remove("score.dat.bad");
    }
    // Captures the message boxes the table raises. The tests expect none on normal use and at
    // least one when saving fails.
    platform::cMessageCapture boxes;
};

// 13 units hold the 12 characters a name keeps, plus a terminator.
std::u16string NameOf(const cHIGHSCORE_TABLE& table, int i) {
    char16_t name[13];
    table.GetName(i, name);
    return name;
}

TEST_F(HighscoreTable, DefaultTableIsCreatedAndWritten) {
    cHIGHSCORE_TABLE table(FILE_NAME);
    const int expected[10] = {288319, 192213, 128142, 85428, 56952, 37968, 25312, 16875, 11250, 7500};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(table.GetScore(i), expected[i]);
    EXPECT_EQ(NameOf(table, 0), u"*TAMSEL R.*");
    EXPECT_EQ(NameOf(table, 6), u"*HEDGEHOG*");
    for (int w = 0; w < 7; ++w) EXPECT_EQ(table.GetFlag(w) != 0, w == 0 || w == 6) << "world " << w;
    const std::vector<uint8_t> bytes = ReadAll(FILE_NAME);
    // Each unmasked value below is read by XORing the byte with SCORE_FILE_MASK.
    ASSERT_EQ(bytes.size(), 684u);
    // Entry 0 unmasked: score first, little-endian, then the name's UTF-16 units.
    EXPECT_EQ((bytes[0] ^ SCORE_FILE_MASK) | (bytes[1] ^ SCORE_FILE_MASK) << 8 | (bytes[2] ^ SCORE_FILE_MASK) << 16,
              288319);
    // '*' is the first character of "*TAMSEL R.*". As a little-endian UTF-16 unit its low byte
    // comes first and its high byte is 0.
    EXPECT_EQ(bytes[4] ^ SCORE_FILE_MASK, '*');
    EXPECT_EQ(bytes[5] ^ SCORE_FILE_MASK, 0);
    // Byte 280 is compared raw against world 0's flag, which the default table sets to 1.
    EXPECT_EQ(bytes[280], 1) << "flags are stored as they are";
    EXPECT_TRUE(boxes.GetBoxes().empty());
    // Saving writes through "score.dat.tmp", the path UnwritableFileReportsFailure blocks. No
    // temporary file may be left behind.
    EXPECT_FALSE(std::filesystem::exists("score.dat.tmp"));
}

TEST_F(HighscoreTable, SavedTableIsReadBack) {
    {
        cHIGHSCORE_TABLE table(FILE_NAME);
        // 300000 beats the default top score of 288319, so it takes rank 0 and pushes the old top
        // to rank 1.
        ASSERT_EQ(table.Insert(300000), 0);
        table.SetName(0, u"ABCDEFGHIJKLMNOP");
        table.SetFlag(3, 1);
        ASSERT_TRUE(table.Save(FILE_NAME));
    }
    cHIGHSCORE_TABLE table(FILE_NAME);
    EXPECT_EQ(table.GetScore(0), 300000);
    EXPECT_EQ(table.GetScore(1), 288319);
    EXPECT_EQ(NameOf(table, 0), u"ABCDEFGHIJKL") << "12 characters kept whole, the rest cut";
    EXPECT_EQ(table.GetFlag(3), 1);
    EXPECT_FALSE(std::filesystem::exists("score.dat.bad"));
}

TEST_F(HighscoreTable, AlteredOrShortFileIsKeptAsBadAndReplaced) {
    struct sCASE {
        const char* what;
        int byteToFlip;  // -1: cut the file instead
    };
    // Each case flips one bit of a freshly saved file or cuts it to 600 bytes. Reopening must move
    // exactly those bytes to score.dat.bad, fall back to the default table, and write a full
    // 684-byte file again.
    for (const sCASE& c :
         {sCASE{"name byte", 10}, sCASE{"flag byte", 300}, sCASE{"check word", 683}, sCASE{"short", -1}}) {
        std::remove("score.dat.bad");
        {
            cHIGHSCORE_TABLE table(FILE_NAME);
            // 500000 would head the table if the file were accepted, so a top score of 288319
            // shows it was rejected.
            table.Insert(500000);
            table.Save(FILE_NAME);
        }
        std::vector<uint8_t> bytes = ReadAll(FILE_NAME);
        if (c.byteToFlip >= 0)
            bytes[static_cast<size_t>(c.byteToFlip)] ^= 0x01;
        else
            bytes.resize(600);
        WriteAll(FILE_NAME, bytes);
        cHIGHSCORE_TABLE table(FILE_NAME);
        EXPECT_EQ(table.GetScore(0), 288319) << c.what;
        EXPECT_EQ(ReadAll("score.dat.bad"), bytes) << c.what;
        EXPECT_EQ(ReadAll(FILE_NAME).size(), 684u) << c.what;
    }
}

TEST_F(HighscoreTable, InsertAndRanges) {
    cHIGHSCORE_TABLE table(FILE_NAME);
    // A score equal to the lowest entry (7500) gets no rank and is not inserted.
    EXPECT_EQ(table.GetRank(7500), -1);
    EXPECT_EQ(table.Insert(7500), -1);
    EXPECT_EQ(table.GetScore(9), 7500);
    // 7501 beats only the last entry, so it takes index 9 with an empty name.
    EXPECT_EQ(table.Insert(7501), 9);
    EXPECT_EQ(NameOf(table, 9), u"");
    // Inserting 11250 next to the existing 11250 places it at 9 and drops 7501. The older 11250
    // stays at 8.
    EXPECT_EQ(table.Insert(11250), 9) << "an equal score goes below";
    EXPECT_EQ(table.GetScore(8), 11250);
    // Indices outside the table are refused.
    table.SetName(10, u"X");
    table.SetName(-1, u"X");
    table.SetFlag(100, 5);
    table.SetFlag(-1, 5);
    EXPECT_EQ(table.GetFlag(100), 0);
    // Reads outside the table give 0 and an empty name. This confirms the refused writes above
    // changed nothing.
    EXPECT_EQ(table.GetScore(10), 0);
    EXPECT_EQ(NameOf(table, 11), u"");
}

TEST_F(HighscoreTable, UnwritableFileReportsFailure) {
    std::filesystem::create_directory("blocked");
    cHIGHSCORE_TABLE table(FILE_NAME);
    // A folder at the temporary path makes the write fail. Save then returns false and raises a
    // message box.
    std::filesystem::create_directory("blocked/score.dat.tmp");
    EXPECT_FALSE(table.Save("blocked/score.dat"));
    EXPECT_FALSE(boxes.GetBoxes().empty());
    std::filesystem::remove_all("blocked");
}

}  // namespace
