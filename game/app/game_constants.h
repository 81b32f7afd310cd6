#pragma once
// The game's own constants that its stored files and the score server agree on. Each has one
// value wherever it is used; a file or record made with other values fails its check.
#include <cstdint>

// "score.dat": the two CRC start values of its check word and the byte that masks its entries.
constexpr uint32_t SCORE_FILE_CRC_START_ENTRIES = 0x6B3D92E5u;
constexpr uint32_t SCORE_FILE_CRC_START_FLAGS = 0x1F47C0A9u;
constexpr uint8_t SCORE_FILE_MASK = 0xA7;

// Check word of a world's stat record: this constant XOR the record's entries 1 to 9.
constexpr int32_t STAT_RECORD_CHECK = 0x2C5E81D3;

// The 15 spare bytes at the end of the score record: all this value.
constexpr uint8_t SCORE_RECORD_SPARE_BYTE = 0;

// Names of the default high-score table's entries 2, 7, 8 and 9 (the others are fixed).
constexpr const char* DEFAULT_SCORE_NAME_2 = "*MOSSWICK*";
constexpr const char* DEFAULT_SCORE_NAME_7 = "*PIPPA LUND*";
constexpr const char* DEFAULT_SCORE_NAME_8 = "*OLE BRANN*";
constexpr const char* DEFAULT_SCORE_NAME_9 = "*TILDA VOSS*";
