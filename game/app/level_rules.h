#pragma once
// The game's progression: worlds as runs of levels, time limits, scoring constants and the
// statistics records that the tally fills and the online upload sends.
#include <cstdint>

constexpr int WORLD_COUNT = 7;
constexpr int LEVEL_COUNT = 24;      // levels 0..23; 19 is never played
constexpr int BONUS_KIND_COUNT = 3;  // kinds 1..3, stored at indices 0..2
constexpr int FIRST_BONUS_LEVEL = 20;
constexpr int STAT_RECORD_TOTAL = 7;  // records 0..6 are the worlds
constexpr int STAT_RECORD_COUNT = 8;
constexpr int LIVES_BONUS_POINTS = 1000;  // per life left at the end of the game

// First level of world w (0..6); -1 outside.
int WorldStartLevel(int world);
// The world whose first level this is; -1 when none starts here.
int WorldStartingAt(int level);
// The stat record a level is tallied into: 6 from level 20, else the world containing it.
int StatRecordOfLevel(int level);
// Levels 18 and 23 end the game.
bool IsGameEndLevel(int level);
// Time limit in whole seconds (minutes x 60 truncated); 0 outside 0..23.
int TimeLimitSeconds(int level);
// Points per bonus of kind index 0..2 on a level, and per second left.
int PointsPerBonus(int level, int kindIndex);
int PointsPerSecond(int level);

// Ten int32 statistics of a world or of the whole game.
struct sSTAT_RECORD {
    enum : int {
        CHECK = 0,       // constant XOR entries 1..9 (world records only)
        TIME_LEFT = 1,   // seconds, summed
        TIME_LIMIT = 2,  // seconds, summed
        TIME_BONUS = 3,
        COMPLETE_KINDS = 4,  // bonus kinds collected completely
        LEVEL_POINTS = 5,
        COLLECTED = 6,  // + kind index 0..2
        LAST_LEVEL = 9,
        VALUE_COUNT = 10,
    };
    int32_t values[VALUE_COUNT];
};

// Sets the record's check word from its entries 1..9.
void SealStatRecord(sSTAT_RECORD& record);
