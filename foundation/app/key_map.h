#pragma once
#include <cstdint>

// One entry of the key-to-character table: an input code, its character and the shift state.
struct sLomar_KEY_CHAR {
    int32_t key;
    char16_t character;
    uint16_t shift;  // 0 or 1
};

// Characters of the keys for text entry. One instance, reached through GetInstance.
class cLomar_KEY_MAP {
public:
    static constexpr int LAYOUT_DEFAULT = 0;
    static constexpr int LAYOUT_GERMAN = 1;  // y and z swapped

    explicit cLomar_KEY_MAP(int layout);
    ~cLomar_KEY_MAP();
    static cLomar_KEY_MAP* GetInstance();

    // The built-in table, then the layout's changes (layout 1 swaps y and z).
    void SetLayout(int layout);
    void LoadDefaults();
    // Character of the first entry with the key and shift state; false when there is none.
    bool GetChar(int key, char16_t* character, int shift) const;
    // Replaces the character of the first entry with the key and shift state; nothing when none.
    void SetChar(int key, char16_t character, int shift);
    int GetCount() const { return count; }

private:
    uint16_t count = 0;
    sLomar_KEY_CHAR* entries = nullptr;
};
