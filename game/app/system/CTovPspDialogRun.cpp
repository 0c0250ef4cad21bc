// CTovPspDialog's settings, message and run.
#include <cstring>

#include "game/app/GameTextConversion.h"
#include "game/app/system/CTovPspDialog.h"
#include "game/app/system/MessageDialog.h"

// Shared by all dialog objects: a successful start sets it and Finish clears it. While it is
// false, Poll answers 1 without asking the platform.
bool CTovPspDialog::_active = false;

namespace {

// Option bits of the record.
constexpr int kBitText = 0x1;
constexpr int kBitSecond = 0x2;
constexpr int kBitYesNo = 0x10;
constexpr int kBitOk = 0x20;
constexpr int kBitEighty = 0x80;
constexpr int kBitDefaultNo = 0x100;

// Thread priorities of the utility: graphics, access, font, sound.
constexpr int kPriorities[4] = {17, 19, 18, 16};

}  // namespace

// An out-of-range value is ignored, not clamped: 3 passed for the buttons, whose highest is 2,
// keeps the earlier choice.
void CTovPspDialog::SetIfIn(int32_t& option, int32_t value, int32_t highest) {
  if (value >= 0 && value <= highest) option = value;
}

void CTovPspDialog::SetTextMode(int32_t value) { SetIfIn(_options[kOptionMode], value, 1); }
void CTovPspDialog::SetTextOption(int32_t value) { SetIfIn(_options[kOptionText], value, 1); }
void CTovPspDialog::SetOption2(int32_t value) { SetIfIn(_options[kOptionSecond], value, 1); }
void CTovPspDialog::SetButtons(int32_t value) { SetIfIn(_options[kOptionButtons], value, 2); }
void CTovPspDialog::SetOption80(int32_t value) { SetIfIn(_options[kOptionBit80], value, 1); }

// The kind feeds both the buttons and the 0x80 option. Kind 1 yields 0x1 + 0x2 + 0x10 + 0x80 =
// 0x93 in FillParams, kind 0 yields 0x3, apart from the default-no bit, which is left as it was
// set.
void CTovPspDialog::Configure(int32_t kind) {
  if (kind != 0 && kind != 1) return;
  _options[kOptionMode] = 1;
  _options[kOptionText] = 1;
  _options[kOptionSecond] = 1;
  _options[kOptionButtons] = kind;
  _options[kOptionBit80] = kind;
  SetMessage(kMessageDialogDefaultText);
}

void CTovPspDialog::ClearMessage() { std::memset(_params.message, 0, sizeof _params.message); }

void CTovPspDialog::SetMessage(const char* text) {
  if (!text || std::strlen(text) > sizeof _params.message) return;
  ClearMessage();
  ui::GameTextToUtf8(_params.message, kMessageBytes, text);
}

void CTovPspDialog::AppendLine(const char* text) {
  if (!text) return;
  // Room for the message and one more character of UTF-8's longest form: a
  // conversion cut short is then at least as long as the message and is
  // left out like a whole line that is too long.
  char line[kMessageBytes + 4];
  ui::GameTextToUtf8(line, static_cast<int32_t>(sizeof line), text);
  const size_t used = std::strlen(_params.message);
  const size_t separator = used > 0 ? 1 : 0;
  const size_t length = std::strlen(line);
  // Counts the newline and the terminator too: with 5 bytes used, a line of 3 needs 5 + 1 + 3 + 1
  // = 10 bytes.
  if (used + separator + length + 1 > sizeof _params.message) return;
  if (separator) _params.message[used] = '\n';
  // The extra byte is the line's terminator; it is needed because the newline has just replaced
  // the old one.
  std::memcpy(_params.message + used + separator, line, length + 1);
}

void CTovPspDialog::SetMessageLines(const char* const* lines, int32_t count) {
  if (!lines || count <= 0) return;
  // Emptying first gives the first line no leading newline. A null or oversized line is then
  // skipped, and later lines may still be added.
  ClearMessage();
  for (int32_t i = 0; i < count; ++i) AppendLine(lines[i]);
}

void CTovPspDialog::FillParams() {
  _params.base.size = sizeof _params;
  _params.base.language = 0;
  _params.base.buttonSwap = 0;
  _params.base.graphicsThread = kPriorities[0];
  _params.base.accessThread = kPriorities[1];
  _params.base.fontThread = kPriorities[2];
  _params.base.soundThread = kPriorities[3];
  _params.mode = _options[kOptionMode] == 1 ? PSP_UTILITY_MSGDIALOG_MODE_TEXT : PSP_UTILITY_MSGDIALOG_MODE_ERROR;
  int options = 0;
  if (_options[kOptionText] == 1) options |= kBitText;
  if (_options[kOptionSecond] == 1) options |= kBitSecond;
  if (_options[kOptionButtons] == 1) options |= kBitYesNo;
  if (_options[kOptionButtons] == 2) options |= kBitOk;
  if (_options[kOptionBit80] == 1) options |= kBitEighty;
  if (_options[kOptionDefaultNo] == 2) options |= kBitDefaultNo;
  _params.options = options;
}

int32_t CTovPspDialog::Start() {
  const int32_t error = sceUtilityMsgDialogInitStart(&_params);
  // Set only on success, so that Poll does not wait for a utility that was refused.
  if (error == 0) _active = true;
  return error;
}

int32_t CTovPspDialog::Poll() {
  if (!_active) return 1;
  switch (sceUtilityMsgDialogGetStatus()) {
    case PSP_UTILITY_DIALOG_QUIT:
      // This merely requests the shutdown. The result is taken on a later call, once the status
      // has reached none.
      sceUtilityMsgDialogShutdownStart();
      return 0;
    case PSP_UTILITY_DIALOG_NONE:
      Finish();
      return 1;
    default:
      return 0;
  }
}

void CTovPspDialog::Finish() {
  const int result = _params.base.result;
  // Folds whatever lies outside 0..2, negative error codes included, into class 3.
  _result = result >= 0 && result <= 2 ? result : 3;
  _active = false;
}

int32_t CTovPspDialog::Run() {
  if (_step == 0) {
    FillParams();
    // A failed start answers 1 with _step still 0, so the next call fills the record and tries
    // again.
    if (Start() != 0) return 1;
    _step = 1;
    return 0;
  }
  if (!Poll()) return 0;
  _step = 0;
  return 1;
}

int32_t CTovPspDialog::GetButton() const {
  // The button counts only after a run with result 0; otherwise, or for a value outside the known
  // range, the answer is 0.
  if (_result != 0) return 0;
  const int button = _params.buttonPressed;
  return button >= PSP_UTILITY_MSGDIALOG_RESULT_YES && button <= PSP_UTILITY_MSGDIALOG_RESULT_BACK ? button : 0;
}
