/*
 * Answers level questions from two fixed tables, the first level of each of the seven worlds and
 * each level's time limit in minutes. Scoring switches rules at FIRST_BONUS_LEVEL, and stat
 * records are sealed with an XOR check word.
 */
#include "game/app/level_rules.h"

#include "game/app/game_constants.h"

namespace {

constexpr int WORLD_START_LEVELS[WORLD_COUNT] = {0, 3, 7, 11, 13, 15, 20};
constexpr float TIME_LIMIT_MINUTES[LEVEL_COUNT] = {4, 5, 5.5f, 6,    6.5f, 6.5f, 6.5f, 7.5f, 8.5f, 9.5f, 10.5f, 9.5f,
                                                   9, 8, 7.5f, 6.5f, 8.5f, 12,   1,    0,    25,   25,   25,    0};

}  // namespace

int WorldStartLevel(int world) { return world >= 0 && world < WORLD_COUNT ? WORLD_START_LEVELS[world] : -1; }

int WorldStartingAt(int level) {
    for (int w = 0; w < WORLD_COUNT; ++w) {
        if (WORLD_START_LEVELS[w] == level) {
            return w;
        }
    }
    return -1;
}

int StatRecordOfLevel(int level) {
    if (level >= FIRST_BONUS_LEVEL) {
        return 6;
    }
    // Searches worlds 5 down to 1 for the last one starting at or before the level: level 12
    // passes 15 and 13 and stops at world 3, which starts at 11. World 6 is handled by the branch
    // above.
    for (int w = 5; w > 0; --w) {
        if (WORLD_START_LEVELS[w] <= level) {
            return w;
        }
    }
    return 0;
}

bool IsGameEndLevel(int level) { return level == 18 || level == 23; }

int TimeLimitSeconds(int level) {
    // 5.5 minutes gives 330 seconds; a 0 entry, such as level 19's, gives 0.
    return level >= 0 && level < LEVEL_COUNT ? static_cast<int>(TIME_LIMIT_MINUTES[level] * 60.0f) : 0;
}

int PointsPerBonus(int level, int kindIndex) {
    const int kind = kindIndex + 1;
    // Level 4 with kind index 2 gives (40+10)*3*3 = 450; from level 20 on, the same kind gives
    // 10*3 = 30.
    return level < FIRST_BONUS_LEVEL ? (10 * level + 10) * kind * kind : 10 * kind;
}

int PointsPerSecond(int level) { return level < FIRST_BONUS_LEVEL ? 2 * level + 2 : 1; }

void SealStatRecord(sSTAT_RECORD& record) {
    // values[0] holds the check itself, so the XOR starts at entry 1.
    int32_t check = STAT_RECORD_CHECK;
    for (int i = 1; i < sSTAT_RECORD::VALUE_COUNT; ++i) {
        check ^= record.values[i];
    }
    record.values[sSTAT_RECORD::CHECK] = check;
}
