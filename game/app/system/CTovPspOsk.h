// The on-screen keyboard wrapper. A user constructs it (the dialog kind is
// then 2, so that UpdateSystemDialogs steps the keyboard), optionally sets
// the limit, opens it, calls Update every frame until it answers 1, asks
// IsAccepted and GetText, and destroys it (kind 0 again).
#pragma once

#include <cstdint>

#include "platform/utility/osk.h"

class CTovPspOsk {
 public:
  CTovPspOsk();
  ~CTovPspOsk();
  CTovPspOsk(const CTovPspOsk&) = delete;
  CTovPspOsk& operator=(const CTovPspOsk&) = delete;

  // Most characters the user may enter (18 until set).
  void SetLimit(int32_t limit);
  // Starts the keyboard with `initialText` (UTF-8, may be null: the text
  // buffer stays as it is), cut at the last whole character that fits 30
  // UTF-16 units. Marks the object open whatever the platform answers, and
  // answers the platform's start result.
  int32_t Open(const char* initialText);
  // 1 once the keyboard has shut down (the results are then taken), else 0.
  int32_t Update();
  // 1 when the keyboard closed with result 0.
  int32_t IsAccepted() const;
  // Form 1: the UTF-8 result; form 0: the UTF-16 text; other forms: null.
  const void* GetText(int32_t form) const;
  // Byte lengths of the UTF-16 text and of the UTF-8 result.
  int32_t GetTextBytes() const { return _textBytes; }
  int32_t GetResultLength() const { return _resultLength; }

 private:
  static constexpr int kTextUnits = 31;
  static constexpr int kResultBytes = 100;
  static constexpr int kDescriptionUnits = 13;

  uint8_t _open = 0;
  int32_t _limit = 18;
  int32_t _textBytes = 0;
  int32_t _resultLength = 0;
  SceCccUTF16 _text[kTextUnits] = {};
  char _result[kResultBytes] = {};
  SceCccUTF16 _description[kDescriptionUnits] = {};
  SceUtilityOskParams _params = {};
  SceUtilityOskData _field = {};
};
