// Built-in levels turned into the editor's name form: each record's type index becomes the type's
// name in 32 zero-filled bytes, everything else is carried over byte for byte.
#include "tools/editorlevels/name_form.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "tools/levelc/level_data.h"

namespace {

// Type 0 is stone and type 1 the beetle, whose name is exactly 31 characters and so leaves one
// zero byte in its 32-byte field.
constexpr const char* ELEMENTS =
    "ELEMENT \"stone\"\n  FILE \"gfx\\stone.x\"\n  TYPE DECO\n"
    "ELEMENT \"a_beetle_whose_name_is_31_chars\"\n  FILE \"gfx\\beetle.x\"\n  TYPE ENEMY\n";

class NameForm : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories("data");
        std::ofstream("data/test_elements.txt") << ELEMENTS;
        std::string error;
        // The file is written with a forward slash but loaded with a backslash path, which the
        // catalog accepts.
        ASSERT_TRUE(catalog.Load("data\\test_elements.txt", error)) << error;
        ASSERT_EQ(catalog.Types().size(), 2u);
    }

    levelc::ElementCatalog catalog;
};

TEST_F(NameForm, RecordsNameTheirTypesAndKeepPositionsAndPaths) {
    levelc::LevelData level;
    // A record of type 1 is written first, so the beetle's name is expected at the first name
    // slot.
    level.elements.push_back({1, {1, 2, 3}, {4, 5, 6}, 3, 0});
    level.elements.push_back({0, {-1, 0.5f, 7}, {-1, 0.5f, 7}, 0, -1});
    level.paths.push_back({0, {{1, 2, 3}, {9, 8, 7}}});
    const std::vector<uint8_t> indexForm = levelc::WriteLevelFile(level);
    std::vector<uint8_t> nameForm;
    std::string error;
    ASSERT_TRUE(editorlevels::ToNameForm(indexForm, catalog, nameForm, error)) << error;

    // The single path with two 12-byte points takes 34 bytes in both forms, giving 4 + 128 + 34 =
    // 166 bytes in all.
    const size_t pathBytes = 4 + 4 + 2 + 2 * 12;
    ASSERT_EQ(nameForm.size(), 4 + 2 * 64 + pathBytes);
    EXPECT_EQ(std::memcmp(nameForm.data(), indexForm.data(), 4), 0) << "element count";
    // Names are zero-filled to 32 bytes, the longest a type can have (31 characters) included.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&nameForm[4]), 32),
              std::string("a_beetle_whose_name_is_31_chars") + std::string(1, '\0'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&nameForm[68]), 32),
              std::string("stone") + std::string(27, '\0'));
    for (size_t record = 0; record < 2; ++record) {
        // Index records are 36 bytes, a 4-byte type then 32 more; name records are 64, the 32-byte
        // name then those same 32 bytes.
        EXPECT_EQ(std::memcmp(&nameForm[4 + record * 64 + 32], &indexForm[4 + record * 36 + 4], 32), 0) << record;
    }
    // The path section follows the records unchanged.
    EXPECT_EQ(std::memcmp(&nameForm[4 + 2 * 64], &indexForm[4 + 2 * 36], pathBytes), 0);
}

TEST_F(NameForm, RefusesTypesOutsideTheCatalogAndBrokenFiles) {
    std::vector<uint8_t> nameForm;
    std::string error;
    // With two types in the catalog only 0 and 1 are valid; -1 and 2 both fall outside.
    for (const int32_t type : {-1, 2}) {
        levelc::LevelData level;
        level.elements.push_back({type, {}, {}, 0, -1});
        EXPECT_FALSE(editorlevels::ToNameForm(levelc::WriteLevelFile(level), catalog, nameForm, error)) << type;
        EXPECT_NE(error.find("outside the catalog"), std::string::npos) << error;
    }
    levelc::LevelData level;
    level.elements.push_back({0, {}, {}, 0, -1});
    std::vector<uint8_t> shortFile = levelc::WriteLevelFile(level);
    // Cutting 6 bytes from the end leaves a file shorter than its contents claim; the conversion
    // must fail and report why.
    shortFile.resize(shortFile.size() - 6);
    error.clear();
    EXPECT_FALSE(editorlevels::ToNameForm(shortFile, catalog, nameForm, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
