/*
 * Builds a constant table of 66 key-to-character entries while compiling, copies it into a heap
 * array owned by the one instance, and applies layout changes by rewriting characters in place.
 * The constructor makes itself the instance that GetInstance returns, and the destructor clears
 * that pointer only while it still names this object. SetLayout always reloads the defaults first,
 * so switching layouts never stacks one swap on another. GetChar and SetChar both scan linearly
 * for the first entry whose key and shift state match.
 */
#include "foundation/app/key_map.h"

#include <algorithm>

#include "foundation/app/input_codes.h"

namespace {

cLomar_KEY_MAP* keyMapInstance = nullptr;

// 10 digits, 26 small letters, 26 capitals and 4 punctuation entries make 66; the constructor must
// write exactly this many, or the constant evaluation fails to compile.
constexpr int BUILT_IN_COUNT = 66;

// Digits, small letters, capitals, then full stop, colon, comma, semicolon; ended by key -1.
struct sBuiltInTable {
    // The one extra slot holds the terminator with key -1.
    sLomar_KEY_CHAR entries[BUILT_IN_COUNT + 1] = {};

    constexpr sBuiltInTable() {
        int next = 0;
        for (int digit = 0; digit < 10; ++digit) {
            entries[next++] = {KEY_0 + digit, static_cast<char16_t>(u'0' + digit), 0};
        }
        for (int letter = 0; letter < 26; ++letter) {
            entries[next++] = {KEY_A + letter, static_cast<char16_t>(u'a' + letter), 0};
        }
        for (int letter = 0; letter < 26; ++letter) {
            entries[next++] = {KEY_A + letter, static_cast<char16_t>(u'A' + letter), 1};
        }
        entries[next++] = {KEY_PERIOD, u'.', 0};
        entries[next++] = {KEY_PERIOD, u':', 1};
        entries[next++] = {KEY_COMMA, u',', 0};
        entries[next++] = {KEY_COMMA, u';', 1};
        entries[next] = {-1, 0, 0};
    }
};

constexpr sBuiltInTable BUILT_IN;

// Counts up to the terminator, giving 66, so no real entry may use key -1.
int CountBuiltIn() {
    int count = 0;
    while (BUILT_IN.entries[count].key != -1) {
        ++count;
    }
    return count;
}

}  // namespace

cLomar_KEY_MAP::cLomar_KEY_MAP(int layout) {
    count = static_cast<uint16_t>(CountBuiltIn());
    entries = new sLomar_KEY_CHAR[count];
    keyMapInstance = this;
    SetLayout(layout);
}

cLomar_KEY_MAP::~cLomar_KEY_MAP() {
    delete[] entries;
    entries = nullptr;
    count = 0;
    if (keyMapInstance == this) {
        keyMapInstance = nullptr;
    }
}

cLomar_KEY_MAP* cLomar_KEY_MAP::GetInstance() { return keyMapInstance; }

// Copies only the counted entries, without the terminator, and overwrites any earlier SetChar
// changes.
void cLomar_KEY_MAP::LoadDefaults() { std::copy(BUILT_IN.entries, BUILT_IN.entries + count, entries); }

void cLomar_KEY_MAP::SetLayout(int layout) {
    LoadDefaults();
    if (layout == LAYOUT_GERMAN) {
        SetChar(KEY_Z, u'y', 0);
        SetChar(KEY_Z, u'Y', 1);
        SetChar(KEY_Y, u'z', 0);
        SetChar(KEY_Y, u'Z', 1);
    }
}

// On a miss, *character is left untouched.
bool cLomar_KEY_MAP::GetChar(int key, char16_t* character, int shift) const {
    for (int index = 0; index < count; ++index) {
        if (entries[index].key == key && entries[index].shift == shift) {
            *character = entries[index].character;
            return true;
        }
    }
    return false;
}

// For the German layout, KEY_Z with shift 0 gets 'y' and KEY_Y gets 'z'; the keys keep their own
// entries and only the characters move.
void cLomar_KEY_MAP::SetChar(int key, char16_t character, int shift) {
    for (int index = 0; index < count; ++index) {
        if (entries[index].key == key && entries[index].shift == shift) {
            entries[index].character = character;
            return;
        }
    }
}
