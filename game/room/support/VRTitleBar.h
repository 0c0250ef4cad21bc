// The room's stretchable title plate (sprites 25 to 27 of the room's
// sprite group): a left cap, a middle piece stretched to the title's width
// and a right cap, in the top-left corner behind a task's title text. Main
// thread only.
#pragma once

#include <cstdint>

namespace LumisongRoom {

inline constexpr int32_t kTitleBarLeft = 25;
inline constexpr int32_t kTitleBarMiddle = 26;
inline constexpr int32_t kTitleBarRight = 27;

// The plate for `length` characters of `unitWidth` pixels (made anew; a
// plate made before is deleted first). The middle frame is 14 pixels wide.
void CreateTitleBar(int32_t length, float unitWidth);
void DeleteTitleBar();
void ShowTitleBar(uint8_t flag);

}  // namespace LumisongRoom
