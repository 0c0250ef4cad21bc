/*
 * Turns controller samples into engine stick positions, a button bit mask and events. Each update
 * peeks one sample, compares it with the stored state and reports the differences to the manager
 * if it accepts events. The button table translates console bits into engine buttons; its two
 * trigger rows can be remapped, and the table is static, so a remapping reaches every controller.
 * userInitialize has to run first, since it selects analog sampling and copies the trigger fields
 * into the table.
 */
#include "engine/core/io/igPSPController.h"

#include "engine/core/io/igDefaultInterfaceManager.h"
#include "engine/core/io/igWindow.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/math/igMathMetaFields.h"
#include "platform/ctrl/ctrl.h"

namespace Gap::Core {

namespace {

// A stick byte (0 to 255, centre 128) as a position from -1 to 127/128;
// `flip` turns the axis so that up is positive. Exact in single precision.
float stickAxis(uint8_t value, bool flip) {
  // Unflipped, 0 gives -1.0, 128 gives 0.0 and 255 gives 127/128. Flipped, 0 gives 1.0 and 255
  // gives -127/128.
  const int offset = flip ? 128 - value : value - 128;
  return static_cast<float>(offset) / 128.0f;
}

// Guards the trigger setters: a number that passes, 0 to 17, is also a valid shift for the 32-bit
// mask built in update.
bool isEngineButton(int button) { return button >= 0 && button < igPSPController::kButtonCount; }

}  // namespace

IG_FIELDS(igPSPController) = {
    IG_FIELD(Math::igVec2fArrayMetaField, _stick),
    IG_FIELD(igUnsignedIntMetaField, _buttonState),
    IG_FIELD(igObjectRefMetaField, _attachedWindow),
    IG_FIELD(igEnumMetaField, _leftTriggerMapping).metaEnum(&igPSPController::getPSPButtonsMetaEnum, PSP_BUTTON_L2),
    IG_FIELD(igEnumMetaField, _rightTriggerMapping).metaEnum(&igPSPController::getPSPButtonsMetaEnum, PSP_BUTTON_R2),
};

IG_DEFINE_META(igPSPController, igController, .fields = &igPSPController::_fields, .libraryGuard = &igCoreLibraryGuard)

igPSPController::ButtonRow igPSPController::_buttonTable[kButtonRows] = {
    {PSP_CTRL_UP, PSP_BUTTON_UP},
    {PSP_CTRL_DOWN, PSP_BUTTON_DOWN},
    {PSP_CTRL_LEFT, PSP_BUTTON_LEFT},
    {PSP_CTRL_RIGHT, PSP_BUTTON_RIGHT},
    {PSP_CTRL_CIRCLE, PSP_BUTTON_CIRCLE},
    {PSP_CTRL_CROSS, PSP_BUTTON_CROSS},
    {PSP_CTRL_TRIANGLE, PSP_BUTTON_TRIANGLE},
    {PSP_CTRL_SQUARE, PSP_BUTTON_SQUARE},
    {PSP_CTRL_LTRIGGER, PSP_BUTTON_L2},
    {PSP_CTRL_RTRIGGER, PSP_BUTTON_R2},
    {PSP_CTRL_SELECT, PSP_BUTTON_SELECT},
    {PSP_CTRL_START, PSP_BUTTON_START},
    {PSP_CTRL_INTERCEPTED, PSP_BUTTON_INTERCEPTED},
    {PSP_CTRL_HOLD, PSP_BUTTON_HOLD},
};

// The enumeration is created once and kept in the static pointer, so later calls return the same
// object.
igMetaEnum* igPSPController::getPSPButtonsMetaEnum() {
  static igMetaEnum* buttons = nullptr;
  if (!buttons) {
    static constexpr igMetaEnumRow rows[] = {
        IG_ENUMERATOR(PSP_BUTTON_SELECT),   IG_ENUMERATOR(PSP_BUTTON_L3),          IG_ENUMERATOR(PSP_BUTTON_R3),
        IG_ENUMERATOR(PSP_BUTTON_START),    IG_ENUMERATOR(PSP_BUTTON_UP),          IG_ENUMERATOR(PSP_BUTTON_RIGHT),
        IG_ENUMERATOR(PSP_BUTTON_DOWN),     IG_ENUMERATOR(PSP_BUTTON_LEFT),        IG_ENUMERATOR(PSP_BUTTON_L1),
        IG_ENUMERATOR(PSP_BUTTON_R1),       IG_ENUMERATOR(PSP_BUTTON_L2),          IG_ENUMERATOR(PSP_BUTTON_R2),
        IG_ENUMERATOR(PSP_BUTTON_TRIANGLE), IG_ENUMERATOR(PSP_BUTTON_CIRCLE),      IG_ENUMERATOR(PSP_BUTTON_CROSS),
        IG_ENUMERATOR(PSP_BUTTON_SQUARE),   IG_ENUMERATOR(PSP_BUTTON_INTERCEPTED), IG_ENUMERATOR(PSP_BUTTON_HOLD),
    };
    static_assert(std::size(rows) == kButtonCount, "one row per button");
    buttons = igMetaEnum::create("PSPButtons", rows);
  }
  return buttons;
}

void igPSPController::userInitialize(bool fromFile) {
  igController::userInitialize(fromFile);
  _stick[0] = {0.0f, 0.0f};
  _stick[1] = {0.0f, 0.0f};
  _buttonState = 0;
  sceCtrlSetSamplingMode(PSP_CTRL_MODE_ANALOG);
  // Passing each field through its own setter looks redundant, but the setter is what copies the
  // value into the shared table. A field value outside the engine's buttons leaves the table row
  // unchanged.
  setLeftTriggerMapping(_leftTriggerMapping);
  setRightTriggerMapping(_rightTriggerMapping);
}

void igPSPController::update(igInterfaceManager* manager) {
  SceCtrlData sample;
  // Without a sample the stored state stays and no event is sent, so a held button remains held.
  if (sceCtrlPeekBufferPositive(&sample, 1) != 1) return;
  igDefaultInterfaceManager* events = igDefaultInterfaceManager::asEventTarget(manager);

  const float x = stickAxis(sample.Lx, false);
  const float y = stickAxis(sample.Ly, true);
  // Exact comparison is fine here because a sample byte converts to the same float each time.
  if (x != _stick[0].x || y != _stick[0].y) {
    // Stored before the event, so a handler that calls getStick already sees the new position.
    _stick[0] = {x, y};
    if (events) events->controllerJoystickMotion(_attachedWindow, this, 0, x, y);
  }

  // Several rows may set the same engine button. If a trigger is mapped to a button that another
  // row also sets, the bit stays set until both are released.
  unsigned int buttons = 0;
  for (const ButtonRow& row : _buttonTable)
    if (sample.Buttons & row.consoleBit) buttons |= 1u << row.button;

  if (events) {
    // A set bit marks a change. Going from L2 (0x0400) to cross (0x4000) gives 0x4400, so bit 10
    // is reported up and then bit 14 down.
    const unsigned int changed = _buttonState ^ buttons;
    for (int bit = 0; bit < 32; ++bit) {
      const unsigned int mask = 1u << bit;
      if (!(changed & mask)) continue;
      // The mapping changes only the number that is reported; `_buttonState` keeps the unmapped
      // bits.
      const int button = _isMapped ? getMappedButton(bit) : bit;
      if (buttons & mask)
        events->controllerButtonDown(_attachedWindow, this, button);
      else
        events->controllerButtonUp(_attachedWindow, this, button);
    }
  }
  // Stored after the events, so getButtonState and isButtonDown still answer with the previous
  // state inside a handler.
  _buttonState = buttons;
}

int igPSPController::getButtonCount() { return 12; }

int igPSPController::getStickCount() { return 1; }

// The range test comes before the shift because shifting a 32-bit value by 32 or more, or by a
// negative count, is undefined.
bool igPSPController::isButtonDown(int button) { return button >= 0 && button < 32 && (_buttonState >> button) & 1u; }

// The stored state is one bit per button, so pressure is either 0 or 1.
float igPSPController::getButtonPressure(int button) { return isButtonDown(button) ? 1.0f : 0.0f; }

unsigned int igPSPController::getButtonState() { return _buttonState; }

void igPSPController::getStick(int index, float* x, float* y) {
  // Other indices give a centred stick. update writes stick 0 only, so stick 1 keeps the centre
  // set at initialisation.
  const bool known = index == 0 || index == 1;
  *x = known ? _stick[index].x : 0.0f;
  *y = known ? _stick[index].y : 0.0f;
}

igWindow* igPSPController::getAttachedWindow() { return _attachedWindow; }

void igPSPController::setAttachedWindow(igWindow* window) {
  // Retaining first keeps the window alive when the same one is attached again.
  igObject::addRefIfSet(window);
  igObject::releaseIfSet(_attachedWindow);
  _attachedWindow = window;
}

void igPSPController::setLeftTriggerMapping(PSPButtons button) {
  if (!isEngineButton(button)) return;
  _leftTriggerMapping = button;
  // The row is addressed by position: index 8 has to remain the PSP_CTRL_LTRIGGER row, or the
  // setter would remap another button.
  _buttonTable[kLeftTriggerRow].button = button;
}

void igPSPController::setRightTriggerMapping(PSPButtons button) {
  if (!isEngineButton(button)) return;
  _rightTriggerMapping = button;
  // Likewise, index 9 has to remain the PSP_CTRL_RTRIGGER row.
  _buttonTable[kRightTriggerRow].button = button;
}

}  // namespace Gap::Core
