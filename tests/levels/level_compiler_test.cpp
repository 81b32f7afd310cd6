// The level compiler: the file form byte for byte, the source statements and the faults it refuses.
#include "tools/levelc/element_catalog.h"
#include "tools/levelc/level_source.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using namespace levelc;

// A small definition file written to the scratch folder and read back as the game would.
ElementCatalog LoadCatalog(const std::string& source, std::string& error, bool& loaded) {
    // The file is rewritten from scratch on every call, so each case reads only its own source,
    // and the comments are stripped before it is written. The loaded catalog is returned even when
    // Load fails; `loaded` and `error` report the outcome.
    std::filesystem::create_directories("data");
    std::ofstream("data/test_elements.txt", std::ios::binary | std::ios::trunc) << StripComments(source);
    ElementCatalog catalog;
    loaded = catalog.Load("data\\test_elements.txt", error);
    return catalog;
}

// Five types in order floor, lift, fox, seed, flower (indices 0 to 4). The "#" comments test
// StripComments, and "seed" comes before "flower" so that CHILD can name it.
const char* const SMALL_CATALOG =
    "# three types\n"
    "ELEMENT \"floor\"   # a block\n  FILE \"gfx\\floor.x\"\n  TYPE RECTFORM\n  RADIUS 1\n"
    "ELEMENT \"lift\"\n  FILE \"gfx\\lift.x\"\n  TYPE ELEVATOR\n  SPEED 1.5\n"
    "ELEMENT \"fox\"\n  FILE \"gfx\\fox.ani\"\n  TYPE ENEMY_WL\n  NOSHADOW\n"
    "ELEMENT \"seed\"\n  FILE \"gfx\\seed.x\"\n  TYPE BULLET\n  RANGE 3\n  RANGEISLIFETIME\n"
    "ELEMENT \"flower\"\n  FILE \"gfx\\flower.ani\"\n  TYPE ENEMY_SHOOT\n  CHILD \"seed\"\n  MISC 0 2.5\n"
    "  SOUND 2 23 1\n";

class LevelCompiler : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        bool loaded = false;
        // Each test gets its own catalog, read from a fresh file; a load failure stops the test
        // with the loader's reason.
        catalog = LoadCatalog(SMALL_CATALOG, error, loaded);
        ASSERT_TRUE(loaded) << error;
    }
    ElementCatalog catalog;
};

TEST_F(LevelCompiler, CatalogKeepsOrderFlagsAndChild) {
    ASSERT_EQ(catalog.Types().size(), 5u);
    // "LIFT" matches the type defined as "lift", so lookup ignores case and gives the type's index
    // in definition order.
    EXPECT_EQ(catalog.Find("LIFT"), 1);
    const ElementDef& fox = catalog.Types()[2];
    EXPECT_EQ(fox.kind, KIND_ENEMY_WL);
    EXPECT_TRUE(fox.Has(FLAG_PATH));
    EXPECT_FALSE(fox.Has(FLAG_SHADOW));  // NOSHADOW after TYPE clears it
    const ElementDef& flower = catalog.Types()[4];
    // CHILD "seed" resolves to the index of seed, the fourth type defined (3).
    EXPECT_EQ(flower.child, 3);
    EXPECT_FLOAT_EQ(flower.misc[0], 2.5f);
    EXPECT_TRUE(flower.Has(FLAG_SHOOTS | FLAG_SOUNDS));
    EXPECT_TRUE(catalog.Types()[3].Has(FLAG_RANGEISLIFETIME));
}

TEST_F(LevelCompiler, OneBlockGivesTheFortyFourByteFile) {
    LevelData level;
    std::string error;
    // A single block that does not move: position 1 2 3, one quarter turn, no path.
    ASSERT_TRUE(CompileLevelSource("element floor 1 2 3 turn 1\n", catalog, level, error)) << error;
    const std::vector<uint8_t> bytes = WriteLevelFile(level);
    // 44 bytes are read as eleven 32-bit words and compared as integers, so the floats are checked
    // bit for bit.
    ASSERT_EQ(bytes.size(), 44u);
    int32_t words[11];
    std::memcpy(words, bytes.data(), sizeof words);
    // Words 2 to 4 and 5 to 7 both hold 1, 2, 3: an element without "to" repeats its start as its
    // second point.
    const float one = 1.0f, two = 2.0f, three = 3.0f;
    int32_t expected[11] = {1, 0, 0, 0, 0, 0, 0, 0, 1, -1, 0};
    std::memcpy(&expected[2], &one, 4);
    std::memcpy(&expected[3], &two, 4);
    std::memcpy(&expected[4], &three, 4);
    std::memcpy(&expected[5], &one, 4);
    std::memcpy(&expected[6], &two, 4);
    std::memcpy(&expected[7], &three, 4);
    expected[1] = 0;
    for (int i = 0; i < 11; ++i) EXPECT_EQ(words[i], expected[i]) << "word " << i;
}

// Each statement's expected count: line gives 3 evenly spaced elements, end points included; grid
// gives 9 (x and z from -2 to 2 in steps of 2); ring gives 4; then the lift and the fox.
TEST_F(LevelCompiler, RowsFloorsRingsAndPathsRoundTrip) {
    const char* source =
        "line floor 0 0 0  4 0 2  3   # three along a line\n"
        "grid floor -2 1 -2  2 2  2 turn 3\n"
        "ring floor 0 5 0 2 4\n"
        "element lift 0 0 0 to 0 4 0\n"
        "path loop\n  point 0 0 0\n  point 3 0 0\nend\n"
        "element fox 0 0 0 path loop\n";
    LevelData level;
    std::string error;
    ASSERT_TRUE(CompileLevelSource(source, catalog, level, error)) << error;
    ASSERT_EQ(level.elements.size(), 3u + 9u + 4u + 2u);
    // Midpoint of the line from (0,0,0) to (4,0,2): (2,0,1).
    EXPECT_EQ(level.elements[1].start, (Point3{2, 0, 1}));
    // Last grid element at the far corner (2, 1, 2), with the grid's turn applied to every element
    // it makes.
    EXPECT_EQ(level.elements[11].start, (Point3{2, 1, 2}));
    EXPECT_EQ(level.elements[11].quarterTurns, 3);
    EXPECT_NEAR(level.elements[13].start.x, 2.0f, 1e-5f);  // second ring element, a quarter round
    EXPECT_EQ(level.elements[16].second, (Point3{0, 4, 0}));
    // The fox names the first and only path, "loop", which gets slot 0; the lift follows no path
    // and keeps -1.
    EXPECT_EQ(level.elements[17].pathSlot, 0);
    EXPECT_EQ(level.elements[16].pathSlot, -1);

    LevelData back;
    // Writing and reading back keeps the path with both of its points and every element.
    ASSERT_TRUE(ReadLevelFile(WriteLevelFile(level), back, error)) << error;
    ASSERT_EQ(back.paths.size(), 1u);
    EXPECT_EQ(back.paths[0].points.size(), 2u);
    EXPECT_EQ(back.elements.size(), level.elements.size());
    EXPECT_EQ(back.elements[17].start, level.elements[17].start);
}

// Faults found while reading a statement carry its line number. Faults found only after the whole
// source is read (an unknown path name, a path nobody follows, a missing end) carry none.
TEST_F(LevelCompiler, SourceFaultsAreRefusedWithTheirLine) {
    const struct {
        const char* source;
        const char* error;
    } cases[] = {
        {"element rock 0 0 0\n", "line 1: unknown element type rock"},
        {"\nelement floor 0 0 0 turn 4\n", "line 2: turn outside 0..3"},
        {"element floor 0 0\n", "line 1: statement ends early"},
        {"element floor 0 0 x\n", "line 1: not a number: x"},
        {"element floor 0 0 0 to 1 1 1\n", "line 1: floor does not move"},
        {"element fox 0 0 0\n", "line 1: fox needs a path"},
        {"element floor 0 0 0 path a\n", "line 1: floor does not follow a path"},
        {"line fox 0 0 0 1 1 1 2\n", "line 1: fox follows a path: place it with element ... path NAME"},
        {"element fox 0 0 0 path a\n", "no path named a"},
        {"path a\n point 0 0 0\nend\n", "path a has no follower"},
        {"path a\nend\n", "line 2: path without points"},
        {"path a\n point 0 0 0\n", "path without end"},
        {"grid floor 0 0 0 1 1 0\n", "line 1: grid step must be above 0"},
        {"teleport 0 0 0\n", "line 1: unknown statement teleport"},
        {"element floor 0 0 0 spin\n", "line 1: unknown option spin"},
    };
    for (const auto& c : cases) {
        LevelData level;
        std::string error;
        EXPECT_FALSE(CompileLevelSource(c.source, catalog, level, error)) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
    }
}

// The limit is 6000 elements. A 0..99 by 0..60 grid with step 1 is 100 × 61 = 6100. Tiny steps
// over huge ranges must be refused too, not overflow or loop. A ring with 6001 elements is one
// over.
TEST_F(LevelCompiler, MoreThanTheTableHoldsIsRefused) {
    LevelData level;
    std::string error;
    // The same `level` and `error` are reused; each case must still set the error again.
    for (const char* source :
         {"grid floor 0 0 0 99 60 1\n", "grid floor 0 0 0 1e30 1e30 0.001\n", "ring floor 0 0 0 1 6001\n"}) {
        EXPECT_FALSE(CompileLevelSource(source, catalog, level, error)) << source;
        EXPECT_EQ(error, "line 1: more than 6000 elements") << source;
    }
}

TEST(ElementCatalogFaults, WhatTheGameWouldStopAtIsRefused) {
    const std::string good = "ELEMENT \"a\"\n FILE \"a.x\"\n TYPE DECO\n";
    const struct {
        std::string source;
        const char* error;
    } cases[] = {
        {good + "ELEMENT \"b\"\n FILE \"b.x\"\n", "type \"b\" (line 4) has no TYPE line"},
        {good + "ELEMENT \"b\"\n FILE \"b.png\"\n TYPE DECO\n", "type \"b\" (line 4) has no .x or .ani model FILE"},
        {good + " TYPE FLOOR\n", "line 4: unknown TYPE word FLOOR"},
        {good + " RADUIS 1\n", "line 4: unknown keyword RADUIS"},
        {good + " CHILD \"c\"\n", "line 4: CHILD \"c\" names no earlier type"},
        {good + " MISC 4 1\n", "line 4: MISC index outside 0..3"},
        {good + " SOUND 3 1 1\n", "line 4: SOUND event outside 0..2"},
        {good + " / RADIUS 1\n", "line 4: reading stops early here"},
        {" FILE \"a.x\"\n" + good, "line 1: keyword before the first ELEMENT"},
    };
    for (const auto& c : cases) {
        std::string error;
        bool loaded = true;
        LoadCatalog(c.source, error, loaded);
        EXPECT_FALSE(loaded) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
    }
}

TEST(ElementCatalogFaults, ThreeHundredTypesLoadAndOneMoreIsRefused) {
    std::string source;
    // One type per line, so the n-th type starts on line n.
    for (int i = 0; i < 300; ++i) source += "ELEMENT \"t" + std::to_string(i) + "\" FILE \"t.x\" TYPE DECO\n";
    std::string error;
    bool loaded = false;
    EXPECT_EQ(LoadCatalog(source, error, loaded).Types().size(), 300u);
    EXPECT_TRUE(loaded) << error;
    LoadCatalog(source + "ELEMENT \"last\"\n", error, loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(error, "line 301: more than 300 types");
}

TEST(LevelFileReader, ShortOrOverlongFilesAreRefused) {
    LevelData level;
    level.elements.push_back(LevelElement{});
    level.paths.push_back(LevelPath{0, {Point3{}, Point3{1, 2, 3}}});
    const std::vector<uint8_t> bytes = WriteLevelFile(level);
    std::string error;
    LevelData back;
    // Every cut short of the full length, from zero bytes up, must be refused, so the reader
    // checks the remaining length before each field.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_FALSE(
            ReadLevelFile(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)), back, error))
            << cut;
    }
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(ReadLevelFile(longer, back, error));
    // A trailing byte is also refused, so a file must end exactly after its last path.
    EXPECT_EQ(error, "1 bytes after the last path");
    std::vector<uint8_t> huge = bytes;
    // The first two bytes form part of the leading element count, as the error shows; the reader
    // must refuse the count rather than read that many records past the end.
    huge[0] = 0xFF;
    huge[1] = 0xFF;
    EXPECT_FALSE(ReadLevelFile(huge, back, error));
    EXPECT_EQ(error, "bad element count");
}

}  // namespace
