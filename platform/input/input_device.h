#pragma once
#include <cstdint>
#include <memory>

struct SDL_Window;

// Keyboard, mouse and game controllers shaped like the three device kinds the input module reads,
// over SDL2. Keyboard and mouse states are kept from SDL events as they enter the event queue
// (so events pushed by tests count like real ones); controllers are sampled through the SDL
// joystick API. One thread.
namespace platform {

enum class InputResult {
    OK,                // done
    ALREADY_ACQUIRED,  // Acquire on an acquired device: nothing changed
    NOT_ACQUIRED,      // the device must be acquired before it is read
    INPUT_LOST,        // the device went away (a controller unplugged); acquire it again
    FAILED,            // any other failure
};

constexpr int KEYBOARD_STATE_SIZE = 256;  // one byte per key number, 0x80 while down
constexpr uint8_t KEY_DOWN_BIT = 0x80;
constexpr int MOUSE_BUTTON_COUNT = 8;
constexpr int WHEEL_DELTA = 120;  // wheel units per notch
constexpr int MAX_CONTROLLERS = 4;
constexpr int CONTROLLER_BUTTON_COUNT = 128;
constexpr uint32_t POV_CENTERED = 0xFFFFFFFFu;

// Key number (0..255, the classic set-1 scan-code numbering; extended keys at 0x80 + code) of an
// SDL scancode; 0 for keys without a number.
int KeyNumberOfScancode(int sdlScancode);

// How the mouse is shared with the rest of the desktop (its cooperative level).
enum class MouseCooperation {
    SHARED,     // non-exclusive, background: the pointer moves freely, and motion is the pointer's,
                // so it stops where the pointer stops (at the window's or the screen's edge)
    EXCLUSIVE,  // exclusive, foreground: while acquired the window holds the pointer (hidden, kept
                // inside it) and motion is the device's own, wherever the pointer is; the window
                // losing the focus ends the acquisition
};

struct MouseState {
    int32_t dx = 0, dy = 0;                    // relative motion since the last read, in mickeys
    int32_t wheel = 0;                         // WHEEL_DELTA per notch away from the user
    uint8_t buttons[MOUSE_BUTTON_COUNT] = {};  // 0x80 while down: 0 left, 1 right, 2 middle, 3.. extra
};

struct ControllerState {
    int32_t x = 0, y = 0, z = 0;     // axes, 0..65535, centre 32768 (z = third axis)
    int32_t rx = 0, ry = 0, rz = 0;  // fourth to sixth axes, 0..65535
    uint32_t pov[4] = {POV_CENTERED, POV_CENTERED, POV_CENTERED,
                       POV_CENTERED};               // hundredths of degrees clockwise from up
    uint8_t buttons[CONTROLLER_BUTTON_COUNT] = {};  // 0x80 while down
};

class InputKeyboard {
public:
    virtual ~InputKeyboard() = default;
    virtual InputResult Acquire() = 0;
    virtual InputResult Unacquire() = 0;
    // Copies the 256 key bytes; fails (state untouched) while not acquired. A key that went down
    // since the last read reads as down even when it is up again.
    virtual InputResult GetState(uint8_t state[KEYBOARD_STATE_SIZE]) = 0;
};

class InputMouse {
public:
    virtual ~InputMouse() = default;
    virtual InputResult Acquire() = 0;
    virtual InputResult Unacquire() = 0;
    // SHARED until set. Fails while acquired (unacquire first), and EXCLUSIVE fails without a
    // window.
    virtual InputResult SetCooperativeLevel(SDL_Window* window, MouseCooperation level) = 0;
    // The motion and wheel summed since the last successful read, and the buttons (one that went
    // down since that read reads as down even when it is up again); fails while not acquired, with
    // INPUT_LOST once an exclusive mouse lost it to the window losing the focus.
    virtual InputResult GetState(MouseState* state) = 0;
    // The cursor's last position over the window, in back-buffer pixels of that window.
    virtual void GetCursorPosition(SDL_Window* window, int* x, int* y) = 0;
};

class InputController {
public:
    virtual ~InputController() = default;
    virtual InputResult Acquire() = 0;
    virtual InputResult Unacquire() = 0;
    // Samples the device; INPUT_LOST once it is unplugged (Acquire then tries to find it again).
    virtual InputResult Poll() = 0;
    virtual InputResult GetState(ControllerState* state) = 0;
};

// The device factory: one per input module. Create fails (null) when SDL's event or joystick
// subsystem cannot start.
class InputSystem {
public:
    static std::unique_ptr<InputSystem> Create();
    virtual ~InputSystem() = default;
    virtual std::unique_ptr<InputKeyboard> CreateKeyboard() = 0;
    virtual std::unique_ptr<InputMouse> CreateMouse() = 0;
    // Number of game controllers attached now; CreateController opens the one of that index
    // (0..count-1), null when it cannot be opened.
    virtual int GetControllerCount() = 0;
    virtual std::unique_ptr<InputController> CreateController(int index) = 0;
};

}  // namespace platform
