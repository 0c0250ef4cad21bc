// The scroll list: the vertically scrolling item wheel that is the body of
// type-6 windows. This is its program-wide record, which the UI context
// reads to know whether the list is set up; the list's loading, drawing and
// row icons work on the same record.
#pragma once

#include <cstdint>

namespace ui {

struct CUiScrollList {
  int32_t loadStep = 0;
  // No operation changes it.
  int32_t rowGap = 0;
  // Highest row icon index set + 1.
  int32_t iconCount = 0;
  // 0 to 5.
  int32_t state = 0;
  // 1 from a finished load to the unload.
  uint8_t loaded = 0;
  // Copied from the list each frame.
  int32_t selected = 0;
  // Wraps at 1.2 s.
  float blinkTime = 0.0f;
};

CUiScrollList& GetScrollList();

}  // namespace ui
