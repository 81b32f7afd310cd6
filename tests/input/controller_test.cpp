// Game controllers through SDL's virtual joystick: axes, hat, buttons, and a device that goes away.
#include <SDL.h>
#include <gtest/gtest.h>

#include "foundation/app/input.h"

namespace {

// These counts are used both in SetUp and when the device is attached again after it is lost.
constexpr int AXES = 6;
constexpr int BUTTONS = 8;
constexpr int HATS = 1;

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
        deviceIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, AXES, BUTTONS, HATS);
        ASSERT_GE(deviceIndex, 0) << SDL_GetError();
        // Input is created and activated before any poll. It finds the virtual device attached
        // just before.
        CreateInput(nullptr, nullptr);
        input = cOrlen_INPUT::GetInstance();
        input->OnActivate(true);
        device = SDL_JoystickOpen(deviceIndex);  // a second handle to drive the virtual device
        ASSERT_NE(device, nullptr);
    }
    void TearDown() override {
        DestroyInput();
        // The device handle is null when a test has already closed it.
        if (device != nullptr) {
            SDL_JoystickClose(device);
        }
        SDL_JoystickDetachVirtual(deviceIndex);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    int deviceIndex = -1;
    SDL_Joystick* device = nullptr;
    cOrlen_INPUT* input = nullptr;
};

// With stick = 32767 − (device + 32768): −32768 gives 32767, 0 gives −1 and 32767 gives −32768.
// Rotation is device + 32768, which gives 0, 32768 and 65535.
TEST_F(ControllerTest, AxesAreMirroredAroundTheCentreAndRotationsKeptAsRead) {
    ASSERT_EQ(input->GetControllerCount(), 1);
    const struct {
        int16_t device;
        int32_t stick;     // PAD0_X, Y, Z: 32767 minus the 0..65535 value
        int32_t rotation;  // PAD0_RX, RY, RZ: the 0..65535 value
    } cases[] = {{-32768, 32767, 0}, {0, -1, 32768}, {32767, -32768, 65535}};
    for (const auto& entry : cases) {
        // Every axis gets the same value, so the check does not depend on which axis feeds which
        // code.
        for (int axis = 0; axis < AXES; ++axis) {
            SDL_JoystickSetVirtualAxis(device, axis, entry.device);
        }
        input->Update();
        for (int code : {PAD0_X, PAD0_Y, PAD0_Z}) {
            EXPECT_EQ(cOrlen_INPUT::GetState(code), entry.stick) << entry.device;
        }
        for (int code : {PAD0_RX, PAD0_RY, PAD0_RZ}) {
            EXPECT_EQ(cOrlen_INPUT::GetState(code), entry.rotation) << entry.device;
        }
    }
}

// Each hat direction is a 45° step, stored as 4500 hundredths of a degree; a centred hat reads −1.
TEST_F(ControllerTest, HatGivesHundredthsOfDegreesAndMinusOneAtRest) {
    const struct {
        uint8_t hat;
        int32_t pov;
    } cases[] = {{SDL_HAT_UP, 0},       {SDL_HAT_RIGHTUP, 4500},   {SDL_HAT_RIGHT, 9000}, {SDL_HAT_RIGHTDOWN, 13500},
                 {SDL_HAT_DOWN, 18000}, {SDL_HAT_LEFTDOWN, 22500}, {SDL_HAT_LEFT, 27000}, {SDL_HAT_LEFTUP, 31500},
                 {SDL_HAT_CENTERED, -1}};
    for (const auto& entry : cases) {
        SDL_JoystickSetVirtualHat(device, 0, entry.hat);
        input->Update();
        EXPECT_EQ(cOrlen_INPUT::GetState(PAD0_POV), entry.pov) << int(entry.hat);
    }
}

// The state is the number of polls the button has been held: 1, 2, 3, and 0 after release.
TEST_F(ControllerTest, ButtonsCountHeldPollsAndNeverReadMinusOne) {
    SDL_JoystickSetVirtualButton(device, 7, SDL_PRESSED);
    for (int expected = 1; expected <= 3; ++expected) {
        input->Update();
        EXPECT_EQ(cOrlen_INPUT::GetState(PAD0_BUTTON7), expected);
    }
    SDL_JoystickSetVirtualButton(device, 7, SDL_RELEASED);
    input->Update();
    EXPECT_EQ(cOrlen_INPUT::GetState(PAD0_BUTTON7), 0);
}

TEST_F(ControllerTest, LostControllerKeepsItsValuesUntilItReturns) {
    SDL_JoystickSetVirtualAxis(device, 0, 32767);
    input->Update();
    ASSERT_EQ(cOrlen_INPUT::GetState(PAD0_X), -32768);
    SDL_JoystickClose(device);
    device = nullptr;
    SDL_JoystickDetachVirtual(deviceIndex);
    // While the device is gone, each poll keeps the last axis value.
    for (int poll = 0; poll < 3; ++poll) {
        input->Update();  // one reacquire attempt per poll, never a loop
        EXPECT_EQ(cOrlen_INPUT::GetState(PAD0_X), -32768);
    }
    deviceIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, AXES, BUTTONS, HATS);
    ASSERT_GE(deviceIndex, 0);
    input->Update();  // found again: a fresh device reads its axes at the centre
    // A re-attached device starts with its axes at 0, and 32767 − 32768 gives −1.
    EXPECT_EQ(cOrlen_INPUT::GetState(PAD0_X), -1);
    device = SDL_JoystickOpen(deviceIndex);
    ASSERT_NE(device, nullptr);
    SDL_JoystickSetVirtualAxis(device, 0, -32768);
    input->Update();
    EXPECT_EQ(cOrlen_INPUT::GetState(PAD0_X), 32767);
}

}  // namespace
