// The message-dialog object: option settings, the platform's dialog record
// and the step of its run. Filling and running it belong to the UI
// framework's message-dialog operations; this is its construction.
// Allocated from the game pool "User0", constructed in place.
#pragma once

#include <cstdint>

#include "platform/utility/msg_dialog.h"

class CTovPspDialog {
 public:
  CTovPspDialog();
  virtual ~CTovPspDialog();
  CTovPspDialog(const CTovPspDialog&) = delete;
  CTovPspDialog& operator=(const CTovPspDialog&) = delete;

  // From the game pool "User0": null when that pool does not exist.
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  static constexpr int kOptionCount = 6;
  int32_t GetOption(int index) const { return _options[index]; }
  const SceUtilityMsgDialogParams& GetParams() const { return _params; }
  int32_t GetStep() const { return _step; }

 protected:
  int32_t _options[kOptionCount] = {1, 1, 1, 2, 1, 3};
  SceUtilityMsgDialogParams _params = {};
  int32_t _step = 0;
  int32_t _result = 0;
};

// The game's message dialog.
class CKruDialog : public CTovPspDialog {
 public:
  CKruDialog() = default;
  ~CKruDialog() override;
};
