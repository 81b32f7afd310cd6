/*
 * Holds the single application object and its life. The constructor demands the config file and
 * records the flag bits; Execute detects the language, reads the config, opens a window centred on
 * the screen, starts the engine, input, media and sound subsystems the flags ask for, runs, then
 * stops them. ApplicationMain finds the object the constructor registered, lets PreInit refuse,
 * then calls Execute. The virtual hooks here do nothing and report success, leaving caption, icon,
 * config handling and commands to subclasses.
 */
#include "foundation/app/application.h"

#include <cstring>

#include "foundation/app/engine_service.h"
#include "foundation/app/input.h"
#include "foundation/app/media_player.h"
#include "foundation/app/sound_manager.h"
#include "foundation/base/errors.h"
#include "foundation/base/file.h"
#include "platform/system/language.h"
#include "platform/system/open_document.h"

namespace {

// Set by each constructor; the destructor clears it only while it still points to that object.
cOrlen_APPLICATION* applicationInstance = nullptr;
int systemLanguage = LANGUAGE_DEFAULT;  // found by the language probe at the start of Execute

}  // namespace

cOrlen_APPLICATION::cOrlen_APPLICATION(int flagWord, const char* path) {
    if (!FileExists(path)) {
        FatalError("", 0, "Config file not found (%s)", path);
    }
    flags = flagWord;
    // Kept as 0 or 1 from the APP_FULLSCREEN bit.
    fullscreen = (flagWord & APP_FULLSCREEN) != 0 ? 1 : 0;
    applicationInstance = this;
    strncpy(configPath, path, sizeof(configPath) - 1);
    configPresent = 1;
}

cOrlen_APPLICATION::~cOrlen_APPLICATION() {
    if (applicationInstance == this) {
        applicationInstance = nullptr;
    }
}

cOrlen_APPLICATION* cOrlen_APPLICATION::GetInstance() { return applicationInstance; }

void cOrlen_APPLICATION::OnActivate(bool) {}

const char* cOrlen_APPLICATION::GetCaption() { return "Kesti Application Window"; }

int cOrlen_APPLICATION::GetIconId() { return -1; }

bool cOrlen_APPLICATION::SaveConfig(cLomar_FILE*) { return true; }

bool cOrlen_APPLICATION::ParseConfigKey(const char*, cLomar_PARSER*) { return true; }

bool cOrlen_APPLICATION::PreInit(platform::InstanceHandle) { return true; }

bool cOrlen_APPLICATION::OnCommand(int, void*, int) { return true; }

int cOrlen_APPLICATION::Execute(platform::InstanceHandle programInstance, platform::InstanceHandle, char*, int) {
    systemLanguage = platform::DetectSystemLanguage();
    if (configPresent != 0) {
        ReadConfig();
    }
    int screenWidth = 0, screenHeight = 0;
    platform::GetScreenSize(&screenWidth, &screenHeight);
    // Centres the window: a 1920-wide screen and an 800-wide window put x at 560.
    const int x = (screenWidth - width) / 2;
    const int y = (screenHeight - height) / 2;
    window = platform::CreateMainWindow(GetCaption(), GetIconId(), x, y, width, height, &WindowProc);
    // Without a window Execute returns -1 before any subsystem starts.
    if (window == nullptr) {
        return -1;
    }
    active = 1;
    instance = programInstance;
    detectedLanguage = systemLanguage;
    // LANGUAGE_AUTO is replaced by the detected system language.
    if (language == LANGUAGE_AUTO) {
        language = detectedLanguage;
    }
    SetErrorWindow(window);
    StartSubsystems();
    Run();
    StopSubsystems();
    return 0;
}

void cOrlen_APPLICATION::StartSubsystems() {
    cOrlen_ENGINE_SERVICE* service = GetEngineService();
    // The engine exists only with APP_GRAPHICS and a service; failing to create it is fatal.
    if ((flags & APP_GRAPHICS) != 0 && service != nullptr) {
        if (!service->Create(window, instance, fullscreen != 0, width, height, bitDepth, false)) {
            FatalError("", 0, "Failed to create engine");
        }
        engine = service;
        engine->EnableFog(useFog != 0);
    }
    platform::ShowMainWindow(window);
    if ((flags & APP_INPUT) != 0) {
        CreateInput(instance, window);
        cOrlen_INPUT::GetInstance()->SetScreenSize(width, height);
    }
    if ((flags & APP_MEDIA) != 0) {
        CreateMediaPlayer(window);
    }
    if ((flags & APP_SOUND) != 0) {
        CreateSoundManager(window, APP_SOUND_SAMPLES, APP_SOUND_VOICES);
    }
}

// Everything Execute made, in its order; the window goes last so that a later Execute in the same
// process starts afresh.
void cOrlen_APPLICATION::StopSubsystems() {
    if (engine != nullptr) {
        engine->Release();
        engine = nullptr;
    }
    if ((flags & APP_INPUT) != 0) {
        DestroyInput();
    }
    if ((flags & APP_MEDIA) != 0) {
        DestroyMediaPlayer();
    }
    if ((flags & APP_SOUND) != 0) {
        DestroySoundManager();
    }
    // The system cursor is shown again if ShowMouseCursor last hid it.
    if (cursorHidden != 0) {
        ShowMouseCursor(true);
    }
    SetErrorWindow(nullptr);
    platform::DestroyMainWindow(window);
    window = nullptr;
}

void cOrlen_APPLICATION::ShowMouseCursor(bool show) {
    platform::ShowSystemCursor(show);
    cursorHidden = show ? 0 : 1;
}

bool cOrlen_APPLICATION::OpenDocument(const char* file) { return platform::OpenWebAddress(file); }

int ApplicationMain(platform::InstanceHandle instance, platform::InstanceHandle previous, char* commandLine, int show) {
    cOrlen_APPLICATION* application = cOrlen_APPLICATION::GetInstance();
    // Returns -1 when no application object was constructed or PreInit refuses.
    if (application == nullptr || !application->PreInit(instance)) {
        return -1;
    }
    return application->Execute(instance, previous, commandLine, show);
}
