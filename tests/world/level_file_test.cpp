// Level files in both forms, byte for byte, paths, and files that are damaged or cut short.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/base/package.h"
#include "foundation/base/package_writer.h"
#include "game/world/level.h"
#include "tests/world/world_fixture.h"

namespace {

using world_test::Element;
using world_test::ReadFile;
using world_test::WriteFile;

// Indices into the type table in the order SetUp loads the elements: Block 0, Lift 1, Stone 2,
// Follower 3, the long name 4.
constexpr int BLOCK = 0, STONE = 2, FOLLOWER = 3;
// Fills the 32-byte name field with no zero left after it, so a reader must stop matching at the
// field's width.
const char LONG_NAME[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";  // exactly 32 characters

// Little-endian file image builder.
struct sIMAGE {
    std::string bytes;
    sIMAGE& Int(int32_t v) {
        // Low byte first; for example Int(1) gives 01 00 00 00 and Int(-1) gives FF FF FF FF.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(uint32_t(v) >> (8 * i)));
        return *this;
    }
    sIMAGE& Short(uint16_t v) {
        bytes.push_back(static_cast<char>(v & 0xFF));
        bytes.push_back(static_cast<char>(v >> 8));
        return *this;
    }
    sIMAGE& Float(float f) {
        int32_t bits;
        // Copies the float's raw bits so the file holds its exact IEEE value.
        std::memcpy(&bits, &f, 4);
        return Int(bits);
    }
    sIMAGE& Vector(float x, float y, float z) { return Float(x).Float(y).Float(z); }
    sIMAGE& Name(const std::string& name) {
        // A zero-filled 32-byte field with the name at its start, as the name form stores type
        // names.
        std::string field(32, '\0');
        field.replace(0, name.size(), name);
        bytes += field;
        return *this;
    }
    // One index-form record: type, start = second = at, quarter turns, path slot.
    sIMAGE& Record(int type, float x, float y, float z, int turns = 0, int slot = -1) {
        // 36 bytes: 4 for the type, 12 each for the two positions, 4 for the turns and 4 for the
        // path slot.
        return Int(type).Vector(x, y, z).Vector(x, y, z).Int(turns).Int(slot);
    }
};

class LevelFiles : public world_test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        level = std::make_unique<cLEVEL>();
        // Element text is loaded in this order, which fixes the constants above.
        LoadLevelTypes(*level, Element("Block", "gfx\\box.x", "TYPE PLATTFORM RADIUS 1") +
                                   Element("Lift", "gfx\\box.x", "TYPE ELEVATOR") +
                                   Element("Stone", "gfx\\box.x", "TYPE DECO") +
                                   Element("Follower", "gfx\\walker.ani", "TYPE ENEMY_WL SPEED 1") +
                                   Element(LONG_NAME, "gfx\\box.x", ""));
    }
    void TearDown() override {
        level.reset();
        WorldTest::TearDown();
    }
    // The default ".lvl" name makes the reader expect the index form.
    bool Read(const sIMAGE& image, const char* name = "test.lvl") {
        return level->ReadLevelImage(reinterpret_cast<const uint8_t*>(image.bytes.data()), image.bytes.size(), name);
    }
    std::unique_ptr<cLEVEL> level;
};

TEST_F(LevelFiles, BothFormsAreByteExact) {
    level->SetCurrentType(STONE);
    level->AddInstance({1, 2, 3}, 1);
    ASSERT_TRUE(level->SaveLevelFile("one.lvl"));
    // A name ending in ".dat" is written in the name form even with ".LVL" inside it, while
    // "TWO.LVL" below shows the ".lvl" check ignores case.
    ASSERT_TRUE(level->SaveLevelFile("ONE.LVL.dat"));
    ASSERT_TRUE(level->SaveLevelFile("TWO.LVL"));
    // 4 for the count, 36 for one record, and 4 for a path count of zero give 44 bytes.
    const std::string indexForm = sIMAGE().Int(1).Record(STONE, 1, 2, 3, 1).Int(0).bytes;
    // 4 for the count, 32 for the name, 24 for two positions, 4 each for the turns and slot, and 4
    // for the path count give 72 bytes.
    const std::string nameForm =
        sIMAGE().Int(1).Name("Stone").Vector(1, 2, 3).Vector(1, 2, 3).Int(1).Int(-1).Int(0).bytes;
    ASSERT_EQ(indexForm.size(), 44u);
    ASSERT_EQ(nameForm.size(), 72u);
    EXPECT_EQ(ReadFile("one.lvl"), indexForm);
    EXPECT_EQ(ReadFile("ONE.LVL.dat"), nameForm);
    EXPECT_EQ(ReadFile("TWO.LVL"), indexForm);
    // Saving goes through a ".tmp" file that must be gone afterwards.
    EXPECT_FALSE(std::filesystem::exists("one.lvl.tmp"));
    for (const char* name : {"one.lvl", "ONE.LVL.dat"}) {
        level->ClearSelection();
        ASSERT_TRUE(level->LoadLevelFile(name)) << name;
        ASSERT_EQ(level->GetInstanceCount(), 1u) << name;
        const sELEMENT_INSTANCE& e = level->GetInstance(0);
        EXPECT_EQ(e.type, &level->GetType(STONE)) << name;
        EXPECT_EQ(e.quarterTurns, 1) << name;
        EXPECT_EQ(e.startPosition.z, 3.0f) << name;
    }
}

TEST_F(LevelFiles, SaveAndLoadKeepInstancesAndPathSlots) {
    level->SetCurrentType(BLOCK);
    level->AddInstance({0, 0, 0}, 0);
    level->SetCurrentType(FOLLOWER);
    const int follower = level->AddInstance({0, 0, 0}, 3);
    // Eight paths take slots 0 to 7; freeing six of them leaves slots 3 and 7 allocated.
    for (int i = 0; i < 8; ++i) level->AllocatePath();
    for (int slot : {0, 1, 2, 4, 5, 6}) level->FreePath(slot);
    level->GetInstance(follower).pathSlot = 7;
    level->GetInstance(follower).secondPosition = {4, 0, 0};
    level->GetPath(7)->AddPoint({0, 0, 0});
    level->GetPath(7)->AddPoint({4, 0, 0});
    for (const char* name : {"round.lvl", "round.dat"}) {
        ASSERT_TRUE(level->SaveLevelFile(name));
        cLEVEL copy;
        // The copy loads the same element text, so the saved type indices and names resolve to the
        // same types.
        LoadLevelTypes(copy, ReadFile("data/elements.txt"));
        ASSERT_TRUE(copy.LoadLevelFile(name)) << name;
        ASSERT_EQ(copy.GetInstanceCount(), 2u) << name;
        EXPECT_EQ(copy.GetInstance(1).pathSlot, 7) << name;
        EXPECT_EQ(copy.GetInstance(1).secondPosition.x, 4.0f) << name;
        EXPECT_EQ(copy.GetInstance(0).pathSlot, -1) << name;
        ASSERT_NE(copy.GetPath(3), nullptr) << name;  // allocated but empty: kept
        EXPECT_EQ(copy.GetPath(3)->GetCount(), 0) << name;
        EXPECT_EQ(copy.GetPath(7)->GetCount(), 2) << name;
        // A slot that was freed is still absent after the round trip.
        EXPECT_EQ(copy.GetPath(0), nullptr) << name;
    }
}

TEST_F(LevelFiles, PathsAreClosedLoops) {
    sPATH path;
    cLomar_VECTOR3 next;
    path.GetNextPoint({1, 1, 1}, next);
    // An empty path gives the origin as its next point.
    EXPECT_EQ(next.x + next.y + next.z, 0.0f);  // empty: the origin
    path.AddPoint({1, 0, 0});
    path.AddPoint({2, 0, 0});
    path.AddPoint({3, 0, 0});
    // From the last point the next is the first, so the path loops.
    path.GetNextPoint({3, 0, 0}, next);
    EXPECT_EQ(next.x, 1.0f);
    // A position that is not on the path also leads to the first point.
    path.GetNextPoint({9, 0, 0}, next);
    EXPECT_EQ(next.x, 1.0f);
    path.GetNextPoint({1, 0, 0}, next);
    EXPECT_EQ(next.x, 2.0f);
    sPATH same;
    // Three equal points: the asserts below show the second and third are stored 0.0001 higher in
    // y than the first.
    same.AddPoint({5, 5, 5});
    same.AddPoint({5, 5, 5});
    same.AddPoint({5, 5, 5});
    cLomar_VECTOR3 second, third;
    same.GetPoint(1, second);
    same.GetPoint(2, third);
    EXPECT_EQ(second.y, 5.0f + 0.0001f);
    EXPECT_EQ(third.y, second.y);
    // Index 3 equals the count, so there is no such point.
    EXPECT_FALSE(same.GetPoint(3, third));
    // Translate moves every point, and removing the last leaves two, the first now at x 6.
    same.Translate({1, 0, 0});
    same.RemoveLastPoint();
    EXPECT_EQ(same.GetCount(), 2);
    same.GetPoint(0, second);
    EXPECT_EQ(second.x, 6.0f);
}

TEST_F(LevelFiles, PathSlotRulesWhenReading) {
    sIMAGE image;
    // Three followers pointing at slots 5, 9 and 600.
    image.Int(3).Record(FOLLOWER, 0, 0, 0, 0, 5).Record(FOLLOWER, 1, 0, 0, 0, 9).Record(FOLLOWER, 2, 0, 0, 0, 600);
    // Four path entries follow, each a slot, a point count as 16 bits, then that many points.
    image.Int(4);
    image.Int(600).Short(1).Vector(1, 1, 1);  // slot out of range: dropped
    image.Int(5).Short(1).Vector(1, 0, 0);
    image.Int(5).Short(2).Vector(2, 0, 0).Vector(3, 0, 0);  // repeated slot: the later path
    // A slot of -1 with no points, which must not create a path.
    image.Int(-1).Short(0);
    ASSERT_TRUE(Read(image));
    ASSERT_EQ(level->GetInstanceCount(), 3u);
    EXPECT_EQ(level->GetInstance(0).pathSlot, 5);
    EXPECT_EQ(level->GetInstance(1).pathSlot, -1);  // no path in that slot: stands still
    // Slot 600 lies outside the table, so the follower gets no path.
    EXPECT_EQ(level->GetInstance(2).pathSlot, -1);
    ASSERT_NE(level->GetPath(5), nullptr);
    EXPECT_EQ(level->GetPath(5)->GetCount(), 2);
    EXPECT_EQ(level->GetPath(-1), nullptr);
    EXPECT_EQ(level->GetPath(500), nullptr);
    level->FreePath(500);  // nothing
    level->ResetInstances();
    // After one frame the follower without a path keeps its second position at its own x of 1,
    // while follower 0, not standing on a point of path 5, heads for that path's first point at x
    // 2.
    level->Update(0.05f, LEVEL_MODE_PLAY, {50, 0, 0});
    EXPECT_EQ(level->GetInstance(1).secondPosition.x, 1.0f);
    EXPECT_EQ(level->GetInstance(0).secondPosition.x, 2.0f);
}

// One damaged image with its label, the instances it should yield, whether the read should report
// success, and how many message boxes it should raise.
struct sDAMAGED_CASE {
    const char* what;
    sIMAGE image;
    uint32_t instances;
    bool complete;
    size_t boxes;
};

TEST_F(LevelFiles, DamagedFilesReadWhatTheyHold) {
    // Types 7 and -2 are dropped with one box, leaving the block; an overlarge count or a cut
    // record keeps the records that are whole and reports failure; a negative count reads as none;
    // 40000 announced points with only one present fails with one box; an empty image fails
    // silently; seven quarter turns read without a box.
    const sDAMAGED_CASE cases[] = {
        {"type indices outside the table",
         sIMAGE().Int(3).Record(7, 0, 0, 0).Record(BLOCK, 0, 0, 0).Record(-2, 0, 0, 0).Int(0), 1, true, 1},
        {"count far beyond the records", sIMAGE().Int(1000000000).Record(BLOCK, 0, 0, 0), 1, false, 1},
        {"record cut short", sIMAGE().Int(2).Record(BLOCK, 0, 0, 0).Int(BLOCK).Float(1), 1, false, 1},
        {"negative count", sIMAGE().Int(-5).Int(0), 0, true, 0},
        {"path points cut short", sIMAGE().Int(0).Int(1).Int(3).Short(40000).Vector(1, 2, 3), 0, false, 1},
        {"empty", sIMAGE(), 0, false, 0},
        {"quarter turns normalised", sIMAGE().Int(1).Record(BLOCK, 0, 0, 0, 7).Int(0), 1, true, 0},
    };
    for (const sDAMAGED_CASE& c : cases) {
        // Boxes are cleared per case so each count belongs to that image alone.
        boxes.Clear();
        EXPECT_EQ(Read(c.image), c.complete) << c.what;
        EXPECT_EQ(level->GetInstanceCount(), c.instances) << c.what;
        EXPECT_EQ(boxes.GetBoxes().size(), c.boxes) << c.what;
    }
    // The last case's instance is still loaded: seven quarter turns read as 7 mod 4 = 3.
    EXPECT_EQ(level->GetInstance(0).quarterTurns, 3);
}

TEST_F(LevelFiles, NameFormMatchesWholeFieldsAndDropsUnknownNames) {
    sIMAGE image;
    image.Int(3);
    // The long name fills all 32 bytes, so matching it must use the whole field.
    image.Name(LONG_NAME).Vector(0, 0, 0).Vector(0, 0, 0).Int(0).Int(-1);
    // An unknown name drops that record, so three records give two instances.
    image.Name("NoSuchType").Vector(0, 0, 0).Vector(0, 0, 0).Int(0).Int(-1);
    // "bLoCk" still resolves to Block, so names match regardless of case.
    image.Name("bLoCk").Vector(1, 0, 0).Vector(1, 0, 0).Int(0).Int(-1);
    image.Int(0);
    // An instance is selected before reading so the test can show that reading clears the
    // selection.
    level->Select(0, false);
    ASSERT_TRUE(Read(image, "mine.dat"));
    ASSERT_EQ(level->GetInstanceCount(), 2u);
    EXPECT_STREQ(level->GetInstance(0).type->name, LONG_NAME);
    EXPECT_EQ(level->GetInstance(1).type, &level->GetType(BLOCK));
    EXPECT_EQ(level->GetSelectionCount(), 0);  // loading clears the editor's selection
}

TEST_F(LevelFiles, SavingFailsCleanlyAndMissingFilesAreReported) {
    level->SetCurrentType(BLOCK);
    level->AddInstance({0, 0, 0}, 0);
    // A missing folder makes saving fail.
    EXPECT_FALSE(level->SaveLevelFile("no_such_folder/x.lvl"));
    WriteFile("kept.lvl", "old");
    // With a directory where the temporary file should go, saving must fail and leave the existing
    // file as it was.
    std::filesystem::create_directory("kept.lvl.tmp");  // the temporary file cannot be made
    EXPECT_FALSE(level->SaveLevelFile("kept.lvl"));
    EXPECT_EQ(ReadFile("kept.lvl"), "old");
    boxes.Clear();
    // Level 42 is looked up as "levels\042.lvl", zero-padded to three digits; the failure leaves
    // no instances and raises exactly one box naming that file.
    EXPECT_FALSE(level->LoadLevel(42));
    EXPECT_EQ(level->GetInstanceCount(), 0u);
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_NE(BoxTexts()[0].find("levels\\042.lvl"), std::string::npos);
}

TEST_F(LevelFiles, EditorFilesComeFromDiskFirstBuiltInLevelsFromThePackage) {
    const sIMAGE two = sIMAGE()
                           .Int(2)
                           .Name("Block")
                           .Vector(0, 0, 0)
                           .Vector(0, 0, 0)
                           .Int(0)
                           .Int(-1)
                           .Name("Block")
                           .Vector(2, 0, 0)
                           .Vector(2, 0, 0)
                           .Int(0)
                           .Int(-1)
                           .Int(0);
    // The package holds two-instance copies of "mine.dat" and "other.dat" and a three-instance
    // level 7, while the disk holds one-instance versions of "mine.dat" and level 7, so each count
    // shows where a file came from.
    const sIMAGE three = sIMAGE().Int(3).Record(BLOCK, 0, 0, 0).Record(BLOCK, 2, 0, 0).Record(BLOCK, 4, 0, 0).Int(0);
    std::vector<sLomar_PACKAGE_ITEM> items(3);
    items[0].name = "mine.dat";
    items[0].bytes.assign(two.bytes.begin(), two.bytes.end());
    items[1].name = "other.dat";
    items[1].bytes.assign(two.bytes.begin(), two.bytes.end());
    items[2].name = "levels\\007.lvl";
    items[2].bytes.assign(three.bytes.begin(), three.bytes.end());
    std::string error;
    ASSERT_TRUE(WritePackageFile("test.vrd", items, error)) << error;
    const std::string one = sIMAGE().Int(1).Record(BLOCK, 0, 0, 0).Int(0).bytes;
    WriteFile("levels/007.lvl", one);
    WriteFile("mine.dat", sIMAGE().Int(1).Name("Block").Vector(0, 0, 0).Vector(0, 0, 0).Int(0).Int(-1).Int(0).bytes);
    OpenPackage("test.vrd");
    ASSERT_NE(GetOpenPackage(), nullptr);
    EXPECT_TRUE(level->LoadLevelFile("mine.dat"));
    EXPECT_EQ(level->GetInstanceCount(), 1u);  // the editor's own file on disk
    EXPECT_TRUE(level->LoadLevelFile("other.dat"));
    EXPECT_EQ(level->GetInstanceCount(), 2u);  // none on disk: the package's
    EXPECT_TRUE(level->LoadLevel(7));
    EXPECT_EQ(level->GetInstanceCount(), 3u);  // built-in levels: the package first
    // Closed so later tests read from disk only.
    ClosePackage();
}

}  // namespace
