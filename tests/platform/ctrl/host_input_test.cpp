/*
 * Checks how the host's keyboard and game controllers become console buttons and a stick position.
 * The plain mapping functions are tested by table and by a round trip; HostInput is then fed
 * events, first made by hand and then produced by SDL from a virtual controller, so no hardware is
 * needed. In the controller test a change passes from the virtual device through SDL's queue and
 * DrainEvents() into HostInput, so each change must be followed by a drain before the buttons or
 * stick are read.
 */
#include "platform/ctrl/host_input.h"

#include <gtest/gtest.h>

#include "platform/ctrl/ctrl.h"
#include "tests/platform/ctrl/drain_events.h"

namespace {

using platform::ctrl::HostInput;

// Sets only the type and the scancode; the other fields stay zero, so the key is identified by its
// position and not by the character it types.
SDL_Event Key(Uint32 type, SDL_Scancode key) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = key;
  return event;
}

TEST(HostInputTest, KeysAndControllerButtonsStandForTheConsoleButtons) {
  const struct {
    SDL_Scancode key;
    uint32_t button;
  } keys[] = {
      {SDL_SCANCODE_UP, PSP_CTRL_UP},
      {SDL_SCANCODE_RIGHT, PSP_CTRL_RIGHT},
      {SDL_SCANCODE_W, PSP_CTRL_TRIANGLE},
      {SDL_SCANCODE_A, PSP_CTRL_SQUARE},
      {SDL_SCANCODE_S, PSP_CTRL_CROSS},
      {SDL_SCANCODE_D, PSP_CTRL_CIRCLE},
      {SDL_SCANCODE_RETURN, PSP_CTRL_START},
      {SDL_SCANCODE_BACKSPACE, PSP_CTRL_SELECT},
      {SDL_SCANCODE_Q, PSP_CTRL_LTRIGGER},
      {SDL_SCANCODE_E, PSP_CTRL_RTRIGGER},
      {SDL_SCANCODE_F1, 0},
      {SDL_SCANCODE_UNKNOWN, 0},
  };
  // A key with no console button gives 0, which adds nothing when combined with the buttons held.
  for (const auto& k : keys) EXPECT_EQ(platform::ctrl::keyButton(k.key), k.button) << SDL_GetScancodeName(k.key);

  const struct {
    SDL_GameControllerButton button;
    uint32_t console;
  } buttons[] = {
      {SDL_CONTROLLER_BUTTON_A, PSP_CTRL_CROSS},
      {SDL_CONTROLLER_BUTTON_B, PSP_CTRL_CIRCLE},
      {SDL_CONTROLLER_BUTTON_X, PSP_CTRL_SQUARE},
      {SDL_CONTROLLER_BUTTON_Y, PSP_CTRL_TRIANGLE},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PSP_CTRL_DOWN},
      {SDL_CONTROLLER_BUTTON_START, PSP_CTRL_START},
      {SDL_CONTROLLER_BUTTON_BACK, PSP_CTRL_SELECT},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PSP_CTRL_RTRIGGER},
      {SDL_CONTROLLER_BUTTON_GUIDE, 0},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0},
  };
  for (const auto& b : buttons) EXPECT_EQ(platform::ctrl::controllerButton(b.button), b.console) << b.button;

  // And back: every button a key or controller button stands for.
  for (uint32_t bit = 1; bit != 0; bit <<= 1) {
    // Goes from a button to its key and back. The loop visits the 32 single bits and stops when
    // the shift pushes the last one out and leaves 0.
    const uint32_t key = platform::ctrl::keyButton(platform::ctrl::buttonKey(bit));
    const uint32_t pad = platform::ctrl::controllerButton(platform::ctrl::buttonControllerButton(bit));
    // A button with no key comes back as 0; coming back as another button would mean that the two
    // directions disagree.
    EXPECT_TRUE(key == bit || key == 0) << bit;
    // The keyboard and the controller must cover the same buttons, so a button added to one
    // mapping and not to the other fails here.
    EXPECT_EQ(key, pad) << bit;
  }
  EXPECT_EQ(platform::ctrl::buttonKey(PSP_CTRL_CIRCLE), SDL_SCANCODE_D);
  EXPECT_EQ(platform::ctrl::buttonKey(PSP_CTRL_HOLD), SDL_SCANCODE_UNKNOWN);

  // SDL's signed 16-bit axis becomes one byte with 128 as its centre. The three points agree with
  // (value + 32768) / 256 rounded down: 0, 128 and 65535 / 256 = 255.
  EXPECT_EQ(platform::ctrl::stickAxis(-32768), 0);
  EXPECT_EQ(platform::ctrl::stickAxis(0), 128);
  EXPECT_EQ(platform::ctrl::stickAxis(32767), 255);
}

TEST(HostInputTest, KeysAreHeldFromTheirPressToTheirRelease) {
  HostInput input;
  input.handle(Key(SDL_KEYDOWN, SDL_SCANCODE_S));
  input.handle(Key(SDL_KEYDOWN, SDL_SCANCODE_UP));
  // F1 stands for no button, so pressing it must leave the set unchanged.
  input.handle(Key(SDL_KEYDOWN, SDL_SCANCODE_F1));
  EXPECT_EQ(input.buttons(), PSP_CTRL_CROSS | PSP_CTRL_UP);
  input.handle(Key(SDL_KEYUP, SDL_SCANCODE_S));
  EXPECT_EQ(input.buttons(), PSP_CTRL_UP);
  // With no controller the stick rests at its centre, 128, and not at 0, which would be one end of
  // its travel.
  EXPECT_EQ(input.stickX(), 128);
  EXPECT_EQ(input.stickY(), 128);
}

TEST(HostInputTest, AVirtualControllerIsOpenedOnArrivalAndPlaysUntilRemoved) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  // SDL must accept the device as a game controller, or it would send joystick events without the
  // controller events this test relies on.
  ASSERT_TRUE(SDL_IsGameController(index));

  HostInput input;
  DrainEvents(input);
  // SDL finds a joystick by instance id only while it is open, and the test never opens it, so a
  // result here means that HostInput did so on the arrival event.
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(joystick, nullptr) << "the arrival opens the controller";

  // Values set on a virtual device take effect at SDL's next update, which DrainEvents() makes
  // before it empties the queue.
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  DrainEvents(input);
  EXPECT_EQ(input.buttons(), PSP_CTRL_CROSS | PSP_CTRL_LEFT);
  EXPECT_EQ(input.stickX(), 255);

  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
  DrainEvents(input);
  // Releasing one button leaves the other held.
  EXPECT_EQ(input.buttons(), PSP_CTRL_LEFT);

  // Removed while a button is down: nothing stays held.
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
  DrainEvents(input);
  // The left direction was never released, so it is the removal that must clear it.
  EXPECT_EQ(input.buttons(), 0u);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
