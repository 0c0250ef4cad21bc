// What every system utility's parameter record starts with, and the
// statuses every utility goes through.
#pragma once

#include "platform/psptypes.h"

struct SceUtilityParamBase {
  SceSize size;
  int language;
  int buttonSwap;
  int graphicsThread;
  int accessThread;
  int fontThread;
  int soundThread;
  // Written by the utility when it has finished.
  int result;
  int reserved[4];
};
static_assert(sizeof(SceUtilityParamBase) == 48, "console layout");

// A utility's statuses, in the order it passes through them: started (1),
// visible and stepped by its update call (2), finished and waiting for the
// shutdown call (3), shutting down (4), then none (0) again.
enum : int {
  PSP_UTILITY_DIALOG_NONE = 0,
  PSP_UTILITY_DIALOG_INIT = 1,
  PSP_UTILITY_DIALOG_VISIBLE = 2,
  PSP_UTILITY_DIALOG_QUIT = 3,
  PSP_UTILITY_DIALOG_FINISHED = 4,
};

// Errors of the utilities; negative as 32-bit signed values.
enum : int32_t {
  // A start while the utility runs, an update or shutdown at another status.
  SCE_UTILITY_ERROR_INVALID_STATUS = static_cast<int32_t>(0x80110001),
  // A null record, or one whose size is not the utility's.
  SCE_UTILITY_ERROR_INVALID_PARAM = static_cast<int32_t>(0x80110004),
};
