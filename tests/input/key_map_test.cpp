/*
 * Tests the key-to-character table. It checks the built-in table and its shifted characters, the
 * German layout, and the instance pointer a map registers for as long as it lives. A shift of 0
 * gives the plain character and 1 the shifted one.
 */
#include <gtest/gtest.h>

#include "foundation/app/input_codes.h"
#include "foundation/app/key_map.h"

namespace {

// One lookup and its expected outcome; character is compared only when found is true.
struct sCharCase {
    int key;
    int shift;
    bool found;
    char16_t character;
};

void ExpectChars(const cLomar_KEY_MAP& map, std::initializer_list<sCharCase> cases) {
    for (const sCharCase& entry : cases) {
        // Starts at 0 and is read only for hits, so what GetChar leaves in it on a miss is never
        // checked.
        char16_t character = 0;
        EXPECT_EQ(map.GetChar(entry.key, &character, entry.shift), entry.found) << entry.key << "/" << entry.shift;
        if (entry.found) {
            EXPECT_EQ(character, entry.character) << entry.key << "/" << entry.shift;
        }
    }
}

// The default layout holds 66 entries; both space and shifted '0' are expected to have no
// character.
TEST(KeyMapTest, BuiltInTable) {
    cLomar_KEY_MAP map(cLomar_KEY_MAP::LAYOUT_DEFAULT);
    EXPECT_EQ(map.GetCount(), 66);
    // Constructing a map makes it the instance GetInstance returns.
    EXPECT_EQ(cLomar_KEY_MAP::GetInstance(), &map);
    ExpectChars(map, {{KEY_0, 0, true, u'0'},
                      {KEY_9, 0, true, u'9'},
                      {KEY_A, 0, true, u'a'},
                      {KEY_Z, 1, true, u'Z'},
                      {KEY_PERIOD, 0, true, u'.'},
                      {KEY_PERIOD, 1, true, u':'},
                      {KEY_COMMA, 0, true, u','},
                      {KEY_COMMA, 1, true, u';'},
                      {KEY_SPACE, 0, false, 0},
                      {KEY_0, 1, false, 0}});
}

TEST(KeyMapTest, GermanLayoutSwapsYAndZ) {
    cLomar_KEY_MAP map(cLomar_KEY_MAP::LAYOUT_GERMAN);
    // Both cases of Y and Z trade places; SetLayout on the same map switches back without building
    // a new one.
    ExpectChars(map, {{KEY_Z, 0, true, u'y'}, {KEY_Z, 1, true, u'Y'}, {KEY_Y, 0, true, u'z'}, {KEY_Y, 1, true, u'Z'}});
    map.SetLayout(cLomar_KEY_MAP::LAYOUT_DEFAULT);
    ExpectChars(map, {{KEY_Z, 0, true, u'z'}, {KEY_Y, 1, true, u'Y'}});
    map.SetLayout(7);  // any other layout keeps the built-in table
    ExpectChars(map, {{KEY_Z, 0, true, u'z'}});
}

TEST(KeyMapTest, DestructionClearsTheInstance) {
    { cLomar_KEY_MAP map(0); }
    // Once the block's map is destroyed, the instance reads null rather than pointing at the dead
    // map.
    EXPECT_EQ(cLomar_KEY_MAP::GetInstance(), nullptr);
}

}  // namespace
