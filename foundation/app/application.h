#pragma once
#include <cstdint>

#include "platform/system/window.h"

class cLomar_FILE;
class cLomar_PARSER;
class cOrlen_ENGINE_SERVICE;

// Flag word bits of the application.
constexpr int APP_GRAPHICS = 1;    // create the graphics engine
constexpr int APP_SOUND = 2;       // create the sound manager
constexpr int APP_INPUT = 4;       // create the input module
constexpr int APP_FULLSCREEN = 8;  // default of the Fullscreen setting
constexpr int APP_MEDIA = 16;      // create the media player

// Language indices; each selects a text library.
enum eOrlen_LANGUAGE {
    LANGUAGE_DEFAULT = 0,
    LANGUAGE_GERMAN = 1,
    LANGUAGE_FRENCH = 2,
    LANGUAGE_SPANISH = 3,
    LANGUAGE_DUTCH = 4,
    LANGUAGE_ITALIAN = 5,
    LANGUAGE_POLISH = 6,
    LANGUAGE_CZECH = 7,
    LANGUAGE_JAPANESE = 8,
    LANGUAGE_CHINESE = 9,
    LANGUAGE_RUSSIAN = 10,
    LANGUAGE_CROATIAN = 11,
    LANGUAGE_SWEDISH = 12,
    LANGUAGE_AUTO = 13,  // take the detected language
};

// Sample slots and voices of the sound manager the framework creates.
constexpr int APP_SOUND_SAMPLES = 1000;
constexpr int APP_SOUND_VOICES = 64;

// Base class of every application: the main window and its messages, the start and end of the
// engine, input, media player and sound manager chosen by the flag word, the message pump with
// the per-frame services and the two render passes, and the configuration file. Exactly one
// object exists, a global of the most derived class; its constructor registers it.
class cOrlen_APPLICATION {
public:
    // Fatal error "Config file not found (%s)" when the configuration file is missing or empty.
    cOrlen_APPLICATION(int flags, const char* configPath);
    ~cOrlen_APPLICATION();

    static cOrlen_APPLICATION* GetInstance();

    virtual void Run() = 0;             // the main loop; returns when the program is to end
    virtual void Render(int pass) = 0;  // pass 0 after BeginFrame, pass 1 after RenderScene
    virtual void Reserved() {}
    virtual void OnActivate(bool active);                                  // every activation message
    virtual const char* GetCaption();                                      // "Kesti Application Window"
    virtual int GetIconId();                                               // -1
    virtual bool SaveConfig(cLomar_FILE* file);                            // writes nothing, true
    virtual bool ParseConfigKey(const char* word, cLomar_PARSER* parser);  // consumes nothing, true
    virtual bool PreInit(platform::InstanceHandle instance);               // true
    virtual bool OnCommand(int id, void* data, int extra);                 // true

    // Start-up, Run, shut-down. 0, or -1 when the window cannot be created.
    int Execute(platform::InstanceHandle instance, platform::InstanceHandle previous, char* commandLine, int show);
    // One pass of the message pump and, while active, one frame. False when the program is to end.
    bool PumpMessages();
    // The window procedure: forwards to the application's HandleMessage; 1 while there is none.
    static intptr_t WindowProc(platform::WindowHandle window, uint32_t message, intptr_t wParam, intptr_t lParam);
    intptr_t HandleMessage(platform::WindowHandle window, uint32_t message, intptr_t wParam, intptr_t lParam);

    void ReadConfig();
    // Rewrites the configuration file: the framework's five lines, then SaveConfig's. The bytes
    // go to a temporary file beside it that replaces the file once complete. True on success.
    bool WriteConfig(const char* path);

    void ShowMouseCursor(bool show);
    void SetLanguage(int index) { language = index; }
    int GetLanguage() const { return language; }
    int GetDetectedLanguage() const { return detectedLanguage; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetBitDepth() const { return bitDepth; }
    bool IsFullscreen() const { return fullscreen != 0; }
    bool IsFogUsed() const { return useFog != 0; }
    bool IsActive() const { return active != 0; }
    bool IsCloseRequested() const { return closeRequested != 0; }
    // Sets close requested: the next PumpMessages returns false. Never cleared.
    void RequestClose() { closeRequested = 1; }
    platform::WindowHandle GetWindow() const { return window; }
    // Opens a web address (http or https only) in the user's browser; true when it started.
    bool OpenDocument(const char* file);

protected:
    uint8_t active = 0;
    uint8_t closeRequested = 0;
    int32_t width = 640, height = 480;
    int32_t bitDepth = 16;
    int32_t flags = 0;
    uint8_t fullscreen = 0;
    uint8_t cursorHidden = 0;
    int32_t detectedLanguage = LANGUAGE_DEFAULT;
    int32_t language = LANGUAGE_AUTO;
    char configPath[256] = {};
    uint8_t configPresent = 0;
    uint8_t useFog = 1;
    cOrlen_ENGINE_SERVICE* engine = nullptr;  // the registered engine service once Create succeeded
    platform::InstanceHandle instance = nullptr;
    platform::WindowHandle window = nullptr;

private:
    void StartSubsystems();
    void StopSubsystems();
    bool DrainMessages();
    void RunFrameServices();
    void OnActivateMessage(intptr_t wParam);
    void ApplyConfigDefaultsWhereInvalid();
};

// The program entry's body: PreInit, then Execute. -1 when PreInit fails.
int ApplicationMain(platform::InstanceHandle instance, platform::InstanceHandle previous, char* commandLine, int show);
