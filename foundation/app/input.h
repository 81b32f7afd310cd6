#pragma once
#include <cstdint>
#include <memory>

#include "foundation/app/input_codes.h"
#include "platform/input/input_device.h"
#include "platform/system/window.h"

// Keyboard, mouse and up to four game controllers, read once per frame into one table of
// INPUT_CODE_COUNT signed states that every subsystem reads by number. Keys and mouse buttons:
// n > 0 held for n polls (1: went down in this poll), -1 went up in this poll, 0 up; a press that
// began and ended between two polls reads 1 in the poll that sees it and -1 in the next. Two queues
// of KEY_QUEUE_SIZE key codes hold the keys that went down and up in the current poll.
class cOrlen_INPUT {
public:
    static constexpr int KEY_QUEUE_SIZE = 5;
    static constexpr double DOUBLE_CLICK_SECONDS = 0.3;

    // Fatal error when a device cannot be set up.
    cOrlen_INPUT(platform::InstanceHandle instance, platform::WindowHandle window);
    ~cOrlen_INPUT();
    static cOrlen_INPUT* GetInstance();

    void SetScreenSize(int width, int height);
    void SetMouseSpeed(float speed) { mouseSpeed = speed; }
    // The mouse's cooperative level: exclusive holds the pointer in the window (hidden) and reads
    // the device's own motion wherever the pointer is; shared, the level of the start, leaves the
    // pointer free. The mouse is unacquired for a change and acquired again.
    void SetMouseExclusive(bool exclusive);
    bool IsMouseExclusive() const { return mouseExclusive; }
    void OnActivate(bool active);
    // The poll: refreshes the table and the queues.
    void Update();

    void Init();
    void Release();
    void AcquireKeyboard(bool acquire);
    void AcquireMouse();
    void AcquireControllers();
    int GetControllerCount() const { return controllerCount; }

    static int32_t GetState(int code);
    static bool IsHeld(int code) { return GetState(code) > 0; }
    static bool IsPressed(int code) { return GetState(code) == 1; }
    static bool IsReleased(int code) { return GetState(code) < 0; }
    static bool WasKeyPressed(int key);
    static bool WasKeyReleased(int key);
    static int32_t GetPressedKey();  // first occupied slot of the pressed queue, -1 when empty
    static void ConsumePressedKey(int key);
    static void ConsumeReleasedKey(int key);
    static void PushPressedKey(int key);  // dropped when the queue is full
    static void PushReleasedKey(int key);

    // Clock of the double-click timer, in seconds; tests put a scripted clock here. Null
    // restores the monotonic clock.
    using ClockFunction = double (*)();
    static void SetClock(ClockFunction clock);

private:
    void ClearState();
    void PollKeyboard();
    void PollMouse();
    void UpdateDoubleClick(bool buttonDown, int32_t previousState);
    void PollControllers();
    void PollController(int index);

    std::unique_ptr<platform::InputSystem> system;
    std::unique_ptr<platform::InputMouse> mouse;
    std::unique_ptr<platform::InputKeyboard> keyboard;
    std::unique_ptr<platform::InputController> controllers[INPUT_MAX_PADS];
    int32_t controllerCount = 0;
    int32_t keyboardAcquireCount = 0;
    uint8_t keyboardState[platform::KEYBOARD_STATE_SIZE] = {};
    bool controllersUsable = false;
    double clickStart = 0;  // seconds of the clock when the pending click's button went up
    bool clickPending = false;
    platform::WindowHandle window = nullptr;
    platform::InstanceHandle instance = nullptr;
    int32_t screenWidth = 640, screenHeight = 480;
    float mouseSpeed = 1.0f;
    bool mouseExclusive = false;
};

void CreateInput(platform::InstanceHandle instance, platform::WindowHandle window);
void DestroyInput();
