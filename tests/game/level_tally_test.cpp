// The level-complete tally: points, lives, records and the timing of its count-up.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/app/game_constants.h"
#include "game/app/game_ids.h"
#include "game/app/level_tally.h"

namespace {

// Each slot keeps only its latest text, so the score line first reads the old score and ends with
// the new one.
struct cRECORDING_SINK : iTALLY_SINK {
    void ShowTallyText(int slot, const char16_t* text) override { lines[slot] = text; }
    void PlayTallySound(int sound) override { sounds.push_back(sound); }
    void GivePlayerLife() override { ++livesGiven; }
    std::map<int, std::u16string> lines;
    std::vector<int> sounds;
    int livesGiven = 0;
};

// Level 0: 20 of 20 of kind 1, 3 of 5 of kind 2, 0 of 0 of kind 3, 95 s left.
sLEVEL_RESULT LevelZeroResult() {
    sLEVEL_RESULT result;
    result.level = 0;
    result.score = 1000;
    result.lives = 4;
    result.timeLeft = 95;
    result.totals[0] = 20, result.totals[1] = 5, result.totals[2] = 0;
    result.collected[0] = 20, result.collected[1] = 3, result.collected[2] = 0;
    return result;
}

// Runs the tally to its end in steps of dt; seconds taken.
float RunToEnd(cLEVEL_TALLY& tally, cRECORDING_SINK& sink, float dt) {
    // The 120 s cap ends the loop if STEP_DONE is never reached. The result counts whole dt steps,
    // so it can exceed the tally's true length by up to one dt.
    float seconds = 0;
    while (tally.GetStep() != cLEVEL_TALLY::STEP_DONE && seconds < 120) {
        tally.Update(dt, sink);
        seconds += dt;
    }
    return seconds;
}

TEST(LevelTally, PointsLivesAndLines) {
    cLEVEL_TALLY tally;
    cRECORDING_SINK sink;
    sSTAT_RECORD records[STAT_RECORD_COUNT] = {};
    tally.Begin(LevelZeroResult(), records, sink);
    // At level 0 a bonus of kind 1, 2 and 3 is worth 10, 40 and 90 points.
    EXPECT_EQ(tally.GetPointsPerBonus(0), 10);
    EXPECT_EQ(tally.GetPointsPerBonus(1), 40);
    EXPECT_EQ(tally.GetPointsPerBonus(2), 90);
    // 20 x 10 + 3 x 40 + 0 x 90 = 320.
    EXPECT_EQ(tally.GetPoints(0) + tally.GetPoints(1) + tally.GetPoints(2), 320);
    // 95 s at 2 points a second gives 190, as the time line at the end also shows.
    EXPECT_EQ(tally.GetTimeBonus(), 190);
    // 320 bonus points plus the 190 time bonus give 510, which is added to the old score of 1000
    // to make 1510.
    EXPECT_EQ(tally.GetLevelPoints(), 510);
    EXPECT_EQ(tally.GetNewScore(), 1510);
    // Kind 3 has 0 of 0 and still counts as complete, so two lives are added to the four.
    EXPECT_EQ(tally.GetLives(), 6) << "kinds 1 and 3 are complete";
    EXPECT_EQ(sink.lines[CTL_SCORE_LINE], u"1000") << "the old score first";

    RunToEnd(tally, sink, 0.02f);
    EXPECT_EQ(sink.lines[CTL_TALLY_COUNT], u"20/20");
    EXPECT_EQ(sink.lines[CTL_TALLY_COUNT + 1], u"3/5");
    EXPECT_EQ(sink.lines[CTL_TALLY_COUNT + 2], u"0/0");
    EXPECT_EQ(sink.lines[CTL_TALLY_POINTS + 1], u"3 x 40 = 120");
    // The 95 seconds left are shown as minutes and seconds: 1:35.
    EXPECT_EQ(sink.lines[CTL_TALLY_TIME], u"1:35");
    EXPECT_EQ(sink.lines[CTL_TALLY_TIME_POINTS], u"95 sec x 2 = 190");
    EXPECT_EQ(sink.lines[CTL_TALLY_LEVEL_POINTS], u"510");
    EXPECT_EQ(sink.lines[CTL_SCORE_LINE], u"1510");
    // Each life is handed out during the count-up, and each comes with its own extra-life sound.
    EXPECT_EQ(sink.livesGiven, 2);
    int extraLifeSounds = 0;
    for (int sound : sink.sounds) extraLifeSounds += sound == SOUND_EXTRA_LIFE;
    EXPECT_EQ(extraLifeSounds, 2);
}

TEST(LevelTally, RecordsAndCheckWord) {
    cLEVEL_TALLY tally;
    cRECORDING_SINK sink;
    sSTAT_RECORD records[STAT_RECORD_COUNT] = {};
    sLEVEL_RESULT result = LevelZeroResult();
    result.level = 12;
    tally.Begin(result, records, sink);
    // The level-12 result is written to record 3; BonusLevelPoints sees level 20 go to record 6.
    const sSTAT_RECORD& world = records[3];
    EXPECT_EQ(world.values[sSTAT_RECORD::LEVEL_POINTS], tally.GetLevelPoints());
    EXPECT_EQ(world.values[sSTAT_RECORD::TIME_LEFT], 95);
    EXPECT_EQ(world.values[sSTAT_RECORD::TIME_LIMIT], TimeLimitSeconds(12));
    EXPECT_EQ(world.values[sSTAT_RECORD::COMPLETE_KINDS], 2);
    EXPECT_EQ(world.values[sSTAT_RECORD::COLLECTED + 1], 3);
    EXPECT_EQ(world.values[sSTAT_RECORD::LAST_LEVEL], 12);
    // The seal is STAT_RECORD_CHECK XORed with values 1 to 9 of the record.
    int32_t check = STAT_RECORD_CHECK;
    for (int i = 1; i < 10; ++i) check ^= world.values[i];
    EXPECT_EQ(world.values[sSTAT_RECORD::CHECK], check);
    EXPECT_EQ(records[STAT_RECORD_TOTAL].values[sSTAT_RECORD::LEVEL_POINTS], tally.GetLevelPoints());
    // The total record adds up the level points, but its check value stays 0.
    EXPECT_EQ(records[STAT_RECORD_TOTAL].values[sSTAT_RECORD::CHECK], 0) << "the total is not sealed";
    // Record 0 is left untouched by a level-12 result.
    EXPECT_EQ(records[0].values[sSTAT_RECORD::LEVEL_POINTS], 0);
}

TEST(LevelTally, BonusLevelPoints) {
    cLEVEL_TALLY tally;
    cRECORDING_SINK sink;
    sSTAT_RECORD records[STAT_RECORD_COUNT] = {};
    sLEVEL_RESULT result = LevelZeroResult();
    // At level 20 bonuses are worth 10, 20 and 30 points and each second left is worth 1 point.
    result.level = 20;
    tally.Begin(result, records, sink);
    EXPECT_EQ(tally.GetPointsPerBonus(0), 10);
    EXPECT_EQ(tally.GetPointsPerBonus(1), 20);
    EXPECT_EQ(tally.GetPointsPerBonus(2), 30);
    EXPECT_EQ(tally.GetPointsPerSecond(), 1);
    EXPECT_NE(records[6].values[sSTAT_RECORD::CHECK], 0);
}

// Step durations: 30 bonuses 2.5 s; 300 s of time 4.75 s; 10000 points 6 s. The whole tally is
// six 0.5 s pauses plus the six durations.
TEST(LevelTally, StepDurations) {
    sLEVEL_RESULT result;
    result.level = 0;
    result.score = 0;
    result.timeLeft = 300;
    result.totals[0] = result.collected[0] = 30;
    cLEVEL_TALLY tally;
    cRECORDING_SINK sink;
    sSTAT_RECORD records[STAT_RECORD_COUNT] = {};
    tally.Begin(result, records, sink);
    EXPECT_FLOAT_EQ(tally.GetStepDuration(), 2.5f);
    while (tally.GetStep() < 3) tally.Update(0.01f, sink);
    EXPECT_FLOAT_EQ(tally.GetStepDuration(), 4.75f);

    // 10000 level points: 0 bonuses, 5000 s at 2 points each.
    sLEVEL_RESULT big;
    // With no bonuses, 5000 s at 2 points each gives 10000 points. That step lasts 10000 / (10000
    // / 10 + 1000) + 1 = 6 s, the same formula pointsSteps uses below.
    big.timeLeft = 5000;
    tally.Begin(big, records, sink);
    while (tally.GetStep() < 4) tally.Update(0.01f, sink);
    EXPECT_FLOAT_EQ(tally.GetStepDuration(), 6.0f);

    cLEVEL_TALLY timed;
    cRECORDING_SINK quiet;
    timed.Begin(result, records, quiet);
    // This sum is six pauses of 0.5 s, 2.5 s for kind 1, 0.5 s for each empty kind and 4.75 s for
    // the time.
    const float expected = 6 * 0.5f + 2.5f + 0.5f + 0.5f + 4.75f;
    // A 0.001 s step keeps the overshoot of RunToEnd far inside the 0.02 s tolerance.
    const float seconds = RunToEnd(timed, quiet, 0.001f);
    // 30 x 10 + 300 x 2 = 900 points.
    const int points = 30 * 10 + 300 * 2;
    // Each of the two points steps takes 900 / (90 + 1000) + 1, about 1.83 s, so the whole tally
    // runs about 14.9 s.
    const float pointsSteps = 2 * (points / (points / 10.0f + 1000.0f) + 1.0f);
    EXPECT_NEAR(seconds, expected + pointsSteps, 0.02f);
}

TEST(LevelTally, TickSoundsOnlyForNonZeroTargets) {
    // With every target zero, no tick sound may play. Lives come out at 3, one for each 0-of-0
    // kind.
    sLEVEL_RESULT result;  // nothing collected, no time left, score 0
    cLEVEL_TALLY tally;
    cRECORDING_SINK sink;
    sSTAT_RECORD records[STAT_RECORD_COUNT] = {};
    tally.Begin(result, records, sink);
    RunToEnd(tally, sink, 0.05f);
    for (int sound : sink.sounds) EXPECT_NE(sound, SOUND_TALLY_TICK);
    EXPECT_EQ(tally.GetLives(), 3) << "three kinds of 0 of 0 each give a life";
}

}  // namespace
