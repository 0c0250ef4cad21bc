/*
 * Replays a button mask as SDL input: send() compares it with the mask sent last and emits one
 * press or release for each changed bit, either as a pushed key event or on a virtual joystick.
 * The tables of host_input choose the key or controller button.
 */
#include "platform/ctrl/window_script_input.h"

#include <cstdio>

#include "platform/ctrl/host_input.h"

namespace platform::ctrl {

// The open handle is closed before its device is detached.
WindowScriptInput::~WindowScriptInput() {
  if (_joystick) SDL_JoystickClose(_joystick);
  if (_index >= 0) SDL_JoystickDetachVirtual(_index);
}

bool WindowScriptInput::attach() {
  // SDL drops controller input while no window of the program has the
  // keyboard focus, and a window off screen never gets it; the script is
  // the player at this window whatever has the focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // Sized by SDL's controller enums, so send() can use a controller button's value directly as the
  // joystick button's index.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  _index = SDL_JoystickAttachVirtualEx(&desc);
  if (_index >= 0) _joystick = SDL_JoystickOpen(_index);
  if (_joystick) return true;
  std::fprintf(stderr, "koru2: no virtual game controller (SDL: %s)\n", SDL_GetError());
  return false;
}

void WindowScriptInput::sendKey(uint32_t button, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = buttonKey(button);
  event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
  SDL_PushEvent(&event);
}

bool WindowScriptInput::send(uint32_t held) {
  // A failure leaves _sent alone, so the next call tries again with the changes still pending.
  if (_device == WindowInputDevice::kController && !_joystick && !attach()) return false;
  // Visits the differing bits from the lowest up: sent 0x40 and held 0x2010 differ in 0x2050,
  // giving 0x10 down, 0x40 up, 0x2000 down.
  for (uint32_t changed = held ^ _sent; changed != 0; changed &= changed - 1) {
    const uint32_t button = changed & (~changed + 1);
    const bool down = (held & button) != 0;
    if (_device == WindowInputDevice::kKeys) {
      // Bits without a key, such as PSP_CTRL_HOLD, are skipped but still recorded as sent.
      if (buttonKey(button) != SDL_SCANCODE_UNKNOWN) sendKey(button, down);
    } else if (buttonControllerButton(button) != SDL_CONTROLLER_BUTTON_INVALID) {
      SDL_JoystickSetVirtualButton(_joystick, buttonControllerButton(button), down ? SDL_PRESSED : SDL_RELEASED);
    }
  }
  _sent = held;
  return true;
}

}  // namespace platform::ctrl
