// An input device with buttons and sticks, polled by its controller
// manager. Abstract: creating one through its meta object yields the
// console's class (igPSPController).
#pragma once

#include "engine/core/io/igEventProducer.h"

namespace Gap::Core {

class igWindow;

class igController : public igEventProducer {
  IG_DECLARE_META(igController)

 public:
  // --- Virtual operations after igEventProducer::update -------------------
  virtual int getButtonCount() = 0;
  // Reserved: do nothing, or answer a constant, on the console.
  virtual void reservedControllerOperationA();
  virtual int getStickCount() = 0;
  virtual void reservedControllerOperationB();
  virtual bool isButtonDown(int button) = 0;
  // 1.0 while the button is down, else 0.0.
  virtual float getButtonPressure(int button) = 0;
  // Bit n set while engine button n is down.
  virtual unsigned int getButtonState() = 0;
  // The stick's position; (0, 0) for an index the controller lacks.
  virtual void getStick(int index, float* x, float* y) = 0;
  virtual int reservedControllerQueryA();
  virtual void reservedControllerOperationC(int value);
  virtual int reservedControllerQueryB();
  virtual igWindow* getAttachedWindow() = 0;
  // Attaches the window (retained) whose events these are.
  virtual void setAttachedWindow(igWindow* window) = 0;
  virtual void reservedControllerOperationD();

  // The button reported for engine button `index` when `_isMapped` is set:
  // its entry of `_buttonMap`; the index itself when the map has no such
  // entry.
  int getMappedButton(int index);

  // Reflected fields, in registration order.
  // Per engine button, the button to report (owned; dropped on copy and
  // reset).
  int* _buttonMap = nullptr;
  bool _isMapped = false;

 protected:
  igController() = default;
};

static_assert(sizeof(igController) == 16, "header and two fields");

}  // namespace Gap::Core
