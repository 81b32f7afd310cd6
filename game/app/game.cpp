/*
 * Sets up, runs and tears down the game's objects and serves the GUI. The constructor wires the
 * default input reader and sleep function and takes the web address from the environment. Init
 * builds the world through the injected factory, the effects, the audio and mouse settings and the
 * high-score table, then requests the main menu. Shutdown releases these objects again. GUI and
 * engine calls are skipped when either is absent.
 */
#include "game/app/game.h"

#include <cstdlib>
#include <cstring>

#include "foundation/app/input.h"
#include "foundation/app/media_player.h"
#include "foundation/app/sound_manager.h"
#include "foundation/base/errors.h"
#include "graphics/engine/engine.h"
#include "graphics/engine/particles_2d.h"
#include "graphics/engine/scene_object.h"
#include "graphics/engine/texture.h"
#include "game/app/end_screen.h"
#include "game/app/game_gui.h"
#include "game/app/game_world.h"
#include "game/app/highscore_table.h"
#include "game/app/utf16_text.h"
#include "game/world/path.h"
#include "platform/system/clock.h"

namespace {

constexpr const char* PACKAGE_NAME = "vardle.vrd";
constexpr const char* SCORE_FILE = "score.dat";
constexpr const char* MUSIC_FILE = "music\\m3.wav";
constexpr const char* FIRST_LEVEL_FILE = "levels\\000.dat";
constexpr const char* WEB_ADDRESS_VARIABLE = "GAME_WEB_ADDRESS";
constexpr const char* DEFAULT_WEB_ADDRESS = "https://www.brambleroo.example/";
constexpr int EFFECT_SPRITES = 400;
constexpr int DEFAULT_PATTERN_ALPHA = 1;

}  // namespace

cGAME::cGAME() : input(&cOrlen_INPUT::GetState), sleep(&platform::SleepMs) {
    const char* address = std::getenv(WEB_ADDRESS_VARIABLE);
    // An unset or empty variable falls back to the default; SetWebAddress still rejects a value
    // without an http or https prefix.
    SetWebAddress(address != nullptr && address[0] != 0 ? address : DEFAULT_WEB_ADDRESS);
}

cGAME::~cGAME() = default;

void cGAME::SetSleep(tSLEEP function) {
    sleep = function;
    online.SetSleep(function);
}

// Only http and https addresses are kept; anything else leaves the address empty.
void cGAME::SetWebAddress(const char* address) {
    webAddress[0] = 0;
    if (address != nullptr && (std::strncmp(address, "http://", 7) == 0 || std::strncmp(address, "https://", 8) == 0)) {
        // At most 255 characters are copied. The last byte is never written here and stays zero
        // from the member initializer, so the text is always terminated.
        std::strncpy(webAddress, address, sizeof webAddress - 1);
    }
}

bool cGAME::ParseConfigKey(const char* word, cLomar_PARSER* parser) {
    return ParseGameSetting(word, *parser, settings);
}

bool cGAME::SaveConfig(cLomar_FILE* file) {
    sGAME_SETTINGS current = settings;
    // Volumes are read back from the live audio objects so that runtime changes are saved;
    // settings itself is left unchanged.
    if (const cOrlen_MEDIA_PLAYER* music = cOrlen_MEDIA_PLAYER::GetInstance()) current.musicVolume = music->GetVolume();
    if (const cOrlen_SOUND_MANAGER* sounds = cOrlen_SOUND_MANAGER::GetInstance())
        current.soundVolume = sounds->GetVolume();
    return WriteGameSettings(*file, current);
}

bool cGAME::PreInit(platform::InstanceHandle newInstance) {
    instance = newInstance;
    online.ReadRegistryUser();
    return true;
}

bool cGAME::GetPackageName(char* buffer, int size) {
    if (buffer == nullptr || size < 1) return false;
    // The name is cut to size - 1 characters and always terminated, so size 1 gives an empty
    // string.
    std::strncpy(buffer, PACKAGE_NAME, static_cast<size_t>(size) - 1);
    buffer[size - 1] = 0;
    return true;
}

cTavik_GUI_MANAGER* cGAME::CreateGUI(int width, int height) {
    gameGui = new cGAME_GUI(*this, width, height);
    if (editorAtStart) {
        // The editor request is posted to the new GUI as an event, so it runs when the GUI
        // processes its events.
        gameGui->PostEvent(CMD_EDITOR, 0, 0);
    }
    return gameGui;
}

void cGAME::Init() {
    engine = cTavik_ENGINE::Get();
    if (engine != nullptr) {
        engine->SetTextureDirectory("maps");
        engine->LoadTexture("himmel", TEXFLAG_SINGLE_LEVEL);
    }
    world = worldFactory != nullptr ? worldFactory() : nullptr;
    // A world that fails Init is fatal, but a missing factory only leaves world null.
    if (world != nullptr && !world->Init()) {
        FatalError("", 0, "Failed to initialize Wintrel World");
    }
    ClearStatRecords();
    if (engine != nullptr) {
        const char names[4][128] = {"effects", "", "", ""};
        effects = std::make_unique<cTavik_PARTICLES_2D>(engine->CreateDefaultMaterial(DEFAULT_PATTERN_ALPHA, names),
                                                        EFFECT_SPRITES);
    }
    // Stored settings are applied to audio and mouse before the music is started.
    if (cOrlen_MEDIA_PLAYER* music = cOrlen_MEDIA_PLAYER::GetInstance()) music->SetVolume(settings.musicVolume);
    if (cOrlen_SOUND_MANAGER* sounds = cOrlen_SOUND_MANAGER::GetInstance()) sounds->SetVolume(settings.soundVolume);
    if (cOrlen_INPUT* devices = cOrlen_INPUT::GetInstance()) devices->SetMouseSpeed(settings.mouseSpeed);
    if (cOrlen_MEDIA_PLAYER* music = cOrlen_MEDIA_PLAYER::GetInstance()) music->Play(MUSIC_FILE, true);
    // This only records the request; the switch happens in the main loop's next
    // SwitchStateIfRequested.
    RequestState(STATE_MAIN_MENU, false);
    ShowMouseCursor(false);
    highScores = std::make_unique<cHIGHSCORE_TABLE>(SCORE_FILE);
    mouseTrailTimer = 0.0f;
    SetLevelFileName(FIRST_LEVEL_FILE);
    if (engine != nullptr) engine->EnablePresent(false);
}

// Also releases a world the quit state did not release (the window was closed); the online client
// goes after its connection has closed, and the password is wiped.
void cGAME::Shutdown() {
    // The end screen's materials are deleted before the object itself is destroyed.
    ReleaseWorld();
    if (endScreen != nullptr) {
        endScreen->Release();
        endScreen.reset();
    }
    effects.reset();
    highScores.reset();
    online.Release();
}

void cGAME::ReleaseWorld() {
    if (world != nullptr) {
        world->Release();
        world.reset();
    }
}

void cGAME::OnRender(int pass) {
    if (pass == 1 && effects != nullptr) {
        effects->Render();
    }
}

void cGAME::OpenGameDialog(int dialog, bool open) {
    // The dialog id and the open flag are recorded even when there is no GUI.
    if (gameGui != nullptr) gameGui->OpenDialog(dialog);
    dialogId = dialog;
    dialogOpen = open;
}

void cGAME::Pause() {
    OpenGameDialog(DIALOG_PAUSE, true);
    if (engine != nullptr) engine->Pause();
}

void cGAME::CloseDialog() {
    OpenGameDialog(DIALOG_NONE, false);
    if (gameGui != nullptr) gameGui->ShowCursor(false);
    if (engine != nullptr) engine->Resume();
}

void cGAME::ReturnToMainMenu() {
    CloseDialog();
    RequestState(STATE_MAIN_MENU, false);
}

void cGAME::ClearStatRecords() { std::memset(records, 0, sizeof records); }

// Custom levels never qualify; a rank of -1 means the score has no place in the table.
bool cGAME::IsHighScore() const { return !customLevel && highScores != nullptr && highScores->GetRank(score) != -1; }

void cGAME::SubmitHighScore(const char16_t* name, bool retry) {
    if (retry) {
        // A retry discards the score and restarts the level without touching the table.
        score = 0;
        StartLevelAgain();
        return;
    }
    if (highScores != nullptr && !customLevel) {
        lastHighScorePosition = highScores->Insert(score);
        // The name is set and the table saved only when Insert placed the score; the high-score
        // state is requested in every non-retry case.
        if (lastHighScorePosition != -1) {
            highScores->SetName(lastHighScorePosition, name);
            highScores->Save(SCORE_FILE);
        }
    }
    RequestState(STATE_HIGHSCORES, false);
}

void cGAME::ShowLevelFileName() {
    if (gameGui == nullptr) return;
    tTEXT<FILE_NAME_SIZE> name;
    // Widens the narrow file name into UTF-16 for the GUI slot.
    WidenText(name.units, FILE_NAME_SIZE, levelFileName);
    gameGui->SetSlotText(CTL_FILE_NAME, name.c_str());
}

void cGAME::SetLevelFileName(const char* name) {
    // Clearing the whole buffer and copying at most FILE_NAME_SIZE - 1 characters keeps the name
    // terminated; a null name leaves it empty.
    std::memset(levelFileName, 0, sizeof levelFileName);
    if (name != nullptr) std::strncpy(levelFileName, name, FILE_NAME_SIZE - 1);
}

void cGAME::SelectEditorElement(int id) {
    if (gameGui != nullptr) gameGui->SelectListItem(id);
}

void cGAME::SetPathMarker(int index, cTavik_SCENE_OBJECT* marker) {
    // Indices outside 0..PATH_MARKER_COUNT-1 are ignored.
    if (index >= 0 && index < PATH_MARKER_COUNT) pathMarkers[index] = marker;
}

void cGAME::ShowPathMarkers(const sPATH* path) {
    for (int i = 0; i < PATH_MARKER_COUNT; ++i) {
        cTavik_SCENE_OBJECT* marker = pathMarkers[i];
        if (marker == nullptr) continue;
        cLomar_VECTOR3 point;
        // Markers whose GetPoint fails are hidden, and a null path hides every marker that is set.
        const bool shown = path != nullptr && path->GetPoint(i, point);
        if (shown) marker->SetPosition(point);
        marker->SetVisible(shown);
    }
}
