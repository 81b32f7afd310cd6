// Any bytes as "score.dat": the table reads them or replaces them by the default table; either
// way the file on disk afterwards is a valid table that reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/app/highscore_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen("fuzz_score.dat", "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    const cHIGHSCORE_TABLE table("fuzz_score.dat");
    const cHIGHSCORE_TABLE again("fuzz_score.dat");
    for (int i = 0; i < cHIGHSCORE_TABLE::ENTRY_COUNT; ++i) {
        if (table.GetScore(i) != again.GetScore(i)) std::abort();
    }
    std::remove("fuzz_score.dat.bad");
    return 0;
}
