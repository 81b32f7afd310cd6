#pragma once
// What the game asks of its world: levels started and shown, the per-frame update, the results
// the flow reads, and the level operations of the editor. cWORLD_LINK puts the game's world
// behind it; tests script one of their own.
#include <memory>
#include <string>
#include <vector>

class cTavik_CAMERA;

class iGAME_WORLD {
public:
    virtual ~iGAME_WORLD() = default;

    virtual bool Init() = 0;
    virtual void Release() = 0;
    virtual void ShowTitleLevel(int level) = 0;
    virtual void StartLevel(int level, int timeLimitSeconds) = 0;
    virtual void StartLevelFile(const char* fileName, int timeLimitSeconds) = 0;
    // Editor mode on the level file; false when the file could not be loaded.
    virtual bool StartEditor(const char* fileName) = 0;
    virtual bool Update(float seconds, int controlFlags, float turn) = 0;

    virtual bool IsPlayerDead() = 0;
    virtual bool IsLevelComplete() = 0;
    virtual int GetPlayerLives() = 0;
    virtual void SetPlayerLives(int lives) = 0;
    virtual int GetBonusTotal(int kindIndex) = 0;
    virtual int GetBonusCollected(int kindIndex) = 0;
    virtual int GetTimeLeft() = 0;  // whole seconds, never below 0

    // The level; each does nothing (false) without one.
    virtual bool HasLevel() = 0;
    virtual bool LoadLevelFile(const char* fileName) = 0;
    virtual bool SaveLevelFile(const char* fileName) = 0;
    virtual void CountBonuses(int counts[3]) = 0;
    virtual void ResetRayTests() = 0;
    virtual void UpdateVisibility(cTavik_CAMERA* camera, float distance, bool editor) = 0;
    virtual void SetCurrentElementType(int type) = 0;
    virtual void HandleEditorMouse() = 0;
    virtual void HandleEditorKeys() = 0;
    // Called with a type index whenever the editor picks an element type itself.
    virtual void SetElementPicked(void (*picked)(void* context, int typeIndex), void* context) = 0;
    virtual std::vector<std::string> GetElementTypeNames() = 0;
};

// The game's world (cWORLD) on the engine that exists when it is made.
std::unique_ptr<iGAME_WORLD> MakeGameWorld();
