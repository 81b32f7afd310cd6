#pragma once
// The game's application object: the window caption and icon, the game's configuration keys, the
// online user name from the registry, start-up and shut-down of the game's objects, the
// application states and what each does on entry and exit, the per-frame update, the level flow
// and tally, and the online upload. The GUI calls its public operations.
#include <cstdint>
#include <memory>

#include "game/app/controls.h"
#include "game/app/game_application.h"
#include "game/app/game_ids.h"
#include "game/app/game_settings.h"
#include "game/app/level_tally.h"
#include "game/app/online_upload.h"

class cEND_SCREEN;
class cGAME_GUI;
class cHIGHSCORE_TABLE;
class cTavik_ENGINE;
class cTavik_PARTICLES_2D;
class cTavik_SCENE_OBJECT;
class iGAME_WORLD;
struct sPATH;

class cGAME : public cGAME_APPLICATION, private iTALLY_SINK {
public:
    static constexpr int FILE_NAME_SIZE = 512;
    static constexpr float CAPTION_SECONDS = 4.0f;
    static constexpr float CAPTION_REMOVED = -10.0f;
    static constexpr int TITLE_LEVEL = 100;
    static constexpr int PATH_MARKER_COUNT = 64;
    using tWORLD_FACTORY = std::unique_ptr<iGAME_WORLD> (*)();
    using tSLEEP = void (*)(uint32_t milliseconds);

    cGAME();
    ~cGAME() override;

    // Framework operations.
    const char* GetCaption() override { return "Brambleroo"; }
    int GetIconId() override { return ICON_ID; }
    bool SaveConfig(cLomar_FILE* file) override;
    bool ParseConfigKey(const char* word, cLomar_PARSER* parser) override;
    bool PreInit(platform::InstanceHandle instance) override;
    bool OnCommand(int id, void* data, int extra) override;

    // Layer operations.
    void OnRender(int pass) override;
    void Init() override;
    void Shutdown() override;
    bool UpdateFrame(float interpolation, float frameTime) override;
    bool FixedUpdate() override { return true; }
    void EnterState(int state) override;
    void LeaveState(int state) override;
    bool GetPackageName(char* buffer, int size) override;
    cTavik_GUI_MANAGER* CreateGUI(int width, int height) override;

    // Operations for the GUI.
    void Pause();
    void CloseDialog();
    void ReturnToMainMenu();
    void RequestQuit() { RequestClose(); }
    bool IsDialogOpen() const { return dialogOpen; }
    int GetDialogId() const { return dialogId; }
    int GetController() const { return settings.controller; }
    void SetController(int controller) { settings.controller = ValidController(controller); }
    cHIGHSCORE_TABLE* GetHighScoreTable() const { return highScores.get(); }
    int GetScore() const { return score; }
    int GetLevelNumber() const { return level; }
    const char* GetOnlineUserName() const { return online.GetUserName(); }
    void SetOnlineUserName(const char16_t* text) { online.SetUserName(text); }
    bool SetOnlinePassword(const char* text) { return online.SetPassword(text); }
    void ClearStatRecords();
    bool IsHighScore() const;
    void SubmitHighScore(const char16_t* name, bool retry);
    void ShowLevelFileName();
    void SelectEditorElement(int id);
    // Marker i goes to point i of the path and is shown; markers past its points (all of them for
    // no path) are hidden. Empty marker slots are skipped.
    void ShowPathMarkers(const sPATH* path);

    // Level flow.
    void BeginLevelTally();
    void UpdateLevelTally(float seconds);
    void NextLevel();
    void RestartLevel();

    // Online upload.
    void StartOnlineUpload();
    void CancelOnlineUpload();
    void UpdateOnlineUpload();

    // Seams and settings of the program and its tests.
    void SetWorldFactory(tWORLD_FACTORY factory) { worldFactory = factory; }
    void SetInputReader(tINPUT_READER reader) { input = reader; }
    void SetSleep(tSLEEP function);
    void SetScoreServer(const char* host, int port) { online.SetServer(host, port); }
    void SetWebAddress(const char* address);
    const char* GetWebAddress() const { return webAddress; }
    void RequestEditorAtStart() { editorAtStart = true; }
    // The scene object shown as path marker `index` (not owned; null empties the slot). The game
    // itself places none.
    void SetPathMarker(int index, cTavik_SCENE_OBJECT* marker);

    // State for tests and the screens.
    cGAME_GUI* GetGameGUI() const { return gameGui; }
    iGAME_WORLD* GetWorld() const { return world.get(); }
    const sGAME_SETTINGS& GetSettings() const { return settings; }
    const sSTAT_RECORD* GetStatRecords() const { return records; }
    const cLEVEL_TALLY& GetTally() const { return tally; }
    float GetCaptionTimer() const { return captionTimer; }
    const char* GetLevelFileName() const { return levelFileName; }
    bool IsCustomLevel() const { return customLevel; }
    int GetOnlineState() const { return online.GetState(); }
    const cONLINE_UPLOAD& GetOnline() const { return online; }
    cEND_SCREEN* GetEndScreen() const { return endScreen.get(); }

    static constexpr int ICON_ID = 101;

private:
    // iTALLY_SINK
    void ShowTallyText(int slot, const char16_t* text) override;
    void PlayTallySound(int sound) override;
    void GivePlayerLife() override;

    void EnterMenu(int state);
    void EnterPlay();
    void EnterQuit();
    void EnterEditor();
    void StartLevelAgain();
    void OpenGameDialog(int dialog, bool open);
    void FadeOutMusic();
    void ReleaseWorld();
    // Per-frame steps.
    void UpdateMouseTrail(float frameTime);
    void UpdateListener();
    void UpdatePlayState();
    void UpdateCaption(float frameTime);
    void HandlePauseAndMenuKeys();
    void UpdateEditorKeys();
    void ShowHud();
    void UpdateCamera();
    bool IsSteeringWithMouse() const;
    // Editor commands.
    void SetLevelFileName(const char* name);
    bool SaveLevelWithTwin();

    cGAME_GUI* gameGui = nullptr;
    cTavik_ENGINE* engine = nullptr;
    std::unique_ptr<iGAME_WORLD> world;
    std::unique_ptr<cHIGHSCORE_TABLE> highScores;
    std::unique_ptr<cTavik_PARTICLES_2D> effects;
    std::unique_ptr<cEND_SCREEN> endScreen;
    bool dialogOpen = false;
    int dialogId = DIALOG_NONE;
    int chosenStartLevel = 0;
    sGAME_SETTINGS settings;
    float captionTimer = 0.0f;
    float mouseTrailTimer = 0.0f;
    int score = 0;
    int level = 0;
    int lastHighScorePosition = -1;
    cLEVEL_TALLY tally;
    cONLINE_UPLOAD online;
    sSTAT_RECORD records[STAT_RECORD_COUNT] = {};
    char levelFileName[FILE_NAME_SIZE] = {};
    bool customLevel = false;
    cTavik_SCENE_OBJECT* pathMarkers[PATH_MARKER_COUNT] = {};
    bool editorAtStart = false;
    char webAddress[256] = {};
    tWORLD_FACTORY worldFactory = nullptr;
    tINPUT_READER input;
    tSLEEP sleep;
};
