#pragma once
#include <cstdint>
#include <memory>

#include "foundation/base/vector3.h"
#include "game/world/camera_controller.h"
#include "game/world/level.h"
#include "game/world/player.h"
#include "game/world/stars_and_snow.h"

class cTavik_ENGINE;
class cTavik_MESH;
class cTavik_MESH_INSTANCE;

// World modes.
constexpr int WORLD_EDITOR = 0;
constexpr int WORLD_PLAY = 1;
constexpr int WORLD_TITLE = 2;

constexpr float WORLD_VISIBILITY_DISTANCE = 60.0f;  // units; the game's UpdateVisibility distance

// The game's 3D scene: sky, player, camera controller, stars and snow and the level, run in play,
// title-background or editor mode. Times are seconds, headings degrees.
class cWORLD {
public:
    // Sets up the engine's scene state (mesh scale, texture folder, particle atlas, fog, lights) and
    // the editor grid. The engine must exist and outlive the world.
    explicit cWORLD(cTavik_ENGINE* engine);
    ~cWORLD();
    cWORLD(const cWORLD&) = delete;
    cWORLD& operator=(const cWORLD&) = delete;

    // Sky, level with "data\elements.txt", player, stars and snow, camera controller; true. Missing
    // files are fatal with their names.
    bool Init();
    bool Release();
    void StartLevel(int levelNumber, float timeLimit);  // "levels\%03d.lvl"
    void StartLevelFile(const char* fileName, float timeLimit);
    void ShowTitleLevel(int levelNumber);
    void Reset();
    void SetMode(int mode);
    // One frame: dt is the engine's animation step, flags the INPUT_* bits, analogTurn degrees.
    bool Update(float dt, int flags, float analogTurn);
    void HandleEditorKeys();
    void HandleEditorMouse();

    int GetMode() const { return mode; }
    cLEVEL* GetLevel() { return level.get(); }
    cPLAYER* GetPlayer() { return player.get(); }
    cCAMERA_CONTROLLER* GetCameraController() { return camera.get(); }
    cSTARS_AND_SNOW* GetStarsAndSnow() { return starsAndSnow.get(); }
    bool IsLevelComplete() const { return levelComplete; }
    bool IsPlayerDead() const { return player != nullptr && !player->IsAlive(); }
    int GetPlayerLives() const { return player != nullptr ? player->GetLives() : 0; }
    void SetPlayerLives(int lives);
    int GetBonusTotal(int kind) const { return level != nullptr ? level->GetBonusTotal(kind) : 0; }
    int GetBonusCollected(int kind) const { return level != nullptr ? level->GetBonusCollected(kind) : 0; }
    int GetTimeLeft() const;  // whole seconds, 0 once the time is up
    int GetTimeLimit() const { return static_cast<int>(timeLimit); }
    float GetTimeLeftSeconds() const { return timeLeft; }
    int GetLevelNumber() const { return levelNumber; }
    void GoToNearestSavePoint();
    cLomar_VECTOR3 GetEditorCursor() const { return editorCursor; }
    void SetEditorCursor(const cLomar_VECTOR3& cursor) { editorCursor = cursor; }
    cTavik_MESH_INSTANCE* GetEditorGrid() const { return gridInstance; }

private:
    void SetUpEngine();
    void CreateEditorGrid();
    void CentreEditorOnStart();
    void LoadSky();
    void StartPlay(float limit);
    void UpdateGameplay(float dt, int flags, float analogTurn);
    void PushOut(const cLomar_VECTOR3& before);
    void CountDownMovers(float dt);
    void ReactToLanding(sELEMENT_INSTANCE* ground);
    void MoveCursorOrSelection(const cLomar_VECTOR3& v);
    void MoveSelectionByKeys();
    void HandleEditorCommands();

    cTavik_ENGINE* engine;
    cTavik_MESH* skyMesh = nullptr;
    cTavik_MESH_INSTANCE* skyInstance = nullptr;
    std::unique_ptr<cPLAYER> player;
    std::unique_ptr<cSTARS_AND_SNOW> starsAndSnow;
    std::unique_ptr<cCAMERA_CONTROLLER> camera;
    std::unique_ptr<cLEVEL> level;
    int32_t mode = WORLD_EDITOR;
    int32_t newElementQuarterTurns = 0;
    cLomar_VECTOR3 editorCursor;
    int32_t gridMaterial = -1;
    cTavik_MESH* gridMesh = nullptr;
    cTavik_MESH_INSTANCE* gridInstance = nullptr;
    bool levelComplete = false;
    int32_t levelNumber = 0;
    float timeLeft = 0.0f;
    float timeLimit = 0.0f;
};
