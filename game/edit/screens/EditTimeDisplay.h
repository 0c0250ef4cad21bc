// The time display of the edit screens: a time as minutes, two second
// digits and three millisecond digits, with the clock sprite beside it.
#pragma once

#include <cstdint>

// The digits of a time in seconds: minutes = whole seconds / 60, the
// seconds within the minute and the milliseconds within the second, each
// digit on its own. A time below 0 (or not a number) shows as 0; minutes
// stop at 99.
struct EditTimeDigits {
  int32_t minutes;
  int32_t seconds[2];
  int32_t milliseconds[3];
};
EditTimeDigits SplitEditTime(float seconds);
