// The interface manager the application uses: once per frame it polls its
// devices, in order, and hands every event they deliver to the function
// the application installed for that kind of event (none: the event is
// dropped).
#pragma once

#include "engine/core/io/igInterfaceManager.h"

namespace Gap::Core {

class igController;
class igEventProducer;
class igWindow;

// The installable functions, by the arguments they receive.
// Mouse motion, key down and key up: (window, value).
using igWindowValueFunction = void (*)(igWindow* window, int value);
// Mouse buttons, window move and resize: (window, value, value).
using igWindowPairFunction = void (*)(igWindow* window, int a, int b);
// Asked whether the window may close (the second argument is 1).
using igWindowCloseFunction = bool (*)(igWindow* window, int request);
// Controller connection and disconnection.
using igControllerFunction = void (*)(igWindow* window, igController* controller);
// Controller button down and up: the (mapped) engine button.
using igControllerButtonFunction = void (*)(igWindow* window, igController* controller, int button);
// Stick motion: the stick's index and position.
using igControllerStickFunction = void (*)(igWindow* window, igController* controller, int stick, float x,
                                           float y);
// Button pressure, slider and point of view: an index and its value.
using igControllerValueFunction = void (*)(igWindow* window, igController* controller, int index, float value);

class igDefaultInterfaceManager : public igInterfaceManager {
  IG_DECLARE_META(igDefaultInterfaceManager)

 public:
  igDefaultInterfaceManager() = default;

  // The manager as the target of device events: null when it is not a
  // default interface manager (the events then go nowhere).
  static igDefaultInterfaceManager* asEventTarget(igInterfaceManager* manager);

  // --- Virtual operations after igObject's -------------------------------
  // Each calls its installed function, if any.
  virtual void mouseMotion(igWindow* window, int value);
  virtual void mouseButtonDown(igWindow* window, int a, int b);
  virtual void mouseButtonUp(igWindow* window, int a, int b);
  virtual void windowMove(igWindow* window, int x, int y);
  virtual void windowResize(igWindow* window, int width, int height);
  // Closes the window unless the installed function answers false.
  virtual void windowClose(igWindow* window);
  virtual void controllerJoystickMotion(igWindow* window, igController* controller, int stick, float x, float y);
  virtual void controllerButtonDown(igWindow* window, igController* controller, int button);
  virtual void controllerButtonUp(igWindow* window, igController* controller, int button);
  virtual void controllerButtonPressure(igWindow* window, igController* controller, int button, float value);
  virtual void controllerConnection(igWindow* window, igController* controller);
  virtual void controllerDisconnection(igWindow* window, igController* controller);
  virtual void controllerSlider(igWindow* window, igController* controller, int slider, float value);
  virtual void controllerPointOfView(igWindow* window, igController* controller, int index, float value);
  virtual void keyDown(igWindow* window, int key);
  virtual void keyUp(igWindow* window, int key);
  // Polls every device, in list order; events arrive before it returns.
  virtual void update();
  // Appends the device (retained); it is polled after those before it.
  virtual void addDevice(igEventProducer* producer);
  // Releases every device and gives the list's storage back.
  virtual void removeAllDevices();

  // Reflected fields, in registration order: the installed functions, all
  // null by default.
  igWindowValueFunction _mouseMotionFunction = nullptr;
  igWindowPairFunction _mouseButtonDownFunction = nullptr;
  igWindowPairFunction _mouseButtonUpFunction = nullptr;
  igWindowPairFunction _windowMoveFunction = nullptr;
  igWindowPairFunction _windowResizeFunction = nullptr;
  igWindowCloseFunction _windowCloseFunction = nullptr;
  igControllerStickFunction _controllerJoystickMotionFunction = nullptr;
  igControllerButtonFunction _controllerButtonDownFunction = nullptr;
  igControllerButtonFunction _controllerButtonUpFunction = nullptr;
  igControllerValueFunction _controllerButtonPressureFunction = nullptr;
  igControllerFunction _controllerConnectionFunction = nullptr;
  igControllerFunction _controllerDisconnectionFunction = nullptr;
  igControllerValueFunction _controllerSliderFunction = nullptr;
  igControllerValueFunction _controllerPointOfViewFunction = nullptr;
  igWindowValueFunction _keyDownFunction = nullptr;
  igWindowValueFunction _keyUpFunction = nullptr;
};

static_assert(sizeof(igDefaultInterfaceManager) == 12 + 16 * 4, "igInterfaceManager and sixteen functions");

}  // namespace Gap::Core
