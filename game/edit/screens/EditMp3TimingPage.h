// The MP3 timing page's offset rules: the start offset of the player's MP3
// file, edited digit by digit in milliseconds within +-9 min 59.999 s.
#pragma once

#include <cstdint>

namespace edit {

inline constexpr int32_t kOffsetMaxMs = 599999;
inline constexpr int32_t kOffsetDigits = 6;

// The step of each digit: minutes, seconds tens and units, milliseconds
// hundreds, tens and units.
inline constexpr int32_t kOffsetDigitStep[kOffsetDigits] = {60000, 10000, 1000, 100, 10, 1};

// The offset `ms` stepped by digit `digit` (0..5) up (`direction` 1) or
// down (-1), clamped to -599,999..599,999.
int32_t StepOffset(int32_t ms, int32_t digit, int32_t direction);

// The digits shown: minutes, then the five decimal digits of the rest, of
// |ms| (clamped first); the sign is the minus sprite's.
struct OffsetDigits {
  int32_t value[kOffsetDigits];
  bool negative;
};
OffsetDigits SplitOffset(int32_t ms);

}  // namespace edit
