// The main edit screen (CKruEditSession::EditMainScreen): the grid of ten
// measures by four rows over the live stage. Its steps in the session's
// screenStep.
#pragma once

#include <cstdint>

enum EditMainStep : int32_t {
  kMainEnter = 0,
  kMainSetUp = 1,
  kMainOpen = 2,
  kMainGrid = 3,
  kMainCopy = 4,
  kMainClose = 5,
  kMainMeasureMenu = 6,
  kMainNoteMenu = 7,
  kMainSingerMenu = 8,
  kMainCameraMenu = 9,
  kMainPlayMenu = 10,
  kMainPlayFromBefore = 11,
  kMainPlayFromStart = 12,
  kMainClearOpening = 13,
  kMainClearAsk = 14,
  kMainClearClosing = 15,
  kMainOverviewClose = 18,
  kMainOverview = 19,
  kMainOverviewOpen = 20,
};
// screenTarget of a close that returns to the edit tool menu.
inline constexpr int32_t kMainToToolMenu = -1;
