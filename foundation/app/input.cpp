/*
 * Reads the keyboard, mouse and attached controllers once per Update into the shared state table,
 * and keeps one live object in a file-scope pointer that the constructor sets and that the
 * destructor or DestroyInput clears. The constructor clears the table and queues, then Init opens
 * the devices; a failure on any device except a controller is fatal, and a controller is kept only
 * when it opens. Each Update empties the key queues, then polls the keyboard and mouse, and polls
 * the controllers only when at least one opened. The keyboard is read only while its acquire count
 * is positive. OnActivate acquires the devices when the window gains focus and unacquires the
 * keyboard when it loses focus.
 */
#include "foundation/app/input.h"

#include <cmath>
#include <cstring>

#include "foundation/app/input_state.h"
#include "foundation/base/errors.h"
#include "foundation/base/timer.h"

namespace {

// The live object; CreateInput makes a new one only while this is null.
cOrlen_INPUT* inputInstance = nullptr;
// While null, Now falls back to cLomar_TIMER::GetTime.
cOrlen_INPUT::ClockFunction inputClock = nullptr;

// Key number read for each key input code 0..93.
constexpr uint8_t KEY_NUMBER_OF_CODE[INPUT_KEY_COUNT] = {
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,                    // 0..9
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // A..M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // N..Z
    0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x57, 0x58,        // F1..F12
    0x01, 0x0F, 0x39, 0x0E, 0x33, 0x34, 0x35, 0x1C, 0xDD, 0xD3,                    // ESCAPE..DELETE
    0x0C, 0x4E, 0x0D, 0x27, 0x28, 0x29, 0x2B, 0x1A, 0x1B,                          // MINUS..RBRACKET
    0x9D, 0x1D, 0xB8, 0x38, 0x36, 0x2A,                                            // RCONTROL..LSHIFT
    0xC8, 0xD0, 0xCB, 0xCD, 0xC9, 0xD1,                                            // UP..PAGEDOWN
    0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49,                    // NUMPAD0..9
    0x4E, 0x4A, 0x37, 0xB5, 0x45,                                                  // ADD..NUMLOCK
};

// Seconds for the double-click timer, taken from the clock set by SetClock when there is one.
double Now() { return inputClock != nullptr ? inputClock() : cLomar_TIMER::GetTime(); }

// Held-count rule of keys and mouse buttons: n > 0 held n polls, -1 released this poll, else 0.
int32_t NextButtonState(int32_t state, bool down) {
    // Example: from 0, a poll with the key down gives 1 and the next gives 2; a poll with it up
    // then gives -1, and the one after gives 0.
    if (down) {
        return state + 1;
    }
    return state > 0 ? -1 : 0;
}

}  // namespace

cOrlen_INPUT::cOrlen_INPUT(platform::InstanceHandle instance, platform::WindowHandle window)
    : window(window), instance(instance) {
    ClearState();
    // Registered before Init, so GetInstance already returns this object while the devices open.
    inputInstance = this;
    Init();
}

cOrlen_INPUT::~cOrlen_INPUT() {
    Release();
    DebugOutput("", 0, "DInput released");
    // The pointer is cleared only while it still names this object, so deleting another object
    // leaves the current registration.
    if (inputInstance == this) {
        inputInstance = nullptr;
    }
}

cOrlen_INPUT* cOrlen_INPUT::GetInstance() { return inputInstance; }

void cOrlen_INPUT::SetClock(ClockFunction clock) { inputClock = clock; }

void cOrlen_INPUT::ClearState() {
    // Zeroes all INPUT_CODE_COUNT entries of the shared table, including the mouse and controller
    // values.
    memset(InputStateTable(), 0, sizeof(int32_t) * INPUT_CODE_COUNT);
    ClearKeyQueues();
    clickPending = false;
}

void cOrlen_INPUT::Init() {
    // The mouse and keyboard come from the system object, so it must exist first; each failure up
    // to the keyboard ends the program through FatalError.
    system = platform::InputSystem::Create();
    if (system == nullptr) {
        FatalError("", 0, "DirectInputCreate failed");
    }
    mouse = system->CreateMouse();
    if (mouse == nullptr) {
        FatalError("", 0, "Failed to create direct input mouse device");
    }
    if (mouse->SetCooperativeLevel(window, platform::MouseCooperation::SHARED) != platform::InputResult::OK) {
        FatalError("", 0, "Failed to set cooperative level to mouse device");
    }
    keyboard = system->CreateKeyboard();
    if (keyboard == nullptr) {
        FatalError("", 0, "Failed to create keyboard device");
    }
    // Acquired at once, so the count starts at 1 when this succeeds and keys are read from the
    // first poll.
    AcquireKeyboard(true);
    controllersUsable = false;
    const int attached = system->GetControllerCount();
    // Controllers that fail to open are skipped and the opened ones are packed from slot 0, so a
    // slot need not match its device index; at most INPUT_MAX_PADS are kept.
    for (int index = 0; index < attached && controllerCount < INPUT_MAX_PADS; ++index) {
        controllers[controllerCount] = system->CreateController(index);
        if (controllers[controllerCount] != nullptr) {
            ++controllerCount;
        }
    }
    controllersUsable = controllerCount > 0;
    DebugOutput("", 0, "DInput mouse and keyboard device created");
}

void cOrlen_INPUT::Release() {
    // The devices are released before the system that created them.
    for (auto& controller : controllers) {
        if (controller != nullptr) {
            controller->Unacquire();
            controller.reset();
        }
    }
    // With the count at 0, AcquireControllers and PollControllers walk none of the emptied slots.
    controllerCount = 0;
    keyboard.reset();
    if (mouse != nullptr) {
        mouse->Unacquire();
        mouse.reset();
    }
    system.reset();
}

void cOrlen_INPUT::SetScreenSize(int newWidth, int newHeight) {
    screenWidth = newWidth;
    screenHeight = newHeight;
}

void cOrlen_INPUT::OnActivate(bool active) {
    AcquireKeyboard(active);
    if (active) {
        AcquireMouse();
        AcquireControllers();
    }
}

void cOrlen_INPUT::AcquireKeyboard(bool acquire) {
    if (keyboard == nullptr) {
        return;
    }
    if (acquire) {
        // Only a successful acquire raises the count, so after a failed one PollKeyboard leaves
        // the keyboard unread.
        if (keyboard->Acquire() == platform::InputResult::OK) {
            ++keyboardAcquireCount;
        }
        return;
    }
    // Example: from 1 the count falls to 0 and the keyboard is unacquired; from 0 it falls to -1
    // and the call is skipped.
    --keyboardAcquireCount;
    if (keyboardAcquireCount >= 0) {
        keyboard->Unacquire();
    }
}

void cOrlen_INPUT::AcquireMouse() {
    if (mouse != nullptr) {
        mouse->Acquire();
    }
}

void cOrlen_INPUT::SetMouseExclusive(bool exclusive) {
    if (mouse == nullptr || exclusive == mouseExclusive) {
        return;
    }
    // The mouse is unacquired before the change and acquired after it whether or not the change
    // worked; mouseExclusive follows only a successful change.
    mouse->Unacquire();
    const platform::MouseCooperation level =
        exclusive ? platform::MouseCooperation::EXCLUSIVE : platform::MouseCooperation::SHARED;
    if (mouse->SetCooperativeLevel(window, level) == platform::InputResult::OK) {
        mouseExclusive = exclusive;
    }
    mouse->Acquire();
}

void cOrlen_INPUT::AcquireControllers() {
    for (int index = 0; index < controllerCount; ++index) {
        controllers[index]->Acquire();
    }
}

void cOrlen_INPUT::Update() {
    // The queues are emptied first, so they hold only the keys that change in this poll.
    ClearKeyQueues();
    memset(keyboardState, 0, sizeof(keyboardState));
    PollKeyboard();
    PollMouse();
    if (controllersUsable) {
        PollControllers();
    }
}

void cOrlen_INPUT::PollKeyboard() {
    int32_t* states = InputStateTable();
    // With no held acquisition, every key reads 0 at once, so keys that were down are not reported
    // as released.
    if (keyboardAcquireCount <= 0) {
        memset(states, 0, sizeof(int32_t) * INPUT_KEY_COUNT);
        return;
    }
    const platform::InputResult result = keyboard->GetState(keyboardState);
    // A lost device lowers the count; on any failure the table entries keep last poll's values.
    if (result == platform::InputResult::INPUT_LOST) {
        --keyboardAcquireCount;
    }
    if (result != platform::InputResult::OK) {
        return;  // the key states keep their values
    }
    for (int code = 0; code < INPUT_KEY_COUNT; ++code) {
        const bool down = (keyboardState[KEY_NUMBER_OF_CODE[code]] & platform::KEY_DOWN_BIT) != 0;
        const int32_t previous = states[code];
        states[code] = NextButtonState(previous, down);
        // Only the transition polls queue a code: 1 goes to the pressed queue and -1 to the
        // released queue.
        if (states[code] == 1) {
            PushPressedKey(code);
        } else if (states[code] == -1) {
            PushReleasedKey(code);
        }
    }
}

void cOrlen_INPUT::PollMouse() {
    int32_t* states = InputStateTable();
    platform::MouseState mouseState;
    // A failed read counts as all buttons up and no motion, so held buttons read -1 in this poll;
    // one reacquire is tried per poll.
    if (mouse->GetState(&mouseState) != platform::InputResult::OK) {
        mouseState = platform::MouseState{};
        mouse->Acquire();  // one attempt per poll; the next poll tries again
    }
    const bool button0Down = (mouseState.buttons[0] & platform::KEY_DOWN_BIT) != 0;
    // Runs before the button loop, so it gets button 0's state from the previous poll.
    UpdateDoubleClick(button0Down, states[MOUSE_BUTTON0]);
    for (int button = 0; button < INPUT_MOUSE_BUTTON_COUNT; ++button) {
        const bool down = (mouseState.buttons[button] & platform::KEY_DOWN_BIT) != 0;
        states[MOUSE_BUTTON0 + button] = NextButtonState(states[MOUSE_BUTTON0 + button], down);
    }
    int cursorX = 0, cursorY = 0;
    mouse->GetCursorPosition(window, &cursorX, &cursorY);
    states[MOUSE_X] = cursorX;
    states[MOUSE_Y] = cursorY;
    // Motion is scaled by mouseSpeed and truncated toward zero: dx 3 at speed 0.5 gives 1.5,
    // stored as 1.
    states[MOUSE_DX] = static_cast<int32_t>(std::trunc(static_cast<float>(mouseState.dx) * mouseSpeed));
    states[MOUSE_DY] = static_cast<int32_t>(std::trunc(static_cast<float>(mouseState.dy) * mouseSpeed));
    // Any vertical motion, or horizontal motion of more than one unit, cancels a pending click, so
    // moving between clicks gives no double-click.
    if (std::abs(states[MOUSE_DX]) > 1 || states[MOUSE_DY] != 0) {
        clickPending = false;
    }
    // Wheel motion is counted in whole notches; integer division drops a partial notch.
    states[MOUSE_WHEEL] = mouseState.wheel / platform::WHEEL_DELTA;
}

void cOrlen_INPUT::UpdateDoubleClick(bool buttonDown, int32_t previousState) {
    int32_t* states = InputStateTable();
    states[MOUSE_DOUBLECLICK] = 0;
    // A release of button 0 starts the timer. A later press seen while the previous state is 0
    // ends the pending click and reports a double-click when less than DOUBLE_CLICK_SECONDS have
    // passed. Example: a release at 10.0 s followed by a press at 10.2 s gives 1; a press at 10.4
    // s gives 0.
    if (!buttonDown && previousState > 0 && !clickPending) {
        clickStart = Now();
        clickPending = true;
    } else if (buttonDown && previousState == 0 && clickPending) {
        if (Now() - clickStart < DOUBLE_CLICK_SECONDS) {
            states[MOUSE_DOUBLECLICK] = 1;
        }
        clickPending = false;
    }
}

void cOrlen_INPUT::PollControllers() {
    for (int index = 0; index < controllerCount; ++index) {
        PollController(index);
    }
}

void cOrlen_INPUT::PollController(int index) {
    platform::InputController& controller = *controllers[index];
    // A failed poll leads to one reacquire, and the state is still read afterwards.
    if (controller.Poll() != platform::InputResult::OK) {
        controller.Acquire();  // one attempt per poll; a lost device is looked for again next poll
    }
    platform::ControllerState state;
    if (controller.GetState(&state) != platform::InputResult::OK) {
        return;  // the values keep their previous values
    }
    // Each controller owns INPUT_PAD_VALUES consecutive entries from PAD0_BUTTON0: the button
    // counts, then the axes from entry 8 and the first hat from entry 14.
    int32_t* values = InputStateTable() + PAD0_BUTTON0 + INPUT_PAD_VALUES * index;
    for (int button = 0; button < INPUT_PAD_BUTTONS; ++button) {
        // Controller buttons count the polls they are held but drop straight to 0 on release, with
        // no -1 poll.
        values[button] = (state.buttons[button] & platform::KEY_DOWN_BIT) != 0 ? values[button] + 1 : 0;
    }
    // x, y and z are stored as 0x7FFF minus the reading, so a reading of 0 gives 32767 and a
    // reading of 0x7FFF gives 0; the rotations are stored as read.
    values[8] = 0x7FFF - state.x;
    values[9] = 0x7FFF - state.y;
    values[10] = 0x7FFF - state.z;
    values[11] = state.rx;
    values[12] = state.ry;
    values[13] = state.rz;
    values[14] = static_cast<int32_t>(state.pov[0]);
}

void CreateInput(platform::InstanceHandle instance, platform::WindowHandle window) {
    // A call while an object exists does nothing; the new object is reached through the file-scope
    // pointer, which its constructor sets.
    if (inputInstance == nullptr) {
        new cOrlen_INPUT(instance, window);
    }
}

void DestroyInput() {
    // Deleting null does nothing, so a call with no object only leaves the pointer null.
    delete inputInstance;
    inputInstance = nullptr;
}
