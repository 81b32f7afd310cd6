/*
 * cSCRIPTED_WORLD keeps a reference to an sWORLD_SCRIPT that the test owns. Each query answers
 * straight from that script's fields. Each command either appends a line to calls or bumps a
 * counter, so a test sets results before a frame and reads back afterwards what the game asked
 * for. StartLevel and StartLevelFile also reset dead, complete and lives after logging, so a test
 * must set those after a level starts, not before.
 */
#pragma once
// A world whose results the test sets: dead, level complete, bonuses, lives, time left; it records
// what the game asked of it.
#include <string>
#include <vector>

#include "game/app/game_world.h"

// The world's results and what it was asked; owned by the test, so it outlives the world.
struct sWORLD_SCRIPT {
    bool dead = false, complete = false;
    int lives = 5, timeLeft = 95;
    // Indexed by bonus kind, so GetBonusTotal and GetBonusCollected take kind 0 to 2 only. By
    // default kind 0 is fully collected (20 of 20), kind 1 is partly collected (3 of 5) and kind 2
    // has none.
    int totals[3] = {20, 5, 0}, collected[3] = {20, 3, 0};
    // currentType stays -1 until the game calls SetCurrentElementType.
    int releases = 0, updates = 0, editorMouse = 0, currentType = -1;
    float lastSeconds = 0, lastTurn = 0;
    int lastFlags = 0;
    // Entries are in call order, formatted as the command name and its arguments; for example
    // StartLevel(3, 90) records "start 3 90".
    std::vector<std::string> calls;
};

class cSCRIPTED_WORLD : public iGAME_WORLD {
public:
    explicit cSCRIPTED_WORLD(sWORLD_SCRIPT& script) : s(script) {}
    bool Init() override { return true; }
    void Release() override { ++s.releases; }
    void ShowTitleLevel(int level) override { s.calls.push_back("title " + std::to_string(level)); }
    void StartLevel(int level, int limit) override {
        s.calls.push_back("start " + std::to_string(level) + " " + std::to_string(limit));
        // Reset runs after the log line, so the start is recorded even though the scripted results
        // are cleared.
        Reset();
    }
    void StartLevelFile(const char* name, int limit) override {
        s.calls.push_back(std::string("file ") + name + " " + std::to_string(limit));
        Reset();
    }
    bool StartEditor(const char* name) override {
        s.calls.push_back(std::string("editor ") + name);
        return true;
    }
    bool Update(float seconds, int flags, float turn) override {
        s.lastSeconds = seconds;
        s.lastFlags = flags;
        s.lastTurn = turn;
        ++s.updates;
        return true;
    }
    bool IsPlayerDead() override { return s.dead; }
    bool IsLevelComplete() override { return s.complete; }
    int GetPlayerLives() override { return s.lives; }
    void SetPlayerLives(int value) override { s.lives = value; }
    int GetBonusTotal(int kind) override { return s.totals[kind]; }
    int GetBonusCollected(int kind) override { return s.collected[kind]; }
    int GetTimeLeft() override { return s.timeLeft; }
    bool HasLevel() override { return true; }
    bool LoadLevelFile(const char* name) override {
        s.calls.push_back(std::string("load ") + name);
        return true;
    }
    bool SaveLevelFile(const char* name) override {
        s.calls.push_back(std::string("save ") + name);
        return true;
    }
    // Copies the same totals that GetBonusTotal reports, so both views of the bonus counts agree.
    void CountBonuses(int counts[3]) override {
        for (int k = 0; k < 3; ++k) counts[k] = s.totals[k];
    }
    void ResetRayTests() override {}
    void UpdateVisibility(cTavik_CAMERA*, float, bool) override {}
    void SetCurrentElementType(int type) override { s.currentType = type; }
    void HandleEditorMouse() override { ++s.editorMouse; }
    void HandleEditorKeys() override {}
    void SetElementPicked(void (*)(void*, int), void*) override {}
    std::vector<std::string> GetElementTypeNames() override { return {"grass", "stone", "carrot"}; }

    // Only dead, complete and lives return to their defaults; totals, collected, timeLeft, the
    // counters and calls keep their values.
    void Reset() {
        s.dead = s.complete = false;
        s.lives = 5;
    }

private:
    // A reference, so the script must stay alive as long as the world does.
    sWORLD_SCRIPT& s;
};
