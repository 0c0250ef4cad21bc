// Buttons played through a window's own input, as a player at the keyboard
// or at a game controller would press them: each change becomes an SDL key
// event of the key that stands for the button, or a press on an SDL virtual
// game controller attached for the purpose. The window then reads them as
// it reads any input (host_input.h). Lets a scripted run take the window's
// path; needs SDL's game-controller subsystem for the controller, which an
// open window has.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform::ctrl {

enum class WindowInputDevice { kKeys, kController };

class WindowScriptInput {
 public:
  explicit WindowScriptInput(WindowInputDevice device) : _device(device) {}
  // Detaches the virtual controller.
  ~WindowScriptInput();
  WindowScriptInput(const WindowScriptInput&) = delete;
  WindowScriptInput& operator=(const WindowScriptInput&) = delete;

  // Sends every change from the buttons sent last to `held`. The controller
  // is attached on the first call. False, with SDL's reason on stderr, when
  // it cannot be attached.
  bool send(uint32_t held);

 private:
  bool attach();
  void sendKey(uint32_t button, bool down);

  WindowInputDevice _device;
  uint32_t _sent = 0;
  int _index = -1;
  SDL_Joystick* _joystick = nullptr;
};

}  // namespace platform::ctrl
