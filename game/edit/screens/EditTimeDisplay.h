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

class CKruEditSession;

// Prints a time at (x, y) and places the clock sprite (15 of group 13)
// beside it, shown by the flag. With the from-edit flag the time is the
// edit's time of slot `slot` of `measure`; without it the music's.
void DrawTimeDisplay(CKruEditSession* session, int32_t measure, int32_t slot, int32_t fromEdit, int32_t clockVisible,
                     int32_t x, int32_t y);
