#include "game/edit/screens/EditTimeDisplay.h"

namespace {
// 99:59.999, the most the display's two minute digits hold.
constexpr float kLongestTime = 5999.999f;
}  // namespace

EditTimeDigits SplitEditTime(float seconds) {
  // The comparison is false for NaN too.
  if (!(seconds > 0.0f)) seconds = 0.0f;
  if (seconds > kLongestTime) seconds = kLongestTime;
  const int32_t whole = static_cast<int32_t>(seconds);
  const int32_t millis = static_cast<int32_t>(1000.0f * seconds) % 1000;
  const int32_t inMinute = whole % 60;
  return {whole / 60, {inMinute / 10, inMinute % 10}, {millis / 100, millis / 10 % 10, millis % 10}};
}
