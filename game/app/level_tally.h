#pragma once
// The level-complete tally: turns the bonuses collected and the time left into points and extra
// lives, and counts them up step by step (three bonus kinds, the time, the level points, the
// score), each step after a 0.5 s pause, with tick sounds. Driven by real time.
#include "game/app/level_rules.h"

// Where the tally shows its lines and plays its sounds.
class iTALLY_SINK {
public:
    virtual ~iTALLY_SINK() = default;
    virtual void ShowTallyText(int slot, const char16_t* text) = 0;
    virtual void PlayTallySound(int sound) = 0;
    virtual void GivePlayerLife() = 0;  // the player in the world gets one more life
};

// What the level ended with.
struct sLEVEL_RESULT {
    int level = 0;
    int score = 0;                      // before the level's points
    int lives = 0;                      // the player's lives at the end
    int timeLeft = 0;                   // whole seconds
    int totals[BONUS_KIND_COUNT] = {};  // bonuses in the level, per kind
    int collected[BONUS_KIND_COUNT] = {};
};

class cLEVEL_TALLY {
public:
    static constexpr int STEP_DONE = 6;
    static constexpr float STEP_DELAY = 0.5f;  // seconds before each step
    static constexpr float TICK_SECONDS = 0.12f;

    // Computes the level's points, adds them to the world's and the total stat record, seals the
    // world's record, shows the old score and starts at step 0.
    void Begin(const sLEVEL_RESULT& result, sSTAT_RECORD records[STAT_RECORD_COUNT], iTALLY_SINK& sink);
    // Advances by seconds of real time; nothing once done.
    void Update(float seconds, iTALLY_SINK& sink);

    int GetStep() const { return step; }
    int GetNewScore() const { return newScore; }
    int GetLevelPoints() const { return levelPoints; }
    int GetLives() const { return lives; }  // lives after the tally
    int GetTimeBonus() const { return timeBonus; }
    int GetPointsPerBonus(int kind) const { return pointsPerBonus[kind]; }
    int GetPoints(int kind) const { return points[kind]; }
    int GetPointsPerSecond() const { return pointsPerSecond; }
    float GetStepDuration() const { return stepDuration; }

private:
    int TargetOf(int tallyStep) const;
    void ShowValue(int tallyStep, int value, iTALLY_SINK& sink) const;
    void FinishStep(iTALLY_SINK& sink);
    float DurationOf(int tallyStep) const;

    sLEVEL_RESULT result;
    int points[BONUS_KIND_COUNT] = {};
    int pointsPerBonus[BONUS_KIND_COUNT] = {};
    int shown[6] = {};  // the start value of each step's count
    int pointsPerSecond = 0;
    int timeBonus = 0;
    int levelPoints = 0;
    int newScore = 0;
    int lives = 0;
    int step = STEP_DONE;
    float stepTimeLeft = 0.0f;
    float stepDuration = 0.0f;
    float tickTimer = 0.0f;
    float stepDelay = 0.0f;
};
