/*
 * Turns a finished level's result into points, stat-record totals and extra lives, then counts the
 * tally lines up over time. Begin computes every target at once, updates the stat records and
 * resets the step machine. Update then runs steps 0 to 5 in order: each waits STEP_DELAY, moves
 * its shown value from a fixed start to its target over a time from DurationOf, and ends in
 * FinishStep. All text and sounds go through the iTALLY_SINK passed to each call. Until Begin has
 * run, step is STEP_DONE and Update does nothing.
 */
#include "game/app/level_tally.h"

#include "game/app/game_ids.h"
#include "game/app/utf16_text.h"

namespace {

constexpr int STEP_TIME = 3;
constexpr int STEP_LEVEL_POINTS = 4;
constexpr int STEP_SCORE = 5;
// Maps each tally step to its display slot. Steps 0 to 2 are the bonus kinds, then come the time,
// the level points and the score line. STEP_TIME being 3 relies on there being three bonus kinds.
constexpr int SLOT_OF_STEP[6] = {CTL_TALLY_COUNT, CTL_TALLY_COUNT + 1,    CTL_TALLY_COUNT + 2,
                                 CTL_TALLY_TIME,  CTL_TALLY_LEVEL_POINTS, CTL_SCORE_LINE};

// LAST_LEVEL is overwritten rather than summed, so the record keeps the most recent level.
void AddToRecord(sSTAT_RECORD& record, const sLEVEL_RESULT& result, int sum, int timeBonus) {
    record.values[sSTAT_RECORD::LEVEL_POINTS] += sum;
    for (int i = 0; i < BONUS_KIND_COUNT; ++i) {
        record.values[sSTAT_RECORD::COLLECTED + i] += result.collected[i];
    }
    record.values[sSTAT_RECORD::TIME_LEFT] += result.timeLeft;
    record.values[sSTAT_RECORD::TIME_LIMIT] += TimeLimitSeconds(result.level);
    record.values[sSTAT_RECORD::TIME_BONUS] += timeBonus;
    record.values[sSTAT_RECORD::LAST_LEVEL] = result.level;
}

}  // namespace

void cLEVEL_TALLY::Begin(const sLEVEL_RESULT& levelResult, sSTAT_RECORD records[STAT_RECORD_COUNT], iTALLY_SINK& sink) {
    result = levelResult;
    int sum = 0;
    for (int i = 0; i < BONUS_KIND_COUNT; ++i) {
        shown[i] = 0;
        pointsPerBonus[i] = PointsPerBonus(result.level, i);
        points[i] = result.collected[i] * pointsPerBonus[i];
        sum += points[i];
    }
    shown[STEP_TIME] = 0;
    pointsPerSecond = PointsPerSecond(result.level);
    timeBonus = result.timeLeft * pointsPerSecond;
    sum += timeBonus;
    // Example: 20 bonuses of one kind at 50 each and 45 s left at 10 per second give 1000 + 450 =
    // 1450.
    levelPoints = sum;
    shown[STEP_LEVEL_POINTS] = 0;
    newScore = result.score + sum;
    // The score step counts from the old score up to newScore, so its start is the old score; the
    // other steps start at 0.
    shown[STEP_SCORE] = result.score;

    sSTAT_RECORD& world = records[StatRecordOfLevel(result.level)];
    AddToRecord(world, result, sum, timeBonus);
    AddToRecord(records[STAT_RECORD_TOTAL], result, sum, timeBonus);
    ShowValue(STEP_SCORE, result.score, sink);

    step = 0;
    // DurationOf(0) reads result and shown[0], so it must come after their setup above.
    stepDuration = DurationOf(0);
    stepTimeLeft = stepDuration;
    // tickTimer starts above TICK_SECONDS, so the first counting frame plays a tick at once.
    tickTimer = 1.0f;
    stepDelay = STEP_DELAY;

    lives = result.lives;
    for (int i = 0; i < BONUS_KIND_COUNT; ++i) {
        // The lives counted here are only reported by GetLives. The player gets the extra lives
        // one at a time in FinishStep.
        if (result.collected[i] == result.totals[i]) {
            ++lives;
            world.values[sSTAT_RECORD::COMPLETE_KINDS] += 1;
            records[STAT_RECORD_TOTAL].values[sSTAT_RECORD::COMPLETE_KINDS] += 1;
        }
    }
    // Only the world's record is sealed, after its COMPLETE_KINDS count is final; the total record
    // is not.
    SealStatRecord(world);
}

void cLEVEL_TALLY::Update(float seconds, iTALLY_SINK& sink) {
    if (step >= STEP_DONE) {
        return;
    }
    // The pause before each step is used up first. The step's own clock only starts once stepDelay
    // drops below zero.
    stepDelay -= seconds;
    if (stepDelay >= 0.0f) {
        return;
    }
    stepTimeLeft -= seconds;
    tickTimer += seconds;
    if (tickTimer > TICK_SECONDS) {
        tickTimer = 0.0f;
        // A step with nothing to count stays silent.
        if (TargetOf(step) > 0) {
            sink.PlayTallySound(SOUND_TALLY_TICK);
        }
    }
    if (stepTimeLeft >= 0.0f) {
        const int start = shown[step];
        // Example: a bonus step counting to 30 over 2.5 s has done = 0.4 after 1 s and shows 12.
        // shown[step] stays fixed during the count, so every frame works from the same start.
        const float done = (stepDuration - stepTimeLeft) / stepDuration;
        ShowValue(step, start + static_cast<int>(static_cast<float>(TargetOf(step) - start) * done), sink);
        return;
    }
    FinishStep(sink);
}

void cLEVEL_TALLY::FinishStep(iTALLY_SINK& sink) {
    // The final value is shown exactly, whatever the last counting frame displayed.
    shown[step] = TargetOf(step);
    ShowValue(step, TargetOf(step), sink);
    tTEXT<96> line;
    if (step < BONUS_KIND_COUNT) {
        // Each kind collected in full gives the player one life and plays the extra-life sound as
        // its line finishes.
        if (result.collected[step] >= result.totals[step]) {
            sink.GivePlayerLife();
            sink.PlayTallySound(SOUND_EXTRA_LIFE);
        }
        FormatText(line.units, 96, "%d x %d = %d", result.collected[step], pointsPerBonus[step], points[step]);
        sink.ShowTallyText(CTL_TALLY_POINTS + step, line.c_str());
    } else if (step == STEP_TIME) {
        FormatText(line.units, 96, "%d sec x %d = %d", result.timeLeft, pointsPerSecond, timeBonus);
        sink.ShowTallyText(CTL_TALLY_TIME_POINTS, line.c_str());
    }
    ++step;
    stepDelay = STEP_DELAY;
    // After the last step no new duration is computed, and Update returns early from then on.
    if (step != STEP_DONE) {
        stepDuration = DurationOf(step);
        stepTimeLeft = stepDuration;
    }
}

// Seconds a step counts: bonus kinds by their count, the others by the distance counted.
float cLEVEL_TALLY::DurationOf(int tallyStep) const {
    const float target = static_cast<float>(TargetOf(tallyStep));
    const float diff = target - static_cast<float>(shown[tallyStep]);
    if (tallyStep < BONUS_KIND_COUNT) {
        // Example: 30 bonuses take 30 / 15 + 0.5 = 2.5 s.
        return target / 15.0f + 0.5f;
    }
    if (tallyStep == STEP_TIME) {
        // Example: 100 s left take 100 / (10 + 50) + 1 ≈ 2.67 s. The duration grows ever more
        // slowly and stays below 11 s.
        return diff / (diff / 10.0f + 50.0f) + 1.0f;
    }
    // Example: 5000 points take 5000 / (500 + 1000) + 1 ≈ 4.33 s, also below 11 s.
    return diff / (diff / 10.0f + 1000.0f) + 1.0f;
}

int cLEVEL_TALLY::TargetOf(int tallyStep) const {
    if (tallyStep < BONUS_KIND_COUNT) {
        return result.collected[tallyStep];
    }
    if (tallyStep == STEP_TIME) {
        return result.timeLeft;
    }
    return tallyStep == STEP_LEVEL_POINTS ? levelPoints : newScore;
}

void cLEVEL_TALLY::ShowValue(int tallyStep, int value, iTALLY_SINK& sink) const {
    tTEXT<64> text;
    if (tallyStep < BONUS_KIND_COUNT) {
        FormatText(text.units, 64, "%d/%d", value, result.totals[tallyStep]);
    } else if (tallyStep == STEP_TIME) {
        // Example: 125 seconds show as "2:05".
        FormatText(text.units, 64, "%d:%02d", value / 60, value % 60);
    } else {
        FormatText(text.units, 64, "%d", value);
    }
    sink.ShowTallyText(SLOT_OF_STEP[tallyStep], text.c_str());
}
