/*
 * Keeps the ten-entry score table and its flags in memory and converts them to and from the fixed
 * 684-byte file image. The constructor starts from defaults, reads one byte more than the file
 * size so an overlong file fails Decode, and on rejection renames the file to .bad and saves
 * defaults. Save writes a .tmp file and renames it over the target. Insert keeps the entries in
 * descending order when they start that way, which GetRank relies on.
 */
#include "game/app/highscore_table.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/base/crc32.h"
#include "foundation/base/errors.h"
#include "game/app/game_constants.h"
#include "platform/system/path.h"

namespace {

constexpr int ENTRY_BYTES = cHIGHSCORE_TABLE::ENTRY_COUNT * 28;  // 280
constexpr int FLAG_BYTES = cHIGHSCORE_TABLE::FLAG_COUNT * 4;     // 400
// Lowest default score; each entry above it adds half of the one below, using integer division.
constexpr int BOTTOM_SCORE = 7500;

const char* const DEFAULT_NAMES[cHIGHSCORE_TABLE::ENTRY_COUNT] = {
    "*TAMSEL R.*", "*CARROT*",   DEFAULT_SCORE_NAME_2, "*EASTERFUN*",        "*MR.CROW*",
    "*VUVUZUR*",   "*HEDGEHOG*", DEFAULT_SCORE_NAME_7, DEFAULT_SCORE_NAME_8, DEFAULT_SCORE_NAME_9,
};

void PutLe32(uint8_t* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

uint32_t GetLe32(const uint8_t* in) {
    // in[3] is widened before the 24-bit shift so a high byte of 128 or more does not overflow
    // int.
    return in[0] | (in[1] << 8) | (in[2] << 16) | (static_cast<uint32_t>(in[3]) << 24);
}

// Two CRCs with different start values are XORed, one over the masked entry bytes as stored and
// one over the flags, so both Encode and Decode compute it straight from the file image.
uint32_t CheckWord(const uint8_t* maskedEntries, const uint8_t* flagBytes) {
    return Crc32(SCORE_FILE_CRC_START_ENTRIES, maskedEntries, ENTRY_BYTES) ^
           Crc32(SCORE_FILE_CRC_START_FLAGS, flagBytes, FLAG_BYTES);
}

std::string DiskPath(const char* fileName) {
    std::string path;
    // An unresolved path becomes empty, which ReadDiskFile and Save treat as failure.
    return platform::ResolveDataPath(fileName, path) ? path : std::string();
}

// Up to size bytes of the disk file; the count read, -1 when it cannot be opened.
int ReadDiskFile(const std::string& path, uint8_t* buffer, int size) {
    FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return -1;
    }
    const size_t count = std::fread(buffer, 1, static_cast<size_t>(size), file);
    std::fclose(file);
    return static_cast<int>(count);
}

}  // namespace

cHIGHSCORE_TABLE::cHIGHSCORE_TABLE(const char* fileName) {
    SetDefaults();
    const std::string path = DiskPath(fileName);
    // One spare byte: a file longer than 684 bytes reads 685 and fails Decode's size test.
    uint8_t bytes[FILE_SIZE + 1];
    const int count = ReadDiskFile(path, bytes, sizeof bytes);
    // A count of -1 means the file could not be opened: nothing is renamed, and defaults are
    // simply saved.
    if (count >= 0 && Decode(bytes, count)) {
        return;
    }
    if (count >= 0) {
        LogToFile("score table rejected; kept as .bad and replaced by the default table");
        std::rename(path.c_str(), (path + ".bad").c_str());
    }
    SetDefaults();
    Save(fileName);
}

void cHIGHSCORE_TABLE::SetDefaults() {
    std::memset(entries, 0, sizeof entries);
    std::memset(flags, 0, sizeof flags);
    int score = BOTTOM_SCORE;
    // Filled from the bottom up: 7500, 11250, 16875, 25312 and so on.
    for (int i = ENTRY_COUNT - 1; i >= 0; --i) {
        entries[i].score = score;
        score += score / 2;
        // Each name is copied one char per unit and cut at 12; the unused units stay 0 from the
        // memset.
        for (int c = 0; c < NAME_UNITS && DEFAULT_NAMES[i][c] != 0; ++c) {
            entries[i].name[c] = static_cast<unsigned char>(DEFAULT_NAMES[i][c]);
        }
    }
    // Flags 0 and 6 start set.
    flags[0] = 1;
    flags[6] = 1;
}

void cHIGHSCORE_TABLE::Encode(uint8_t out[FILE_SIZE]) const {
    for (int i = 0; i < ENTRY_COUNT; ++i) {
        uint8_t* entry = out + 28 * i;
        PutLe32(entry, static_cast<uint32_t>(entries[i].score));
        for (int c = 0; c < NAME_UNITS; ++c) {
            // Each name unit is stored as two little-endian bytes after the 4-byte score, giving 4
            // + 24 = 28 bytes.
            entry[4 + 2 * c] = static_cast<uint8_t>(entries[i].name[c]);
            entry[5 + 2 * c] = static_cast<uint8_t>(entries[i].name[c] >> 8);
        }
    }
    // Only the 280 entry bytes are masked; the flags and the check word are stored plain.
    for (int b = 0; b < ENTRY_BYTES; ++b) {
        out[b] ^= SCORE_FILE_MASK;
    }
    for (int i = 0; i < FLAG_COUNT; ++i) {
        PutLe32(out + ENTRY_BYTES + 4 * i, static_cast<uint32_t>(flags[i]));
    }
    // Computed over out after masking, which is what Decode reads back.
    PutLe32(out + ENTRY_BYTES + FLAG_BYTES, CheckWord(out, out + ENTRY_BYTES));
}

bool cHIGHSCORE_TABLE::Decode(const uint8_t* bytes, int size) {
    // Size and check word are both tested before any field changes, so a rejected image leaves the
    // table as it was.
    if (size != FILE_SIZE || GetLe32(bytes + ENTRY_BYTES + FLAG_BYTES) != CheckWord(bytes, bytes + ENTRY_BYTES)) {
        return false;
    }
    for (int i = 0; i < ENTRY_COUNT; ++i) {
        uint8_t entry[28];
        for (int b = 0; b < 28; ++b) {
            // Unmasks into a local copy, so the input bytes are not changed.
            entry[b] = bytes[28 * i + b] ^ SCORE_FILE_MASK;
        }
        entries[i].score = static_cast<int32_t>(GetLe32(entry));
        for (int c = 0; c < NAME_UNITS; ++c) {
            entries[i].name[c] = static_cast<char16_t>(entry[4 + 2 * c] | (entry[5 + 2 * c] << 8));
        }
    }
    for (int i = 0; i < FLAG_COUNT; ++i) {
        flags[i] = static_cast<int32_t>(GetLe32(bytes + ENTRY_BYTES + 4 * i));
    }
    return true;
}

bool cHIGHSCORE_TABLE::Save(const char* fileName) const {
    const std::string path = DiskPath(fileName);
    if (path.empty()) {
        return false;
    }
    uint8_t bytes[FILE_SIZE];
    Encode(bytes);
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        ErrorBox("", 0, "Opening file '%s'", fileName);
        return false;
    }
    const bool written = std::fwrite(bytes, 1, FILE_SIZE, file) == FILE_SIZE;
    const bool closed = std::fclose(file) == 0;
    // On any write, close or rename failure the temporary file is removed, and the file at path is
    // not replaced.
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        ErrorBox("", 0, "Writing file '%s' failed", fileName);
        return false;
    }
    return true;
}

int cHIGHSCORE_TABLE::GetRank(int score) const {
    for (int i = 0; i < ENTRY_COUNT; ++i) {
        // The first entry strictly below wins, so a tie ranks under the existing score: with 7500
        // at the bottom, 7500 gives -1 and 7501 gives 9.
        if (entries[i].score < score) {
            return i;
        }
    }
    return -1;
}

int cHIGHSCORE_TABLE::Insert(int score) {
    const int rank = GetRank(score);
    if (rank < 0) {
        return -1;
    }
    // Moves the entries from rank onward down by one; the last one drops off.
    for (int i = ENTRY_COUNT - 1; i > rank; --i) {
        entries[i] = entries[i - 1];
    }
    // The name is zeroed, waiting for SetName.
    entries[rank] = sHIGHSCORE_ENTRY{score, {}};
    return rank;
}

void cHIGHSCORE_TABLE::SetName(int i, const char16_t* name) {
    if (i < 0 || i >= ENTRY_COUNT) {
        return;
    }
    std::memset(entries[i].name, 0, sizeof entries[i].name);
    // A null name leaves the entry empty.
    for (int c = 0; name != nullptr && c < NAME_UNITS && name[c] != 0; ++c) {
        entries[i].name[c] = name[c];
    }
}

void cHIGHSCORE_TABLE::GetName(int i, char16_t out[NAME_UNITS + 1]) const {
    std::memset(out, 0, sizeof(char16_t) * (NAME_UNITS + 1));
    if (i >= 0 && i < ENTRY_COUNT) {
        // Copies all 12 units; out[12] stays 0 from the memset, which terminates a full-length
        // name.
        std::memcpy(out, entries[i].name, sizeof entries[i].name);
    }
}

int cHIGHSCORE_TABLE::GetScore(int i) const { return i >= 0 && i < ENTRY_COUNT ? entries[i].score : 0; }

int cHIGHSCORE_TABLE::GetFlag(int i) const { return i >= 0 && i < FLAG_COUNT ? flags[i] : 0; }

void cHIGHSCORE_TABLE::SetFlag(int i, int value) {
    if (i >= 0 && i < FLAG_COUNT) {
        flags[i] = value;
    }
}
