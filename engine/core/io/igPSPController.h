// The console's built-in controller: fourteen console buttons and the
// analog stick, read without waiting once per update. Button changes
// become button-down and button-up events, stick changes motion events.
#pragma once

#include <cstdint>

#include "engine/core/io/igController.h"
#include "engine/math/igVec2f.h"

namespace Gap::Core {

class igMetaEnum;

// The engine's button numbers (reflected as "PSPButtons").
enum PSPButtons : int {
  PSP_BUTTON_SELECT = 0,
  PSP_BUTTON_L3 = 1,
  PSP_BUTTON_R3 = 2,
  PSP_BUTTON_START = 3,
  PSP_BUTTON_UP = 4,
  PSP_BUTTON_RIGHT = 5,
  PSP_BUTTON_DOWN = 6,
  PSP_BUTTON_LEFT = 7,
  PSP_BUTTON_L1 = 8,
  PSP_BUTTON_R1 = 9,
  PSP_BUTTON_L2 = 10,
  PSP_BUTTON_R2 = 11,
  PSP_BUTTON_TRIANGLE = 12,
  PSP_BUTTON_CIRCLE = 13,
  PSP_BUTTON_CROSS = 14,
  PSP_BUTTON_SQUARE = 15,
  PSP_BUTTON_INTERCEPTED = 16,
  PSP_BUTTON_HOLD = 17,
};

class igPSPController : public igController {
  IG_DECLARE_META(igPSPController)

 public:
  // One row of the button table: a console button bit and the engine
  // button it sets.
  struct ButtonRow {
    uint32_t consoleBit;
    PSPButtons button;
  };
  static constexpr int kButtonRows = 14;
  static constexpr int kButtonCount = 18;

  igPSPController() = default;

  // Centres the sticks, releases every button, sets the console controller
  // to analog sampling and applies both trigger mappings.
  void userInitialize(bool fromFile) override;

  // Reads the latest sample: a changed stick is stored and reported as one
  // motion event of stick 0; then each engine button that changed is
  // reported, from bit 0 upward, as down or up. The new buttons are kept
  // also without a manager.
  void update(igInterfaceManager* manager) override;

  // 12 buttons and 1 stick on the console.
  int getButtonCount() override;
  int getStickCount() override;
  // False for a number outside the state's 32 bits.
  bool isButtonDown(int button) override;
  float getButtonPressure(int button) override;
  unsigned int getButtonState() override;
  // Sticks 0 and 1.
  void getStick(int index, float* x, float* y) override;
  igWindow* getAttachedWindow() override;
  void setAttachedWindow(igWindow* window) override;

  // Store the trigger's engine button in the field and in the trigger's row
  // of the button table, which all controllers share. A value that is no
  // engine button changes nothing.
  void setLeftTriggerMapping(PSPButtons button);
  void setRightTriggerMapping(PSPButtons button);

  // The shared button table, in conversion order.
  static const ButtonRow* getButtonTable() { return _buttonTable; }
  // The enumeration "PSPButtons" (made on first use).
  static igMetaEnum* getPSPButtonsMetaEnum();

  // Fields, in registration order.
  Math::igVec2f _stick[2];
  unsigned int _buttonState = 0;
  // The window whose events these are (counted).
  igWindow* _attachedWindow = nullptr;
  PSPButtons _leftTriggerMapping = PSP_BUTTON_L2;
  PSPButtons _rightTriggerMapping = PSP_BUTTON_R2;

 private:
  static constexpr int kLeftTriggerRow = 8;
  static constexpr int kRightTriggerRow = 9;
  static ButtonRow _buttonTable[kButtonRows];
};

static_assert(sizeof(igPSPController) == 48, "igController and five fields");

}  // namespace Gap::Core
