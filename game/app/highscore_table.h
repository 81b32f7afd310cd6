#pragma once
// The ten best scores with their names and 100 flags (0..6: the unlocked worlds), kept in
// "score.dat" (684 bytes, little-endian):
//   0    280  the ten entries (int32 score, 12 UTF-16 name units padded with 0), each byte XOR
//             SCORE_FILE_MASK
//   280  400  the 100 int32 flags
//   680  4    check word: Crc32(start A, the 280 stored bytes) XOR Crc32(start B, the flag bytes)
// The file is read from disk only (never from the data package) and written through a
// temporary file that replaces it once complete.
#include <cstdint>

struct sHIGHSCORE_ENTRY {
    int32_t score;
    char16_t name[12];  // not terminated when all 12 units are used
};
static_assert(sizeof(sHIGHSCORE_ENTRY) == 28);

class cHIGHSCORE_TABLE {
public:
    static constexpr int ENTRY_COUNT = 10;
    static constexpr int FLAG_COUNT = 100;
    static constexpr int NAME_UNITS = 12;
    static constexpr int FILE_SIZE = 684;

    // Loads the file; a missing, short or altered one is replaced by the default table, which is
    // written at once. A rejected file is first kept as "<fileName>.bad".
    explicit cHIGHSCORE_TABLE(const char* fileName);

    // True when the file was written whole.
    bool Save(const char* fileName) const;
    // The position the score takes (an equal score goes below), or -1; the entry's name is empty.
    int Insert(int score);
    int GetRank(int score) const;  // the same search without change
    // At most 12 units of name into entry i (padded with 0); nothing for i outside 0..9.
    void SetName(int i, const char16_t* name);
    // Entry i's name as a terminated copy in out (13 units); empty for i outside 0..9.
    void GetName(int i, char16_t out[NAME_UNITS + 1]) const;
    int GetScore(int i) const;  // 0 for i outside 0..9
    int GetFlag(int i) const;   // 0 for i outside 0..99
    void SetFlag(int i, int value);

    // The file image of the table (684 bytes); and the reverse, false when the check fails.
    void Encode(uint8_t out[FILE_SIZE]) const;
    bool Decode(const uint8_t* bytes, int size);
    void SetDefaults();

private:
    sHIGHSCORE_ENTRY entries[ENTRY_COUNT];
    int32_t flags[FLAG_COUNT];
};
