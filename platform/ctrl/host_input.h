// The controller in a window: the keyboard and game controllers stand for
// the console's buttons and stick. The window's event loop hands every SDL
// event to handle(); the held state is then the controller's sample.
//
// Keys (by position, so other layouts keep the shape):
//   arrows          directions
//   W A S D         TRIANGLE SQUARE CROSS CIRCLE (the face diamond)
//   Return, Space   START          Backspace, right Shift  SELECT
//   Q, E            L, R
// A game controller: its d-pad, face buttons by position (A bottom: CROSS,
// B right: CIRCLE, X left: SQUARE, Y top: TRIANGLE), Start, Back (SELECT),
// shoulders (L, R) and left stick; controllers attached later are opened
// as they come.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform::ctrl {

// The button bit (PSP_CTRL_*) a key stands for; 0 for any other key.
uint32_t keyButton(SDL_Scancode key);
// The button bit a game-controller button stands for; 0 for the others.
uint32_t controllerButton(uint8_t button);
// A stick axis (-32768 to 32767) as a sample axis (0 to 255, 128 centred).
uint8_t stickAxis(int16_t value);
// The first key and the game-controller button that stand for button bit
// `button`; SDL_SCANCODE_UNKNOWN and SDL_CONTROLLER_BUTTON_INVALID for a bit
// no key or button stands for.
SDL_Scancode buttonKey(uint32_t button);
SDL_GameControllerButton buttonControllerButton(uint32_t button);

class HostInput {
 public:
  HostInput() = default;
  ~HostInput();
  HostInput(const HostInput&) = delete;
  HostInput& operator=(const HostInput&) = delete;

  // Follows keys, controller buttons and sticks, and opens or closes a
  // controller as it is attached or removed (at most four at once).
  void handle(const SDL_Event& event);
  // The buttons held on the keyboard or any controller.
  uint32_t buttons() const;
  // The stick last moved (centred while none has moved).
  uint8_t stickX() const { return _stickX; }
  uint8_t stickY() const { return _stickY; }

 private:
  static constexpr int kControllers = 4;
  // The slot of the open controller `id`; -1 when it is not one of ours.
  int slotOf(SDL_JoystickID id) const;

  uint32_t _keyButtons = 0;
  uint8_t _stickX = 128;
  uint8_t _stickY = 128;
  SDL_GameController* _controllers[kControllers] = {};
  SDL_JoystickID _ids[kControllers] = {};
  uint32_t _padButtons[kControllers] = {};
};

}  // namespace platform::ctrl
