// The message-dialog object: option settings, the platform's dialog record
// and one run of the platform's message dialog over it. A run builds the
// record from the settings, starts the dialog, is polled to its end once a
// frame and keeps the result and the button pressed. Allocated from the
// game pool "User0", constructed in place.
#pragma once

#include <cstdint>

#include "platform/utility/msg_dialog.h"

class CTovPspDialog {
 public:
  // Indexes of the option settings.
  enum : int {
    kOptionMode = 0,       // 1 a text message, 0 an error message
    kOptionText = 1,       // 1 sets option bit 0x1
    kOptionSecond = 2,     // 1 sets option bit 0x2
    kOptionButtons = 3,    // 0 none, 1 yes/no (bit 0x10), 2 OK (bit 0x20)
    kOptionBit80 = 4,      // 1 sets option bit 0x80
    kOptionDefaultNo = 5,  // 2 sets option bit 0x100; no setter
    kOptionCount = 6,
  };
  // Bytes of the message, terminator included.
  static constexpr int kMessageBytes = static_cast<int>(sizeof(SceUtilityMsgDialogParams::message));

  CTovPspDialog();
  virtual ~CTovPspDialog();
  CTovPspDialog(const CTovPspDialog&) = delete;
  CTovPspDialog& operator=(const CTovPspDialog&) = delete;

  // From the game pool "User0": null when that pool does not exist.
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  // Settings: values outside 0..1 (buttons 0..2) leave the setting as it is.
  void SetTextMode(int32_t value);
  void SetTextOption(int32_t value);
  void SetOption2(int32_t value);
  void SetButtons(int32_t value);
  void SetOption80(int32_t value);
  // Kind 0 (a text without buttons) or 1 (a text with yes/no): mode 1,
  // text option and option 2 on, buttons and option 80 = kind, the message
  // the default text. Other kinds change nothing.
  void Configure(int32_t kind);

  void ClearMessage();
  // The message becomes `text` (game text) converted to UTF-8 through the
  // registered tables, as many whole characters as fit with the terminator
  // (GameTextConversion.h); a text longer than the message's 512 bytes is
  // ignored.
  void SetMessage(const char* text);
  // Appends `text` (game text) converted to UTF-8 on a line of its own; a
  // line whose UTF-8 does not fit with its separator and the terminator is
  // left out.
  void AppendLine(const char* text);
  // The message becomes the `count` lines, one after the other; nothing
  // changes without lines or with a count <= 0.
  void SetMessageLines(const char* const* lines, int32_t count);

  // Polled once a frame: 1 when the run is over, else 0. A start the
  // platform refuses ends the run at once with the previous result.
  int32_t Run();
  // The last run ended with result 0.
  bool IsOk() const { return _result == 0; }
  // After a run with result 0 the button pressed (1, 2 or 3; else 0),
  // otherwise 0.
  int32_t GetButton() const;

  // Whether a message dialog has been started and has not yet finished,
  // program-wide.
  static bool IsActive() { return _active; }

  int32_t GetOption(int index) const { return _options[index]; }
  const SceUtilityMsgDialogParams& GetParams() const { return _params; }
  const char* GetMessage() const { return _params.message; }
  int32_t GetStep() const { return _step; }
  int32_t GetResult() const { return _result; }

 protected:
  // The record's common block, mode and options from the settings.
  void FillParams();
  // The platform's start result; on success the dialog is active.
  int32_t Start();
  // 1 once the dialog has shut down (or was never active), else 0.
  int32_t Poll();
  // Takes the result (0, 1, 2, anything else 3); the dialog is no longer
  // active.
  void Finish();

  int32_t _options[kOptionCount] = {1, 1, 1, 2, 1, 3};
  SceUtilityMsgDialogParams _params = {};
  int32_t _step = 0;
  // 0 before the first run ends, so that a refused first start counts as
  // shown rather than repeating the message for ever.
  int32_t _result = 0;

 private:
  static void SetIfIn(int32_t& option, int32_t value, int32_t highest);
  static bool _active;
};

// The game's message dialog.
class CKruDialog : public CTovPspDialog {
 public:
  CKruDialog() = default;
  ~CKruDialog() override;
};
