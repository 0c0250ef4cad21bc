// The two-pair digit display of the room's time-entry screens (alarm
// clock, sleep and navigate timers): "ab:cd" in the middle of the screen,
// sprites 16 to 19 the digits and 24 the separator of the room's sprite
// group. One pair may be highlighted as the one being set. Main thread
// only.
#pragma once

#include <cstdint>

namespace LumisongRoom {

inline constexpr int32_t kFirstDigitSprite = 16;
inline constexpr int32_t kSeparatorSprite = 24;
// The highlight values: the pair being set.
inline constexpr int32_t kHighlightLeft = 1;
inline constexpr int32_t kHighlightRight = 0;

// The set frame of digit d (0 to 9), lit or not.
int32_t DigitFrame(int32_t digit, bool lit);

// Remakes and shows the display: the tens and ones of `left` and of
// `right` (each taken 0 to 99), the left pair lit for highlight 1, the
// right pair for 0, neither for any other value.
void ShowDigits(int32_t left, int32_t right, int32_t highlight);
// Deletes sprites 16 to 24 (hidden first).
void DeleteDigits();
// The real-time clock's local hour and minute on the display.
void ShowClockDigits(int32_t highlight);

}  // namespace LumisongRoom
