/*
 * Turns SDL events into held button bits and a stick position. Two binding tables serve both
 * directions: from an SDL code to a button bit for handle(), and from a bit back to a code for
 * callers that produce input. The keyboard has its own bit mask and each open controller has one
 * in its slot, and buttons() merges them, so a release on one device leaves a button held on
 * another. The stick is shared by all slots.
 */
#include "platform/ctrl/host_input.h"

#include "platform/ctrl/ctrl.h"

namespace platform::ctrl {

namespace {

// One table row; the code type varies so that keys and controller buttons can share the two
// lookups below.
template <typename Code>
struct Binding {
  Code code;
  uint32_t button;
};

// Order matters where two keys share a bit, because codeOf takes the first match: START gives
// Return, SELECT gives Backspace.
constexpr Binding<SDL_Scancode> kKeys[] = {
    {SDL_SCANCODE_UP, PSP_CTRL_UP},
    {SDL_SCANCODE_DOWN, PSP_CTRL_DOWN},
    {SDL_SCANCODE_LEFT, PSP_CTRL_LEFT},
    {SDL_SCANCODE_RIGHT, PSP_CTRL_RIGHT},
    {SDL_SCANCODE_W, PSP_CTRL_TRIANGLE},
    {SDL_SCANCODE_A, PSP_CTRL_SQUARE},
    {SDL_SCANCODE_S, PSP_CTRL_CROSS},
    {SDL_SCANCODE_D, PSP_CTRL_CIRCLE},
    {SDL_SCANCODE_RETURN, PSP_CTRL_START},
    {SDL_SCANCODE_SPACE, PSP_CTRL_START},
    {SDL_SCANCODE_BACKSPACE, PSP_CTRL_SELECT},
    {SDL_SCANCODE_RSHIFT, PSP_CTRL_SELECT},
    {SDL_SCANCODE_Q, PSP_CTRL_LTRIGGER},
    {SDL_SCANCODE_E, PSP_CTRL_RTRIGGER},
};

constexpr Binding<SDL_GameControllerButton> kControllerButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PSP_CTRL_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PSP_CTRL_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PSP_CTRL_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PSP_CTRL_RIGHT},
    {SDL_CONTROLLER_BUTTON_A, PSP_CTRL_CROSS},
    {SDL_CONTROLLER_BUTTON_B, PSP_CTRL_CIRCLE},
    {SDL_CONTROLLER_BUTTON_X, PSP_CTRL_SQUARE},
    {SDL_CONTROLLER_BUTTON_Y, PSP_CTRL_TRIANGLE},
    {SDL_CONTROLLER_BUTTON_START, PSP_CTRL_START},
    {SDL_CONTROLLER_BUTTON_BACK, PSP_CTRL_SELECT},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PSP_CTRL_LTRIGGER},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PSP_CTRL_RTRIGGER},
};

// Maps a code to its bit. The 0 for an unbound code is harmless to handle(): OR with 0 and AND
// with ~0 both leave the mask as it was.
template <typename Code, size_t N>
uint32_t buttonOf(const Binding<Code> (&bindings)[N], int code) {
  for (const Binding<Code>& binding : bindings) {
    if (binding.code == code) return binding.button;
  }
  return 0;
}

// The reverse lookup; `button` must be a single bit, since a combination equals no row and gives
// `none`.
template <typename Code, size_t N>
Code codeOf(const Binding<Code> (&bindings)[N], uint32_t button, Code none) {
  for (const Binding<Code>& binding : bindings) {
    if (binding.button == button) return binding.code;
  }
  return none;
}

}  // namespace

uint32_t keyButton(SDL_Scancode key) { return buttonOf(kKeys, key); }

SDL_Scancode buttonKey(uint32_t button) { return codeOf(kKeys, button, SDL_SCANCODE_UNKNOWN); }

SDL_GameControllerButton buttonControllerButton(uint32_t button) {
  return codeOf(kControllerButtons, button, SDL_CONTROLLER_BUTTON_INVALID);
}

uint32_t controllerButton(uint8_t button) { return buttonOf(kControllerButtons, button); }

// Shifts the range to 0..65535 and keeps the high byte: -32768 gives 0, 0 gives 128, 32767 gives
// 255. The sum is done in 32 bits, where it cannot overflow.
uint8_t stickAxis(int16_t value) { return static_cast<uint8_t>((static_cast<int32_t>(value) + 32768) >> 8); }

HostInput::~HostInput() {
  for (SDL_GameController* controller : _controllers) {
    if (controller) SDL_GameControllerClose(controller);
  }
}

// The pointer is tested first because a closed slot keeps its old id.
int HostInput::slotOf(SDL_JoystickID id) const {
  for (int slot = 0; slot < kControllers; ++slot) {
    if (_controllers[slot] && _ids[slot] == id) return slot;
  }
  return -1;
}

uint32_t HostInput::buttons() const {
  uint32_t held = _keyButtons;
  for (uint32_t pad : _padButtons) held |= pad;
  return held;
}

void HostInput::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      _keyButtons |= keyButton(event.key.keysym.scancode);
      break;
    case SDL_KEYUP:
      _keyButtons &= ~keyButton(event.key.keysym.scancode);
      break;
    // In this event `which` is a device index, while in the removal, button and axis events it is
    // an instance id; the index is therefore converted before the lookup.
    case SDL_CONTROLLERDEVICEADDED: {
      // A controller already open (announced twice) keeps its slot.
      if (slotOf(SDL_JoystickGetDeviceInstanceID(event.cdevice.which)) >= 0) break;
      // Takes the first free slot. If opening fails the slot stays null and so free; with all four
      // taken, the newcomer is ignored.
      for (int slot = 0; slot < kControllers; ++slot) {
        if (_controllers[slot]) continue;
        _controllers[slot] = SDL_GameControllerOpen(event.cdevice.which);
        if (_controllers[slot]) _ids[slot] = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_controllers[slot]));
        break;
      }
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const int slot = slotOf(event.cdevice.which);
      if (slot < 0) break;
      SDL_GameControllerClose(_controllers[slot]);
      _controllers[slot] = nullptr;
      // Button-up events arriving after this find no slot, so bits left here would stay held.
      _padButtons[slot] = 0;
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const int slot = slotOf(event.cbutton.which);
      if (slot < 0) break;
      const uint32_t bit = controllerButton(event.cbutton.button);
      _padButtons[slot] = event.type == SDL_CONTROLLERBUTTONDOWN ? _padButtons[slot] | bit : _padButtons[slot] & ~bit;
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (slotOf(event.caxis.which) < 0) break;
      // Whichever open controller moved last sets the axis; the other axes are ignored.
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) _stickX = stickAxis(event.caxis.value);
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) _stickY = stickAxis(event.caxis.value);
      break;
    default:
      break;
  }
}

}  // namespace platform::ctrl
