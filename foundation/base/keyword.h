#pragma once
#include <cstdint>

// Four-character code with the first character in the most significant byte, as the old
// multi-character literals: KeywordCode("reso") == 0x7265736F.
constexpr int32_t KeywordCode(const char (&text)[5]) {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8) |
                                static_cast<uint32_t>(static_cast<uint8_t>(text[3])));
}

constexpr int32_t KEYWORD_END = -1;  // code of the record that ends a keyword table

// One record of a static keyword table; a table ends with a record of code KEYWORD_END.
#pragma pack(push, 1)
struct sLomar_KEYWORD {
    int32_t code;
    char name[200];
};
#pragma pack(pop)

// Code of the first record whose name equals word without regard to (ASCII) case; -1 when none.
int32_t FindKeyword(const char* word, const sLomar_KEYWORD* table);
// Name of the first record with the code; null when none.
const char* GetKeywordName(int32_t code, const sLomar_KEYWORD* table);
